// The real sum and difference, correctly rounded: the number library aligns
// the smaller operand on the limbs of the larger one and drops the limbs that
// fall off, and it drops the last limb of a sum that carries, so x - 1 with
// x = 0.(85 nines) at 64 digits loses the only digit that survives the
// cancellation. Here the sum is formed in place on the limbs of the first
// operand, the limbs of the smaller one that fall off read only to round, to
// nearest with ties to even, on the grid a product is stored on: every limb
// the number holds, the leading one not zero. Where the library's sum is
// exact this is the library's sum, limb for limb.
#pragma once

#include <utility>

#include <boost/multiprecision/number.hpp>

#include "../conversions/decimal_fields.hpp"
#include "rounded_decimal.hpp"

namespace ostrel {

// Replaces the finite, non-zero number behind `left` by left + right, with
// right's sign taken as `right_negative`, rounded to nearest with ties to
// even. `right` is finite, non-zero, has as many limbs and is not written;
// the two lie fewer than count + 2 limbs apart. On overflow the number behind
// `left` holds no value, only the sign of the sum: the caller replaces it
// (rounded_value).
rounded_kind add_decimal(const decimal_fields& left, const decimal_fields& right, bool right_negative);

// left + right (or left - right where `subtract`) for the decimal type T,
// correctly rounded where both are finite and not zero. Every special value
// (infinities, NaN, signed zeros) is the library's own; a rounded sum beyond
// the exponent range is an infinity of its sign, as the library has it.
template <class T>
T correctly_rounded_sum(T left, T& right, bool subtract) {
    using boost::multiprecision::isfinite;
    if (isfinite(left) && isfinite(right) && !left.is_zero() && !right.is_zero()) {
        const decimal_fields left_fields = decimal_fields_of(left);
        const decimal_fields right_fields = decimal_fields_of(right);
        // Operands count + 2 or more limbs apart: the smaller is below 10^-8
        // of the last unit of even the finer grid that a difference from a
        // power of 10^8 falls onto, and the sum is the larger (the library's
        // where that is the right one).
        const int far = left_fields.count + 2;
        const int limbs_above = (*left_fields.exponent - *right_fields.exponent) / 8;
        if (limbs_above >= far) return left;
        if (limbs_above > -far) {
            const rounded_kind kind = add_decimal(left_fields, right_fields, *right_fields.negative != subtract);
            if (kind == rounded_kind::finite) return left;
            return rounded_value(kind, std::move(left), *left_fields.negative);
        }
    }
    if (subtract) {
        left -= right;
    } else {
        left += right;
    }
    return left;
}

}  // namespace ostrel
