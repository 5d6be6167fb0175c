// The real product through GMP at the sizes where that is faster: the number
// library multiplies its limbs of eight digits by Karatsuba's method on
// 32-bit limbs, which at thousands of digits costs more than a division.
// Here each factor's limbs go a 64-bit word each into one GMP integer; no
// coefficient of the limbs' product reaches 2^64, so each word of the
// integers' product is one coefficient, and the carries are then taken in
// base 10^8. The result is the library's product limb for limb: the exact
// product's leading limbs, cut (not rounded) after the last one the number
// holds.
#pragma once

#include <utility>

#include <boost/multiprecision/number.hpp>

#include "../conversions/decimal_fields.hpp"

namespace ostrel {

// From this many limbs on GMP's product is the faster (below it the
// library's schoolbook loop costs less than the packing).
inline constexpr int min_limbs_for_gmp_product = 7;

// Replaces the finite, non-zero number behind `left` by its product with the
// finite, non-zero `right` (as many limbs), exactly as the library's product
// has it. False, with nothing written, where the library decides: a product
// at an end of the exponent range (where it tests for overflow and
// underflow), a factor whose library precision is fewer limbs than it holds,
// or more limbs than a word's coefficients allow.
bool multiply_decimal(const decimal_fields& left, const decimal_fields& right);

// left * right for the decimal type T, the library's product digit for
// digit; every special value (NaN, infinities, zeros) is the library's own.
template <class T>
T decimal_product(T left, T right) {
    const auto& left_number = left.backend();
    const auto& right_number = right.backend();
    if (left_number.isfinite() && right_number.isfinite() && !left_number.iszero() && !right_number.iszero()) {
        const decimal_fields left_fields = decimal_fields_of(left);
        if (left_fields.count >= min_limbs_for_gmp_product && multiply_decimal(left_fields, decimal_fields_of(right))) {
            return left;
        }
    }
    left *= right;
    return left;
}

}  // namespace ostrel
