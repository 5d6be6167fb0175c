/*
 * Computes the arc tangent near double precision by correcting the double's own arc tangent y0
 * with one sine and cosine at y0 and a short series. The arc sine and cosine reduce to it:
 * root_of_distances first leaves sqrt((1 - x)(1 + x)) or sqrt((1 - x) / (1 + x)) in one_minus_,
 * and atan then works on that result. All state lies in eight borrowed MPFR variables, which the
 * free functions take from the shared scratch for each call.
 */
#include "arc_tangent.hpp"

#include <cmath>
#include <initializer_list>

#include "../conversions/function_kernels.hpp"
#include "../conversions/mp_scratch.hpp"

namespace ostrel {

namespace {

constexpr mpfr_prec_t extra_bits = 8;
// With the exponent inside ±1000, mpfr_get_d neither overflows nor falls below a double's normal
// range, so the starting guess is meaningful.
constexpr mpfr_exp_t max_double_exponent = 1000;  // well inside a double's range

bool fits_a_double(mpfr_srcptr x) {
    return mpfr_zero_p(x) ||
           (mpfr_get_exp(x) < max_double_exponent && mpfr_get_exp(x) > -max_double_exponent);
}

}  // namespace

arc_tangent::arc_tangent(mpfr_variables<8>& variables)
    : sine_(variables[0]),
      cosine_(variables[1]),
      ratio_(variables[2]),
      square_(variables[3]),
      term_(variables[4]),
      sum_(variables[5]),
      one_minus_(variables[6]),
      one_plus_(variables[7]) {}

bool arc_tangent::atan(mpfr_ptr y, mpfr_srcptr x, mpfr_prec_t bits) {
    if (!fits_a_double(x) || bits > max_series_arc_bits) return false;
    const mpfr_prec_t work = bits + extra_bits;
    // Only these six go to the working precision: one_minus_ and one_plus_ may be the x that asin
    // and acos pass in, and atan must not touch them.
    for (mpfr_ptr v : {sine_, cosine_, ratio_, square_, term_, sum_}) mpfr_set_prec(v, work);

    // y0 = atan(x) in double precision, exact as a binary number.
    const double start = std::atan(mpfr_get_d(x, MPFR_RNDN));
    mpfr_set_d(sum_, start, MPFR_RNDN);
    mpfr_sin_cos(sine_, cosine_, sum_, MPFR_RNDN);

    // r = (x cos y0 - sin y0) / (cos y0 + x sin y0) = tan(y - y0)
    mpfr_mul(term_, x, cosine_, MPFR_RNDN);
    mpfr_sub(ratio_, term_, sine_, MPFR_RNDN);
    mpfr_mul(term_, x, sine_, MPFR_RNDN);
    mpfr_add(term_, term_, cosine_, MPFR_RNDN);
    mpfr_div(ratio_, ratio_, term_, MPFR_RNDN);

    // atan(r) = r (1 - r^2 (1/3 - r^2 (1/5 - ...))), by Horner from the last
    // term; from |r| < 2^-51 every term adds 102 bits.
    const long last = static_cast<long>(work / 102) + 1;
    mpfr_sqr(square_, ratio_, MPFR_RNDN);
    mpfr_set_ui(term_, 1, MPFR_RNDN);
    mpfr_div_ui(term_, term_, static_cast<unsigned long>(2 * last + 1), MPFR_RNDN);
    for (long k = last - 1; k >= 1; --k) {
        mpfr_mul(term_, term_, square_, MPFR_RNDN);
        // sine_ is free once the ratio is formed, so it holds each coefficient 1/(2k+1).
        mpfr_set_ui(sine_, 1, MPFR_RNDN);
        mpfr_div_ui(sine_, sine_, static_cast<unsigned long>(2 * k + 1), MPFR_RNDN);
        mpfr_sub(term_, sine_, term_, MPFR_RNDN);
    }
    mpfr_mul(term_, term_, square_, MPFR_RNDN);
    mpfr_ui_sub(term_, 1, term_, MPFR_RNDN);
    mpfr_mul(term_, term_, ratio_, MPFR_RNDN);
    mpfr_add(y, sum_, term_, MPFR_RNDN);
    return true;
}

bool arc_tangent::root_of_distances(mpfr_srcptr x, mpfr_prec_t bits, combination combine) {
    // At |x| >= 1 one of 1 - x and 1 + x is zero or negative, and the quotient or the root has no
    // finite value.
    if (mpfr_cmpabs_ui(x, 1) >= 0 || bits > max_series_arc_bits) return false;
    const mpfr_prec_t exact = mpfr_get_prec(x) + 2;
    mpfr_set_prec(one_minus_, exact);
    mpfr_set_prec(one_plus_, exact);
    mpfr_ui_sub(one_minus_, 1, x, MPFR_RNDN);
    mpfr_add_ui(one_plus_, x, 1, MPFR_RNDN);
    // The combination is rounded to one_minus_'s current precision, then brought to the working
    // precision before the root.
    combine(one_minus_, one_minus_, one_plus_, MPFR_RNDN);  // rounded to the argument's bits
    mpfr_prec_round(one_minus_, bits + extra_bits, MPFR_RNDN);
    mpfr_sqrt(one_minus_, one_minus_, MPFR_RNDN);
    return true;
}

bool arc_tangent::asin(mpfr_ptr y, mpfr_srcptr x, mpfr_prec_t bits) {
    // asin x = atan(x / sqrt((1 - x)(1 + x)))
    if (!root_of_distances(x, bits, mpfr_mul)) return false;
    // one_plus_ is reused for the quotient x / root and passed to atan as its argument, which atan
    // leaves alone.
    mpfr_set_prec(one_plus_, bits + extra_bits);
    mpfr_div(one_plus_, x, one_minus_, MPFR_RNDN);
    return atan(y, one_plus_, bits);
}

bool arc_tangent::acos(mpfr_ptr y, mpfr_srcptr x, mpfr_prec_t bits) {
    // acos x = 2 atan(sqrt((1 - x) / (1 + x)))
    if (!root_of_distances(x, bits, mpfr_div) || !atan(y, one_minus_, bits)) return false;
    // Doubling shifts the exponent only and adds no rounding.
    mpfr_mul_2ui(y, y, 1, MPFR_RNDN);
    return true;
}

bool series_atan(mpfr_ptr y, mpfr_srcptr x, mpfr_prec_t bits) {
    return arc_tangent(shared_scratch().real.arcs).atan(y, x, bits);
}

bool series_asin(mpfr_ptr y, mpfr_srcptr x, mpfr_prec_t bits) {
    return arc_tangent(shared_scratch().real.arcs).asin(y, x, bits);
}

bool series_acos(mpfr_ptr y, mpfr_srcptr x, mpfr_prec_t bits) {
    return arc_tangent(shared_scratch().real.arcs).acos(y, x, bits);
}

}  // namespace ostrel
