#include "complex_exponential.hpp"

#include "../conversions/arb_ball.hpp"
#include "closed_form_or_mpc.hpp"

namespace ostrel {

namespace {

// Three roundings at the working precision, the sine and cosine Arb's
// within 0.63 units or MPFR's: each part is within 8 of its units.
constexpr mpfr_prec_t lost_bits = 3;

}  // namespace

int complex_exponential(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding) {
    // exp(+-0 + iy) = cos y + i sin y, as MPC gives it, for a y above Arb's
    // window from Arb's reduction: MPC's cos and sin would reduce it twice.
    if (closed_form::rounds_as_closed_forms(result, rounding) && mpfr_zero_p(mpc_realref(z)) &&
        rounded_sin_cos(mpc_imagref(result), mpc_realref(result), mpc_imagref(z))) {
        return 0;
    }
    const auto parts = [z](mpfr_ptr real, mpfr_ptr imag, mpfr_prec_t work) {
        mpfr_ptr magnitude = thread_scratch().complex.closed_form_values.at(0, work);
        mpfr_exp(magnitude, mpc_realref(z), MPFR_RNDN);
        if (!mpfr_regular_p(magnitude)) return false;
        // Arb's reduction of a huge y takes its pi in about half of MPFR's time.
        if (!ball_sin_cos(imag, real, mpc_imagref(z))) mpfr_sin_cos(imag, real, mpc_imagref(z), MPFR_RNDN);
        mpfr_mul(real, real, magnitude, MPFR_RNDN);
        mpfr_mul(imag, imag, magnitude, MPFR_RNDN);
        return true;
    };
    return closed_form::rounded_or_mpc(result, z, rounding, lost_bits, parts, mpc_exp);
}

}  // namespace ostrel
