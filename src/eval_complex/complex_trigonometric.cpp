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
    static mpfr_scratch<4> scratch;  // calls come one at a time
    circular_and_hyperbolic v{scratch.at(0, work), scratch.at(1, work), scratch.at(2, work),
                              scratch.at(3, work)};
    mpfr_sin_cos(v.sine, v.cosine, mpc_realref(z), MPFR_RNDN);
    // Apart: MPFR's sinh_cosh of a tiny y works at a precision that spans
    // y's exponent (2 s at 1e-300000), sinh and cosh alone do not.
    mpfr_sinh(v.sinh, mpc_imagref(z), MPFR_RNDN);
    mpfr_cosh(v.cosh, mpc_imagref(z), MPFR_RNDN);
    return v;
}

// tan(x+iy) for |y| >= 2^32: (+-0) + (+-1)i, the zero with the sign of sin 2x.
int flat_tangent(mpc_ptr result, mpc_srcptr z) {
    static mpfr_scratch<2> scratch;
    const mpfr_prec_t bits = mpfr_get_prec(mpc_realref(result));
    mpfr_ptr sine = scratch.at(0, bits);
    mpfr_ptr cosine = scratch.at(1, bits);
    mpfr_sin_cos(sine, cosine, mpc_realref(z), MPFR_RNDN);
    mpfr_set_zero(mpc_realref(result), mpfr_signbit(sine) == mpfr_signbit(cosine) ? 1 : -1);
    mpfr_set_si(mpc_imagref(result), mpfr_signbit(mpc_imagref(z)) ? -1 : 1, MPFR_RNDN);
    return MPC_INEX(0, 0);
}

}  // namespace

int complex_sine(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding) {
    int ternary = 0;
    if (closed_form::applies(result, z, rounding) &&
        closed_form::round_parts(result, product_lost_bits,
                                 [z](mpfr_ptr real, mpfr_ptr imag, mpfr_prec_t work) {
                                     const auto v = values_of(z, work);
                                     mpfr_mul(real, v.sine, v.cosh, MPFR_RNDN);
                                     mpfr_mul(imag, v.cosine, v.sinh, MPFR_RNDN);
                                     return true;
                                 },
                                 ternary)) {
        return ternary;
    }
    return mpc_sin(result, z, rounding);
}

int complex_cosine(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding) {
    int ternary = 0;
    if (closed_form::applies(result, z, rounding) &&
        closed_form::round_parts(result, product_lost_bits,
                                 [z](mpfr_ptr real, mpfr_ptr imag, mpfr_prec_t work) {
                                     const auto v = values_of(z, work);
                                     mpfr_mul(real, v.cosine, v.cosh, MPFR_RNDN);
                                     mpfr_mul(imag, v.sine, v.sinh, MPFR_RNDN);
                                     mpfr_neg(imag, imag, MPFR_RNDN);
                                     return true;
                                 },
                                 ternary)) {
        return ternary;
    }
    return mpc_cos(result, z, rounding);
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
