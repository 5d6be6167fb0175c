#include "complex_trigonometric.hpp"

#include "closed_form_rounding.hpp"

namespace ostrel {

namespace {

// Each part is a product or quotient of correctly rounded values and their
// rounded products: sin and cos within 3 roundings (4 units at most), tan
// within 8 (the sum of squares adds one).
constexpr mpfr_prec_t product_lost_bits = 3;
constexpr mpfr_prec_t quotient_lost_bits = 5;

// Beyond 2^32, tan's imaginary part is +-1 to every bit, and its real part,
// below 4 e^(-2|y|), is far below any part's exponent range: a zero.
constexpr mpfr_exp_t flat_tangent_exponent = 33;

struct circular_and_hyperbolic {
    mpfr_ptr sine, cosine, sinh, cosh;
};

circular_and_hyperbolic values_of(mpc_srcptr z, mpfr_prec_t work) {
    mpfr_variables<4>& values = shared_scratch().complex.closed_form_values;
    circular_and_hyperbolic v{values.at(0, work), values.at(1, work), values.at(2, work), values.at(3, work)};
    mpfr_sin_cos(v.sine, v.cosine, mpc_realref(z), MPFR_RNDN);
    // Apart: MPFR's sinh_cosh of a tiny y works at a precision that spans
    // y's exponent (2 s at 1e-300000), sinh and cosh alone do not.
    mpfr_sinh(v.sinh, mpc_imagref(z), MPFR_RNDN);
    mpfr_cosh(v.cosh, mpc_imagref(z), MPFR_RNDN);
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

int product_closed_form(const product_form& form, mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding) {
    int ternary = 0;
    if (closed_form::applies(result, z, rounding) &&
        closed_form::round_parts(result, product_lost_bits,
                                 [z, &form](mpfr_ptr real, mpfr_ptr imag, mpfr_prec_t work) {
                                     const auto v = values_of(z, work);
                                     mpfr_mul(real, v.*form.real_circular, v.*form.real_hyperbolic, MPFR_RNDN);
                                     mpfr_mul(imag, v.*form.imag_circular, v.*form.imag_hyperbolic, MPFR_RNDN);
                                     if (form.negative_imag) mpfr_neg(imag, imag, MPFR_RNDN);
                                     return true;
                                 },
                                 ternary)) {
        return ternary;
    }
    return form.mpc_function(result, z, rounding);
}

// tan(x+iy) for |y| >= 2^32: (+-0) + (+-1)i, the zero with the sign of sin 2x.
int flat_tangent(mpc_ptr result, mpc_srcptr z) {
    mpfr_variables<4>& values = shared_scratch().complex.closed_form_values;
    const mpfr_prec_t bits = mpfr_get_prec(mpc_realref(result));
    mpfr_ptr sine = values.at(0, bits);
    mpfr_ptr cosine = values.at(1, bits);
    mpfr_sin_cos(sine, cosine, mpc_realref(z), MPFR_RNDN);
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
    if (!closed_form::applies(result, z, rounding)) return mpc_tan(result, z, rounding);
    if (mpfr_get_exp(mpc_imagref(z)) >= flat_tangent_exponent) return flat_tangent(result, z);
    int ternary = 0;
    if (closed_form::round_parts(result, quotient_lost_bits,
                                 [z](mpfr_ptr real, mpfr_ptr imag, mpfr_prec_t work) {
                                     const auto v = values_of(z, work);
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
                                 ternary)) {
        return ternary;
    }
    return mpc_tan(result, z, rounding);
}

}  // namespace ostrel
