// cos and sin, or cosh and sinh, of an everyday argument in fixed point on
// GMP integers: the Taylor series of cos (cosh) at t = |x|/2^r, summed as a
// polynomial in t^2 by a handful of interleaved sums that share the powers
// (most terms then cost a division by a small integer), r doublings
// c(2t) = 2 c(t)^2 - 1, and |sin| = sqrt(1 - cos^2) (sinh = sqrt(cosh^2 - 1)).
// The halvings shorten the series and each doubling costs one square; at
// hundreds of digits and more this beats MPFR's sin_cos and exp, which sum
// their series by binary splitting.
//
// Errors, in units of the fixed point: each term is within 3, as is each
// product of a sum and a power, so the series is within 4 per term plus the
// count of sums and a tail of 16. A doubling multiplies the error by 4 c(t)
// at most: 4^r in all for cos, and 4^r sinh|x| / |x| < 2^(2r + 3) for cosh
// (|x| < 4). The square root divides it by |sin| (|sinh| / cosh): a value
// below 1/8 (an argument below 1/2 for sinh) would need more bits, and such
// arguments are left to MPFR.
#pragma once

#include <algorithm>
#include <cmath>

#include <gmp.h>
#include <mpfr.h>

#include "../conversions/mp_variables.hpp"

namespace ostrel {

namespace fixed_point_series {

inline constexpr int max_sums = 12;
// The argument, t^2, a term, a spare, the powers t^(2i), i = 0..max_sums, and the sums.
inline constexpr int variable_count = 4 + (max_sums + 1) + max_sums;
using variables = mpz_variables<variable_count>;  // the scratch object's fixed_point

enum class kind { circular, hyperbolic };

// Arguments served: circular ones below pi in magnitude (the sine's sign is
// the argument's there; near pi the sine is small and declined anyway) and
// hyperbolic ones from 1/2 to 4.
inline constexpr double max_circular_argument = 3.14159;
inline constexpr mpfr_exp_t max_argument_exponent = 2;         // |x| < 4
inline constexpr mpfr_exp_t min_hyperbolic_exponent = 0;       // |x| >= 1/2
inline constexpr mpfr_exp_t min_circular_value_exponent = -2;  // |cos|, |sin| >= 1/8
// Below this many bits MPFR's own functions are as fast.
inline constexpr mpfr_prec_t min_bits = 600;

inline bool serves(kind k, mpfr_srcptr x, mpfr_prec_t work) {
    if (work < min_bits || !mpfr_regular_p(x) || mpfr_get_exp(x) > max_argument_exponent) return false;
    if (k == kind::hyperbolic) return mpfr_get_exp(x) >= min_hyperbolic_exponent;
    return std::fabs(mpfr_get_d(x, MPFR_RNDZ)) < max_circular_argument;
}

inline unsigned long bit_length(unsigned long n) {
    unsigned long length = 0;
    for (; n != 0; n >>= 1) ++length;
    return length;
}

// Sets `even` and `odd` (both of `work` bits) to cos x and sin x, or cosh x
// and sinh x, each within 1.1 units of `work` bits relatively; false where
// the argument is not served (`serves`) or, for cos and sin, where either
// value is below 1/8 in magnitude: the two are then unspecified.
inline bool even_and_odd(kind k, mpfr_ptr even, mpfr_ptr odd, mpfr_srcptr x, variables& v) {
    const mpfr_prec_t work = mpfr_get_prec(even);
    if (!serves(k, x, work)) return false;
    const bool circular = k == kind::circular;
    const long r = static_cast<long>(0.25 * std::sqrt(static_cast<double>(work)));
    const int sums = std::min(max_sums, std::max(1, static_cast<int>(0.3 * std::pow(static_cast<double>(work), 0.35))));
    // Each term is below the one before times t^2 < 2^(4 - 2r); the fixed
    // point is below work + 2r + 64 bits (its error bits are far fewer).
    const unsigned long fixed_bound = static_cast<unsigned long>(work + 2 * r + 64);
    const unsigned long terms = fixed_bound / static_cast<unsigned long>(2 * r - 4) + 2;
    const unsigned long series_error_bits = bit_length(4 * terms + static_cast<unsigned long>(sums) + 16);
    const mp_bitcnt_t doubling_bits = static_cast<mp_bitcnt_t>(2 * r + (circular ? 1 : 4));
    const mp_bitcnt_t fixed = static_cast<mp_bitcnt_t>(work) + doubling_bits + series_error_bits + 8;

    mpz_ptr value = v[0];  // the argument, then cos (cosh)
    mpz_ptr square = v[1];
    mpz_ptr term = v[2];
    mpz_ptr spare = v[3];
    const auto power = [&v](int i) { return v[4 + i]; };
    const auto sum = [&v](int i) { return v[4 + max_sums + 1 + i]; };

    // t = |x| / 2^r, rounded down to `fixed` bits after the point.
    const long scale = static_cast<long>(mpfr_get_z_2exp(value, x)) + static_cast<long>(fixed) - r;
    mpz_abs(value, value);
    if (scale >= 0) {
        mpz_mul_2exp(value, value, static_cast<mp_bitcnt_t>(scale));
    } else {
        mpz_fdiv_q_2exp(value, value, static_cast<mp_bitcnt_t>(-scale));
    }
    mpz_mul(square, value, value);
    mpz_fdiv_q_2exp(square, square, fixed);

    mpz_set_ui(power(0), 1);
    mpz_mul_2exp(power(0), power(0), fixed);
    mpz_set(power(1), square);
    for (int i = 2; i <= sums; ++i) {
        mpz_mul(power(i), power(i - 1), square);
        mpz_fdiv_q_2exp(power(i), power(i), fixed);
    }
    for (int i = 0; i < sums; ++i) mpz_set_ui(sum(i), 0);
    // Term j is (+-) t^(2j) / (2j)!; sum i takes the terms j = i + 1 (mod
    // sums) without their factor t^(2i), which it gets at the end.
    mpz_set(term, square);
    unsigned long n = 2;  // 2j
    while (mpz_sgn(term) != 0) {
        for (int i = 0; i < sums; ++i) {
            mpz_tdiv_q_ui(term, term, (n - 1) * n);
            if (circular && (n & 2)) {
                mpz_sub(sum(i), sum(i), term);
            } else {
                mpz_add(sum(i), sum(i), term);
            }
            n += 2;
        }
        // The term shrinks: the power's bits below the product's last place
        // but 32 are dropped first (an error of 2^-32 units).
        const mp_bitcnt_t length = mpz_sizeinbase(term, 2);
        const mp_bitcnt_t dropped = length + 64 < fixed ? fixed - length - 32 : 0;
        mpz_fdiv_q_2exp(spare, power(sums), dropped);
        mpz_mul(term, term, spare);
        mpz_fdiv_q_2exp(term, term, fixed - dropped);
    }
    mpz_add(value, power(0), sum(0));
    for (int i = 1; i < sums; ++i) {
        mpz_mul(spare, sum(i), power(i));
        mpz_fdiv_q_2exp(spare, spare, fixed);
        mpz_add(value, value, spare);
    }
    for (long i = 0; i < r; ++i) {
        mpz_mul(spare, value, value);
        mpz_fdiv_q_2exp(value, spare, fixed - 1);
        mpz_sub(value, value, power(0));
    }
    mpz_mul(spare, value, value);
    mpz_mul_2exp(square, power(0), fixed);
    mpz_sub(spare, spare, square);  // cos^2 - 1 or cosh^2 - 1
    mpz_abs(spare, spare);
    mpz_sqrt(spare, spare);

    const mpfr_exp_t point = -static_cast<mpfr_exp_t>(fixed);
    mpfr_set_z_2exp(even, value, point, MPFR_RNDN);
    mpfr_set_z_2exp(odd, spare, point, MPFR_RNDN);
    if (mpfr_sgn(x) < 0) mpfr_neg(odd, odd, MPFR_RNDN);
    return !circular ||
           (mpfr_get_exp(even) >= min_circular_value_exponent && mpfr_get_exp(odd) >= min_circular_value_exponent);
}

}  // namespace fixed_point_series

}  // namespace ostrel
