#include "complex_arctangent.hpp"

#include "closed_form_or_mpc.hpp"

namespace ostrel {

namespace {

// The denominator: factors within one rounding each (exact for a part in
// [1/2, 2]) and fmms's rounding, on terms of one sign or with exact factors;
// atan2 of condition number at most 1. The logarithm's argument: five
// roundings on positive numbers; log1p of a positive argument has condition
// number at most 1.
constexpr mpfr_prec_t lost_bits = 5;

// 1 - p^2 - q^2 as (1 - p)(1 + p) - q^2 for magnitudes p and q.
void one_minus_squares(mpfr_ptr result, mpfr_srcptr p, mpfr_srcptr q, mpfr_ptr minus, mpfr_ptr plus) {
    mpfr_ui_sub(minus, 1, p, MPFR_RNDN);
    mpfr_add_ui(plus, p, 1, MPFR_RNDN);
    mpfr_fmms(result, minus, plus, q, q, MPFR_RNDN);
}

void arctangent_parts(mpfr_ptr real, mpfr_ptr imag, mpc_srcptr z, mpfr_prec_t work) {
    auto& scratch = thread_scratch().complex.arcs;
    mpfr_ptr x = scratch.at(0, work);
    mpfr_ptr y = scratch.at(1, work);
    mpfr_ptr minus = scratch.at(2, work);
    mpfr_ptr plus = scratch.at(3, work);
    mpfr_ptr denominator = scratch.at(4, work);
    mpfr_abs(x, mpc_realref(z), MPFR_RNDN);  // exact: work exceeds the parts' bits
    mpfr_abs(y, mpc_imagref(z), MPFR_RNDN);

    const bool x_is_near_one = !closed_form::is_near_one(y) && closed_form::is_near_one(x);
    if (x_is_near_one) {
        one_minus_squares(denominator, x, y, minus, plus);
    } else {
        one_minus_squares(denominator, y, x, minus, plus);
    }
    mpfr_mul_2ui(x, x, 1, MPFR_RNDN);
    mpfr_atan2(real, x, denominator, MPFR_RNDN);
    mpfr_div_2ui(real, real, 1, MPFR_RNDN);
    mpfr_setsign(real, real, mpfr_signbit(mpc_realref(z)), MPFR_RNDN);

    mpfr_div_2ui(x, x, 1, MPFR_RNDN);
    if (x_is_near_one) mpfr_ui_sub(minus, 1, y, MPFR_RNDN);  // 1 - |y| for the logarithm
    mpfr_fmma(denominator, minus, minus, x, x, MPFR_RNDN);
    mpfr_div(imag, y, denominator, MPFR_RNDN);
    mpfr_mul_2ui(imag, imag, 2, MPFR_RNDN);
    mpfr_log1p(imag, imag, MPFR_RNDN);
    mpfr_div_2ui(imag, imag, 2, MPFR_RNDN);
    mpfr_setsign(imag, imag, mpfr_signbit(mpc_imagref(z)), MPFR_RNDN);
}

}  // namespace

int complex_arctangent(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding) {
    const auto parts = [z](mpfr_ptr real, mpfr_ptr imag, mpfr_prec_t work) {
        arctangent_parts(real, imag, z, work);
        return true;
    };
    return closed_form::rounded_or_mpc(result, z, rounding, lost_bits, parts, mpc_atan);
}

}  // namespace ostrel
