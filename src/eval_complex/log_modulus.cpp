/*
 * Computes log|z| as half the logarithm of |z|^2, formed in one rounding from the parts ordered by
 * magnitude.
 */
#include "log_modulus.hpp"

#include "closed_form_rounding.hpp"

namespace ostrel {

void log_modulus(mpfr_ptr out, mpc_srcptr z, const log_modulus_terms& t) {
    mpfr_abs(t.larger, mpc_realref(z), MPFR_RNDN);  // exact: work exceeds the parts' bits
    mpfr_abs(t.smaller, mpc_imagref(z), MPFR_RNDN);
    if (mpfr_cmp(t.larger, t.smaller) < 0) mpfr_swap(t.larger, t.smaller);
    // (p-1)(p+1) + q^2 is |z|^2 - 1 with exact factors, so log1p avoids the cancellation of log
    // near 1.
    if (closed_form::is_near_one(t.larger)) {
        mpfr_sub_ui(t.minus, t.larger, 1, MPFR_RNDN);
        mpfr_add_ui(t.plus, t.larger, 1, MPFR_RNDN);
        mpfr_fmma(out, t.minus, t.plus, t.smaller, t.smaller, MPFR_RNDN);
        mpfr_log1p(out, out, MPFR_RNDN);
    } else {
        mpfr_fmma(out, t.larger, t.larger, t.smaller, t.smaller, MPFR_RNDN);
        mpfr_log(out, out, MPFR_RNDN);
    }
    mpfr_div_2ui(out, out, 1, MPFR_RNDN);
}

}  // namespace ostrel
