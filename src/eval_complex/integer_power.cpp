/*
 * Raises a complex number with dyadic parts to an integer power exactly and rounds it once.
 * exact_precision bounds the bits that any power up to |n| can need, from the parts' highest
 * exponent and lowest set bit. exact_integer_power squares and multiplies at that precision and,
 * for a negative n, divides the conjugate by the exact squared modulus. imaginary_integer_power
 * uses MPFR's real power and a turn by i^u.
 */
#include "integer_power.hpp"

#include <algorithm>
#include <cstdlib>

#include "../conversions/mp_scratch.hpp"

namespace ostrel {

namespace {

// The bits of the lowest set bit of a regular part: the part is a multiple of 2^result.
mpfr_exp_t lowest_bit_exponent(mpfr_srcptr part) {
    // 3 = 0.11b x 2^2 has exponent 2 and two significant bits, so its lowest set bit is 2^0.
    return mpfr_get_exp(part) - static_cast<mpfr_exp_t>(mpfr_min_prec(part));
}

// The precision at which z^k is exact for every k up to `count`, or 0 where that is
// more than max_bits + 1.
mpfr_prec_t exact_precision(mpc_srcptr z, unsigned long count, mpfr_prec_t max_bits) {
    mpfr_srcptr x = mpc_realref(z);
    mpfr_srcptr y = mpc_imagref(z);
    mpfr_exp_t top = 0;
    mpfr_exp_t bottom = 0;
    bool any = false;
    for (mpfr_srcptr part : {x, y}) {
        if (!mpfr_regular_p(part)) continue;
        top = any ? std::max(top, mpfr_get_exp(part)) : mpfr_get_exp(part);
        bottom = any ? std::min(bottom, lowest_bit_exponent(part)) : lowest_bit_exponent(part);
        any = true;
    }
    // Each part is 2^bottom times an integer below 2^(span - 1); for 2+3i, top is 2, bottom 0 and
    // span 3, so z^2 needs 2*3 + 1 = 7 bits.
    const mpfr_exp_t span = top - bottom + 1;
    if (!any || span > max_bits || count > static_cast<unsigned long>(max_bits / span)) return 0;
    return static_cast<mpfr_prec_t>(count) * span + 1;
}

}  // namespace

bool exact_integer_power(mpc_ptr result, mpc_srcptr z, long n, mpfr_prec_t max_bits, int& ternary) {
    const unsigned long count = static_cast<unsigned long>(std::labs(n));
    const mpfr_prec_t bits = exact_precision(z, count, max_bits);
    if (n == 0 || bits == 0) return false;
    mp_scratch::complex_state& work = thread_scratch().complex;
    mpc_ptr power = work.power.at(0, bits);
    mpc_set(power, z, MPC_RNDNN);
    unsigned long mask = 1;
    while (mask <= count / 2) mask <<= 1;
    for (mask >>= 1; mask != 0; mask >>= 1) {  // each step exact at `bits`
        mpc_sqr(power, power, MPC_RNDNN);
        if ((count & mask) != 0) mpc_mul(power, power, z, MPC_RNDNN);
    }
    if (n > 0) {
        ternary = mpc_set(result, power, MPC_RNDNN);
        return true;
    }
    // 1 / p = conj(p) / |p|^2, with |p|^2 exact at twice the bits.
    mpfr_ptr norm = work.power.at(1, 2 * bits + 1)->re;
    mpfr_srcptr real = mpc_realref(power);
    mpfr_srcptr imag = mpc_imagref(power);
    // Each square fits in 2*bits and their sum in one bit more, so fmma's single rounding is
    // exact.
    mpfr_fmma(norm, real, real, imag, imag, MPFR_RNDN);
    const int real_ternary = mpfr_div(mpc_realref(result), real, norm, MPFR_RNDN);
    // The ternary is negated along with the part, because negation mirrors the direction of
    // rounding.
    const int imag_ternary = -mpfr_div(mpc_imagref(result), imag, norm, MPFR_RNDN);
    mpfr_neg(mpc_imagref(result), mpc_imagref(result), MPFR_RNDN);
    ternary = MPC_INEX(real_ternary, imag_ternary);
    return true;
}

int imaginary_integer_power(mpc_ptr result, mpc_srcptr z, mpfr_srcptr u) {
    mpz_ptr integer = thread_scratch().complex.integer[0];
    mpfr_get_z(integer, u, MPFR_RNDN);  // exact
    const unsigned long turns = mpz_fdiv_ui(integer, 4);  // i^u = i^turns
    // tdiv_ui gives the remainder's magnitude; for u = -1, turns is 3 (i^-1 = -i) and
    // magnitude_turns is 1.
    const unsigned long magnitude_turns = mpz_tdiv_ui(integer, 4);  // |u| mod 4
    const bool real_result = turns % 2 == 0;
    mpfr_ptr value = real_result ? mpc_realref(result) : mpc_imagref(result);
    mpfr_ptr zero = real_result ? mpc_imagref(result) : mpc_realref(result);
    int inexact = mpfr_pow(value, mpc_imagref(z), u, MPFR_RNDN);
    if (turns >= 2) {
        mpfr_neg(value, value, MPFR_RNDN);
        inexact = -inexact;
    }
    const bool zero_negative = mpfr_signbit(mpc_realref(z)) != 0;
    const bool signs_agree = (mpfr_signbit(mpc_imagref(z)) != 0) == zero_negative;
    const bool negative = real_result ? (magnitude_turns == 0) == signs_agree : (magnitude_turns == 3) != zero_negative;
    mpfr_set_zero(zero, negative ? -1 : 1);
    return real_result ? MPC_INEX(inexact, 0) : MPC_INEX(0, inexact);
}

}  // namespace ostrel
