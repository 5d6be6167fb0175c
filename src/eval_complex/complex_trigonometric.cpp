#include "complex_trigonometric.hpp"

#include "../conversions/arb_ball.hpp"
#include "closed_form_or_mpc.hpp"

namespace ostrel {

namespace {

// sin x and cos x are MPFR's, correctly rounded, or Arb's, within 0.63 units
// of the working precision; sinh y and cosh y are Arb's too, or come from one
// exponential (below), within 5. Each part of
// sin and cos is then within 7.1 units (1.1 + 5 + 1 for the product), of tan
// within 22 (the sum of squares and the quotient add the rest).
constexpr mpfr_prec_t product_lost_bits = 4;
constexpr mpfr_prec_t quotient_lost_bits = 6;

// Beyond 2^32, tan's imaginary part is +-1 to every bit, and its real part,
// below 4 e^(-2|y|), is far below any part's exponent range: a zero.
constexpr mpfr_exp_t flat_tangent_exponent = 33;

// From |y| = 1/2 up, e^y - e^-y cancels at most 2 bits of the larger term.
constexpr mpfr_exp_t exponential_from_exponent = 0;

// sinh y and cosh y at the precision of `sinh` and `cosh` (that of `first`
// and `second` too, which are working space), where MPFR's sinh and cosh
// would each compute e^y and its reciprocal, and its sinh_cosh of a tiny y
// works at a precision that spans y's exponent (2 s at 1e-300000).
//   |y| >= 1/2: e = e^y, r = 1/e, cosh = (e + r)/2 and sinh = (e - r)/2, each
//   within 5 units (the difference loses less than 2 bits to cancellation).
//   |y| < 1/2: m = e^y - 1 (expm1, fast and exact for a tiny y), e = 1 + m,
//   q = m/e = 1 - e^-y, sinh = (m + q)/2 and cosh = 1 + m q/2: sums of terms
//   of one sign, sinh within 5 units and cosh within 2.
void hyperbolic_values(mpfr_ptr sinh, mpfr_ptr cosh, mpfr_srcptr y, mpfr_ptr first, mpfr_ptr second) {
    if (mpfr_get_exp(y) >= exponential_from_exponent) {
        mpfr_exp(first, y, MPFR_RNDN);
        mpfr_ui_div(second, 1, first, MPFR_RNDN);
        mpfr_add(cosh, first, second, MPFR_RNDN);
        mpfr_div_2ui(cosh, cosh, 1, MPFR_RNDN);
        mpfr_sub(sinh, first, second, MPFR_RNDN);
    } else {
        mpfr_expm1(first, y, MPFR_RNDN);
        mpfr_add_ui(second, first, 1, MPFR_RNDN);
        mpfr_div(second, first, second, MPFR_RNDN);
        mpfr_mul(cosh, first, second, MPFR_RNDN);
        mpfr_div_2ui(cosh, cosh, 1, MPFR_RNDN);
        mpfr_add_ui(cosh, cosh, 1, MPFR_RNDN);
        mpfr_add(sinh, first, second, MPFR_RNDN);
    }
    mpfr_div_2ui(sinh, sinh, 1, MPFR_RNDN);
}

struct circular_and_hyperbolic {
    mpfr_ptr sine, cosine, sinh, cosh;
};

// The four values at `work` bits, from Arb for a part in its window (where
// the other part is not: Arb's complex ball answers the rest); `real` and
// `imag` (of `work` bits) are working space until the caller sets them.
circular_and_hyperbolic values_of(mpc_srcptr z, mpfr_prec_t work, mpfr_ptr real, mpfr_ptr imag) {
    mpfr_variables<4>& values = thread_scratch().complex.closed_form_values;
    circular_and_hyperbolic v{values.at(0, work), values.at(1, work), values.at(2, work), values.at(3, work)};
    if (!ball_sinh_cosh(v.sinh, v.cosh, mpc_imagref(z))) {
        hyperbolic_values(v.sinh, v.cosh, mpc_imagref(z), real, imag);
    }
    if (!ball_sin_cos(v.sine, v.cosine, mpc_realref(z))) {
        mpfr_sin_cos(v.sine, v.cosine, mpc_realref(z), MPFR_RNDN);
    }
    return v;
}

// sin and cos as products of one circular and one hyperbolic value a part:
// real = a b, imag = +-(c d).
struct product_form {
    using value = mpfr_ptr circular_and_hyperbolic::*;
    value real_circular, real_hyperbolic, imag_circular, imag_hyperbolic;
    bool negative_imag;
    int (*mpc_function)(mpc_ptr, mpc_srcptr, mpc_rnd_t);
};

constexpr product_form sine_form{&circular_and_hyperbolic::sine, &circular_and_hyperbolic::cosh,
                                 &circular_and_hyperbolic::cosine, &circular_and_hyperbolic::sinh, false,
                                 mpc_sin};
constexpr product_form cosine_form{&circular_and_hyperbolic::cosine, &circular_and_hyperbolic::cosh,
                                   &circular_and_hyperbolic::sine, &circular_and_hyperbolic::sinh, true,
                                   mpc_cos};

// Whether z = x +- 0i with an x above Arb's window, whose value MPC takes
// from MPFR's sin, cos or tan with a reduction each.
bool is_huge_real(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding) {
    return closed_form::rounds_as_closed_forms(result, rounding) && mpfr_zero_p(mpc_imagref(z)) &&
           is_above_arb_window(mpc_realref(z));
}

// sin(x +- 0i) = sin x +- 0i sign(cos x) and cos(x +- 0i) = cos x -+ 0i sign(sin x),
// MPC's values and zeros, from Arb's reduction; false where it does not decide.
bool huge_real_value(const product_form& form, mpc_ptr result, mpc_srcptr z) {
    mpfr_variables<4>& values = thread_scratch().complex.closed_form_values;
    const mpfr_prec_t bits = mpfr_get_prec(mpc_realref(result));
    circular_and_hyperbolic v{values.at(0, bits), values.at(1, bits), nullptr, nullptr};
    if (!rounded_sin_cos(v.sine, v.cosine, mpc_realref(z))) return false;
    mpfr_srcptr other = v.*form.imag_circular;
    const bool negative_zero = (mpfr_signbit(mpc_imagref(z)) != 0) != (mpfr_signbit(other) != 0);
    mpfr_set(mpc_realref(result), v.*form.real_circular, MPFR_RNDN);
    mpfr_set_zero(mpc_imagref(result), negative_zero != form.negative_imag ? -1 : 1);
    return true;
}

int product_closed_form(const product_form& form, mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding) {
    if (is_huge_real(result, z, rounding) && huge_real_value(form, result, z)) return 0;
    return closed_form::rounded_or_mpc(
        result, z, rounding, product_lost_bits,
        [z, &form](mpfr_ptr real, mpfr_ptr imag, mpfr_prec_t work) {
            const auto v = values_of(z, work, real, imag);
            mpfr_mul(real, v.*form.real_circular, v.*form.real_hyperbolic, MPFR_RNDN);
            mpfr_mul(imag, v.*form.imag_circular, v.*form.imag_hyperbolic, MPFR_RNDN);
            if (form.negative_imag) mpfr_neg(imag, imag, MPFR_RNDN);
            return true;
        },
        form.mpc_function);
}

// tan(x+iy) for |y| >= 2^32: (+-0) + (+-1)i, the zero with the sign of sin 2x.
int flat_tangent(mpc_ptr result, mpc_srcptr z) {
    mpfr_variables<4>& values = thread_scratch().complex.closed_form_values;
    const mpfr_prec_t bits = mpfr_get_prec(mpc_realref(result));
    mpfr_ptr sine = values.at(0, bits);
    mpfr_ptr cosine = values.at(1, bits);
    if (!ball_sin_cos(sine, cosine, mpc_realref(z))) mpfr_sin_cos(sine, cosine, mpc_realref(z), MPFR_RNDN);
    mpfr_set_zero(mpc_realref(result), mpfr_signbit(sine) == mpfr_signbit(cosine) ? 1 : -1);
    mpfr_set_si(mpc_imagref(result), mpfr_signbit(mpc_imagref(z)) ? -1 : 1, MPFR_RNDN);
    return MPC_INEX(0, 0);
}

}  // namespace

int complex_sine(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding) {
    return product_closed_form(sine_form, result, z, rounding);
}

int complex_cosine(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding) {
    return product_closed_form(cosine_form, result, z, rounding);
}

int complex_tangent(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding) {
    // tan(x +- 0i) = tan x +- 0i, as MPC gives it.
    if (is_huge_real(result, z, rounding) && rounded_tan(mpc_realref(result), mpc_realref(z))) {
        mpfr_set(mpc_imagref(result), mpc_imagref(z), MPFR_RNDN);
        return 0;
    }
    if (closed_form::applies(result, z, rounding) && mpfr_get_exp(mpc_imagref(z)) >= flat_tangent_exponent) {
        return flat_tangent(result, z);
    }
    return closed_form::rounded_or_mpc(
        result, z, rounding, quotient_lost_bits,
        [z](mpfr_ptr real, mpfr_ptr imag, mpfr_prec_t work) {
            const auto v = values_of(z, work, real, imag);
            mpfr_mul(real, v.sine, v.cosine, MPFR_RNDN);
            mpfr_mul(imag, v.sinh, v.cosh, MPFR_RNDN);
            // cos^2 x + sinh^2 y, in the sine's and cosh's places
            mpfr_sqr(v.sine, v.cosine, MPFR_RNDN);
            mpfr_sqr(v.cosh, v.sinh, MPFR_RNDN);
            mpfr_add(v.sine, v.sine, v.cosh, MPFR_RNDN);
            mpfr_div(real, real, v.sine, MPFR_RNDN);
            mpfr_div(imag, imag, v.sine, MPFR_RNDN);
            return true;
        },
        mpc_tan);
}

}  // namespace ostrel
