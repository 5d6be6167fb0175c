#include "complex_logarithm.hpp"

#include "closed_form_rounding.hpp"
#include "log_modulus.hpp"

namespace ostrel {

namespace {

// log_modulus is within 2^(2 - work) of log|z|, relatively.
constexpr mpfr_prec_t lost_bits = 2;

// log|z| lies on no rounding boundary, but near the circle it can lie very
// near a midpoint: for x = 1 - 2^-b, y = 2^-(b/2), log|z| is
// -2^-(b+1) + 2^-(2b+2) - ..., within 2^-2b of one relatively. The guard bits
// grow up to a few times the parts' bits, where log1p of so small an argument
// is a short series.
mpfr_prec_t max_guard_bits(mpfr_prec_t bits) { return 8 * bits + 4096; }

}  // namespace

int complex_logarithm(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding) {
    if (!closed_form::applies(result, z, rounding)) return mpc_log(result, z, rounding);
    mp_scratch::complex_state& scratch = thread_scratch().complex;
    const mpfr_prec_t bits = mpfr_get_prec(mpc_realref(result));
    for (mpfr_prec_t guard = closed_form::first_guard_bits; guard <= max_guard_bits(bits); guard *= 2) {
        const mpfr_prec_t work = bits + guard;
        mpfr_ptr real = scratch.closed_form_parts.real.at(work);
        mpfr_variables<4>& values = scratch.closed_form_values;
        log_modulus(real, z, {values.at(0, work), values.at(1, work), values.at(2, work), values.at(3, work)});
        if (closed_form::is_sure(real, work, lost_bits, bits)) {
            const int real_ternary = mpfr_set(mpc_realref(result), real, MPFR_RNDN);
            const int imag_ternary = mpfr_atan2(mpc_imagref(result), mpc_imagref(z), mpc_realref(z), MPFR_RNDN);
            return MPC_INEX(real_ternary, imag_ternary);
        }
    }
    return mpc_log(result, z, rounding);
}

}  // namespace ostrel
