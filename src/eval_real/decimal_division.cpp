#include "decimal_division.hpp"

#include <gmp.h>

#include "../conversions/decimal_limbs.hpp"
#include "../conversions/mp_scratch.hpp"
#include "../conversions/nearest_even.hpp"
#include "short_division.hpp"

namespace ostrel {

namespace {

// The quotient's limbs, rounded, through GMP's integers: the two mantissas
// as integers, A 10^s divided by B with its remainder.
void divide_through_gmp(const decimal_fields& dividend, const decimal_fields& divisor, bool below) {
    auto& work = thread_scratch().division;
    const int count = dividend.count;
    integer_of_limbs(work.dividend(), dividend.limbs, count, work.digits);
    integer_of_limbs(work.divisor(), divisor.limbs, count, work.digits);
    mpz_mul(work.dividend(), work.dividend(), work.scale.get(static_cast<unsigned long>(limb_digits) * static_cast<unsigned long>(count - 1)));
    if (below) mpz_mul_ui(work.dividend(), work.dividend(), limb_base);
    mpz_tdiv_qr(work.dividend(), work.remainder(), work.dividend(), work.divisor());

    // To nearest by twice the remainder against the divisor, ties to even.
    mpz_mul_2exp(work.remainder(), work.remainder(), 1);
    if (rounds_up(fraction_against_half(mpz_cmp(work.remainder(), work.divisor())), mpz_odd_p(work.dividend()))) {
        mpz_add_ui(work.dividend(), work.dividend(), 1);
    }
    limbs_of_integer(work.dividend(), dividend.limbs, count, work.digits);
}

}  // namespace

rounded_kind divide_decimal(decimal_fields dividend, decimal_fields divisor) {
    // With A and B the integers of the limbs, dividend / divisor is
    // A / B * 10^(ea - eb). The quotient Q = A 10^s / B has `count` limbs, its
    // leading one not zero, for s = 8 (count - 1) when A >= B and 8 count
    // otherwise; its exponent is then ea - eb or eight less. Rounded to
    // nearest, Q never rounds up to 10^(8 count), a limb more: that needs
    // B 10^(8 count) - A 10^s <= B / 2, but with A < 10^(8 count) and
    // B = 10^(8 (count - 1)) + b the difference is at least 10^s (10^8 b + 1)
    // where A >= B and 10^s = 10^(8 count) otherwise, both above B / 2.
    const bool below = limbs_below(dividend, divisor);
    const long long exponent = static_cast<long long>(*dividend.exponent) - *divisor.exponent - (below ? limb_digits : 0);
    // The finite numbers lie between 10^-bound and 10^bound, both included.
    const long long bound = dividend.exponent_bound;
    if (exponent < -bound) return rounded_kind::zero;
    if (exponent > bound) return rounded_kind::overflow;

    // A short divisor's quotient by long division on the limbs, which costs
    // a fraction of the two conversions into GMP's integers and back.
    const int used = used_limbs(divisor);
    if (used <= max_short_divisor_limbs) {
        divide_by_short(dividend, divisor.limbs, used, below);
    } else {
        divide_through_gmp(dividend, divisor, below);
    }

    if (exponent == bound && !is_power_of_ten(dividend)) return rounded_kind::overflow;
    *dividend.exponent = static_cast<std::int32_t>(exponent);
    *dividend.negative = *dividend.negative != *divisor.negative;
    return rounded_kind::finite;
}

}  // namespace ostrel
