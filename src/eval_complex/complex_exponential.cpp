#include "complex_exponential.hpp"

#include "../eval_real/mpfr_session.hpp"

namespace ostrel {

namespace {

constexpr mpfr_prec_t guard_bits = 32;
// Three roundings at the working precision: each part is within 8 of its units.
constexpr mpfr_prec_t lost_bits = 3;

bool can_round(mpfr_srcptr approximation, mpfr_prec_t work, mpfr_prec_t bits) {
    return mpfr_regular_p(approximation) &&
           mpfr_can_round(approximation, work - lost_bits, MPFR_RNDN, MPFR_RNDZ, bits + 1);
}

}  // namespace

int complex_exponential(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding) {
    mpfr_srcptr x = mpc_realref(z);
    mpfr_srcptr y = mpc_imagref(z);
    const mpfr_prec_t bits = mpfr_get_prec(mpc_realref(result));
    if (rounding != MPC_RNDNN || mpfr_get_prec(mpc_imagref(result)) != bits || !mpfr_regular_p(x) ||
        !mpfr_regular_p(y)) {
        return mpc_exp(result, z, rounding);
    }
    static mpfr_scratch<3> scratch;  // calls come one at a time
    const mpfr_prec_t work = bits + guard_bits;
    mpfr_ptr magnitude = scratch.at(0, work);
    mpfr_ptr sine = scratch.at(1, work);
    mpfr_ptr cosine = scratch.at(2, work);
    mpfr_exp(magnitude, x, MPFR_RNDN);
    if (!mpfr_regular_p(magnitude)) return mpc_exp(result, z, rounding);
    mpfr_sin_cos(sine, cosine, y, MPFR_RNDN);
    mpfr_mul(cosine, cosine, magnitude, MPFR_RNDN);
    mpfr_mul(sine, sine, magnitude, MPFR_RNDN);
    if (!can_round(cosine, work, bits) || !can_round(sine, work, bits)) {
        return mpc_exp(result, z, rounding);
    }
    const int real_ternary = mpfr_set(mpc_realref(result), cosine, MPFR_RNDN);
    const int imag_ternary = mpfr_set(mpc_imagref(result), sine, MPFR_RNDN);
    return MPC_INEX(real_ternary, imag_ternary);
}

}  // namespace ostrel
