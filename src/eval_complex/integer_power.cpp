#include "integer_power.hpp"

#include <algorithm>
#include <cstdlib>

#include "../conversions/mp_scratch.hpp"

namespace ostrel {

namespace {

// Squares of this many bits take well under a millisecond.
constexpr mpfr_prec_t max_exact_bits = mpfr_prec_t{1} << 18;

// The bits of the lowest set bit of a regular part: the part is a multiple of 2^result.
mpfr_exp_t lowest_bit_exponent(mpfr_srcptr part) {
    return mpfr_get_exp(part) - static_cast<mpfr_exp_t>(mpfr_min_prec(part));
}

// The precision at which z^k is exact for every k up to `count`, or 0 beyond max_exact_bits.
mpfr_prec_t exact_precision(mpc_srcptr z, unsigned long count) {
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
    const mpfr_exp_t span = top - bottom + 1;
    if (!any || span > max_exact_bits || count > static_cast<unsigned long>(max_exact_bits / span)) return 0;
    return static_cast<mpfr_prec_t>(count) * span + 1;
}

}  // namespace

bool exact_integer_power(mpc_ptr result, mpc_srcptr z, long n, int& ternary) {
    const unsigned long count = static_cast<unsigned long>(std::labs(n));
    const mpfr_prec_t bits = exact_precision(z, count);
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
    mpfr_fmma(norm, real, real, imag, imag, MPFR_RNDN);
    const int real_ternary = mpfr_div(mpc_realref(result), real, norm, MPFR_RNDN);
    const int imag_ternary = -mpfr_div(mpc_imagref(result), imag, norm, MPFR_RNDN);
    mpfr_neg(mpc_imagref(result), mpc_imagref(result), MPFR_RNDN);
    ternary = MPC_INEX(real_ternary, imag_ternary);
    return true;
}

}  // namespace ostrel
