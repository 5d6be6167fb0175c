// The real sum and difference, correctly rounded: the number library aligns
// the smaller operand on the limbs of the larger one and drops the limbs that
// fall off, and it drops the last limb of a sum that carries, so x - 1 with
// x = 0.(85 nines) at 64 digits loses the only digit that survives the
// cancellation. Where nothing non-zero is dropped the library's sum is exact
// and is taken as it is; otherwise the sum is formed on every limb of both
// operands and rounded to nearest, ties to even, on the grid a product is
// stored on: every limb the number holds, the leading one not zero.
#pragma once

#include <algorithm>
#include <utility>

#include <boost/multiprecision/number.hpp>

#include "../conversions/decimal_fields.hpp"
#include "rounded_decimal.hpp"

namespace ostrel {

// Replaces the finite, non-zero number behind `left` by left + right, with
// right's sign taken as `right_negative`, rounded to nearest with ties to
// even. `right` is finite, non-zero and has as many limbs. On overflow the
// number behind `left` holds no value, only the sign of the sum: the caller
// replaces it (rounded_value).
rounded_kind add_decimal(decimal_fields left, decimal_fields right, bool right_negative);

namespace detail {

// Whether the library's sum of these finite, non-zero numbers is exact: no
// non-zero limb of the smaller falls off the alignment, and a sum of like
// signs cannot carry into a new leading limb (which would drop the last).
// Operands count + 2 or more limbs apart also go to the library, which keeps
// the larger: the smaller is below 10^-8 of the last unit of even the finer
// grid that a difference from a power of 10^8 falls onto.
inline bool library_sum_is_exact(const decimal_fields& left, const decimal_fields& right, bool right_negative) {
    constexpr std::uint32_t last_limb = 99999999;
    const int shift = (*left.exponent - *right.exponent) / 8;
    const int distance = shift < 0 ? -shift : shift;
    if (distance >= left.count + 2) return true;
    if (distance >= left.count) return false;
    const decimal_fields& smaller = shift < 0 ? left : right;
    const std::uint32_t* end = smaller.limbs + smaller.count;
    if (std::any_of(end - distance, end, [](std::uint32_t limb) { return limb != 0; })) return false;
    if (*left.negative != right_negative) return true;
    if (distance > 0) return (shift < 0 ? right : left).limbs[0] < last_limb;
    return left.limbs[0] + right.limbs[0] < last_limb;
}

}  // namespace detail

// left + right (or left - right where `subtract`) for the decimal type T,
// correctly rounded where both are finite and not zero. Every special value
// (infinities, NaN, signed zeros) and every sum the library forms exactly
// is the library's own; a rounded sum beyond the exponent range is an
// infinity of its sign, as the library has it.
template <class T>
T correctly_rounded_sum(T left, T& right, bool subtract) {
    using boost::multiprecision::isfinite;
    if (isfinite(left) && isfinite(right) && !left.is_zero() && !right.is_zero()) {
        const decimal_fields left_fields = decimal_fields_of(left);
        const decimal_fields right_fields = decimal_fields_of(right);
        const bool right_negative = *right_fields.negative != subtract;
        if (!detail::library_sum_is_exact(left_fields, right_fields, right_negative)) {
            const rounded_kind kind = add_decimal(left_fields, right_fields, right_negative);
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
