// The real quotient, correctly rounded: the number library divides by a
// reciprocal that its Newton iteration computes to fewer digits than the
// number holds, so 0.9/0.3 would not be 3. Here the two mantissas are divided
// as integers with their remainder, and the quotient is rounded to nearest,
// ties to even, on the grid that a product is stored on: every limb the
// number holds, the leading one not zero.
#pragma once

#include <utility>

#include <boost/multiprecision/number.hpp>

#include "../conversions/decimal_fields.hpp"
#include "rounded_decimal.hpp"

namespace ostrel {

// Replaces the finite, non-zero number behind `dividend` by its quotient by
// the finite, non-zero `divisor` (which has as many limbs), rounded to
// nearest with ties to even. Beyond the exponent range the number behind
// `dividend` holds no value: the caller replaces it (rounded_value).
rounded_kind divide_decimal(decimal_fields dividend, decimal_fields divisor);

// left / right for the decimal type T, written into `left`, correctly
// rounded where both are finite and not zero. A quotient beyond the exponent
// range is an infinity of the quotient's sign or +0, as the library's
// product has it; every other special value is the library's own.
template <class T>
void divide_in_place(T& left, T& right) {
    using boost::multiprecision::isfinite;
    if (!isfinite(left) || !isfinite(right) || left.is_zero() || right.is_zero()) {
        left = left / right;
        return;
    }
    const bool negative = (left.sign() < 0) != (right.sign() < 0);
    const rounded_kind kind = divide_decimal(decimal_fields_of(left), decimal_fields_of(right));
    if (kind != rounded_kind::finite) left = rounded_value(kind, T(), negative);
}

// The same on copies.
template <class T>
T correctly_rounded_quotient(T left, T right) {
    divide_in_place(left, right);
    return left;
}

}  // namespace ostrel
