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
#include "../conversions/decimal_limbs.hpp"
#include "rounded_decimal.hpp"

namespace ostrel {

// From this many limbs on GMP's product is the faster for any two factors;
// from min_limbs_for_short_factor on where one factor has at most a quarter
// of its limbs in use (a short factor such as 1.5: GMP's time grows with the
// limbs in use, the library's with the limbs held). Below, the library's
// schoolbook loop costs less than the packing.
inline constexpr int min_limbs_for_gmp_product = 40;
inline constexpr int min_limbs_for_short_factor = 10;

// Replaces the finite, non-zero number behind `left` by its product with the
// finite, non-zero `right` (as many limbs), exactly as the library's product
// has it. False, with nothing written, where the library decides: a product
// at an end of the exponent range (where it tests for overflow and
// underflow), a factor whose library precision is fewer limbs than it holds,
// more limbs than a word's coefficients allow, or, below
// min_limbs_for_gmp_product, factors whose limbs in use make more than a
// quarter of the library's count^2 limb products.
bool multiply_decimal(const decimal_fields& left, const decimal_fields& right);

// Replaces the finite, non-zero number behind `x` by its square, exactly as
// the library's product x * x has it (mpn_sqr on its words); false, with
// nothing written, where multiply_decimal leaves the product to the library
// for reasons other than speed.
bool square_decimal(const decimal_fields& x);

// Whether x, of `count` limbs, looks short: its limbs from a quarter on
// zero, as far as a test of two of them tells (multiply_decimal counts).
inline bool looks_short(const decimal_fields& x, int count) {
    return x.limbs[count / 4] == 0 && x.limbs[count - 1] == 0;
}

// Replaces `left` by left * right through multiply_decimal where that is
// the faster; false, with nothing written, elsewhere.
template <class T>
bool multiply_through_gmp(T& left, T& right) {
    constexpr int count = T::backend_type::cpp_dec_float_max_digits10 / limb_digits;
    if constexpr (count >= min_limbs_for_short_factor) {
        // The limbs first: below min_limbs_for_gmp_product two full factors
        // then cost the library's product no more than four loads.
        const decimal_fields left_fields = decimal_fields_of(left);
        const decimal_fields right_fields = decimal_fields_of(right);
        if (count < min_limbs_for_gmp_product && !looks_short(left_fields, count) &&
            !looks_short(right_fields, count)) {
            return false;
        }
        const auto& left_number = left.backend();
        const auto& right_number = right.backend();
        return left_number.isfinite() && right_number.isfinite() && !left_number.iszero() &&
               !right_number.iszero() && multiply_decimal(left_fields, right_fields);
    }
    return false;
}

// From this many limbs on a square through mpn_sqr is the faster, whatever
// the limbs in use: it takes about half the word products of mpn_mul.
inline constexpr int min_limbs_for_gmp_square = 10;

// Replaces x by x * x through square_decimal where that is the faster;
// false, with nothing written, elsewhere.
template <class T>
bool square_through_gmp(T& x) {
    constexpr int count = T::backend_type::cpp_dec_float_max_digits10 / limb_digits;
    if constexpr (count >= min_limbs_for_gmp_square) {
        const auto& number = x.backend();
        return number.isfinite() && !number.iszero() && square_decimal(decimal_fields_of(x));
    }
    return false;
}

// left *= right and x *= x, the library's products digit for digit, through
// GMP where that is the faster. A result above 10^bound stays as the library
// leaves it (see decimal_product).
template <class T>
void multiply_in_place(T& left, T& right) {
    if (!multiply_through_gmp(left, right)) left *= right;
}

template <class T>
void square_in_place(T& x) {
    if (!square_through_gmp(x)) x *= x;
}

// left *= right for the decimal type T, the library's product digit for
// digit, written into `left` (a copy of thousands of digits costs as much as
// a short product); every special value (NaN, infinities, zeros) is the
// library's own. A product above 10^bound is an infinity, as a sum or a
// quotient there is.
template <class T>
void multiply_decimal_in_place(T& left, T& right) {
    if (!multiply_through_gmp(left, right)) left *= right;
    cap_above_range(left);
}

// The same on copies.
template <class T>
T decimal_product(T left, T right) {
    multiply_decimal_in_place(left, right);
    return left;
}

}  // namespace ostrel
