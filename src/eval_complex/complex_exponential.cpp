#include "complex_exponential.hpp"

#include "closed_form_or_mpc.hpp"

namespace ostrel {

namespace {

// Three roundings at the working precision: each part is within 8 of its units.
constexpr mpfr_prec_t lost_bits = 3;

}  // namespace

int complex_exponential(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding) {
    const auto parts = [z](mpfr_ptr real, mpfr_ptr imag, mpfr_prec_t work) {
        mpfr_ptr magnitude = thread_scratch().complex.closed_form_values.at(0, work);
        mpfr_exp(magnitude, mpc_realref(z), MPFR_RNDN);
        if (!mpfr_regular_p(magnitude)) return false;
        mpfr_sin_cos(imag, real, mpc_imagref(z), MPFR_RNDN);
        mpfr_mul(real, real, magnitude, MPFR_RNDN);
        mpfr_mul(imag, imag, magnitude, MPFR_RNDN);
        return true;
    };
    return closed_form::rounded_or_mpc(result, z, rounding, lost_bits, parts, mpc_exp);
}

}  // namespace ostrel
