/*
 * Divides complex numbers with both parts rounded to nearest. Finite operands, a non-zero divisor
 * and parts of equal precision take the closed form inside round_parts, which reruns the lambda at
 * growing working precision until both quotients round surely; anything else, and any quotient the
 * guard bits leave undecided, goes to mpc_div.
 */
#include "complex_division.hpp"

#include "closed_form_rounding.hpp"

namespace ostrel {

namespace {

// Three correctly rounded steps for each part: the numerator, the sum of
// squares and the quotient.
constexpr mpfr_prec_t quotient_lost_bits = 2;

}  // namespace

int complex_divide(mpc_ptr result, mpc_srcptr a, mpc_srcptr b, mpc_rnd_t rounding) {
    if (!closed_form::rounds_as_closed_forms(result, rounding) || !mpfr_number_p(mpc_realref(a)) ||
        !mpfr_number_p(mpc_imagref(a)) || !mpfr_number_p(mpc_realref(b)) || !mpfr_number_p(mpc_imagref(b)) ||
        (mpfr_zero_p(mpc_realref(b)) && mpfr_zero_p(mpc_imagref(b)))) {
        return mpc_div(result, a, b, rounding);
    }
    mpfr_srcptr x = mpc_realref(a);
    mpfr_srcptr y = mpc_imagref(a);
    mpfr_srcptr c = mpc_realref(b);
    mpfr_srcptr d = mpc_imagref(b);
    int ternary = 0;
    const bool rounded = closed_form::round_parts(
        result, quotient_lost_bits,
        [=](mpfr_ptr real, mpfr_ptr imag, mpfr_prec_t work) {
            mpfr_ptr squares = thread_scratch().complex.squares.at(0, work);
            // Each numerator rounded once (mpfr_fmma): no cancellation error.
            mpfr_fmma(real, x, c, y, d, MPFR_RNDN);
            mpfr_fmms(imag, y, c, x, d, MPFR_RNDN);
            // c^2 + d^2 is rounded once and is positive, because the divisor has a non-zero part,
            // so neither division is by zero.
            mpfr_fmma(squares, c, c, d, d, MPFR_RNDN);
            mpfr_div(real, real, squares, MPFR_RNDN);
            mpfr_div(imag, imag, squares, MPFR_RNDN);
            return true;
        },
        ternary);
    // Only a quotient left undecided after every round reaches mpc_div here.
    return rounded ? ternary : mpc_div(result, a, b, rounding);
}

}  // namespace ostrel
