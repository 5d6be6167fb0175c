// The arc tangent and, through it, the arc sine and cosine at the lower
// precisions, where MPFR's own arc tangent is several times slower than its
// sine and cosine: one step from the double's arc tangent, y = y0 + atan(r)
// with r = tan(y - y0) from one sine and cosine at y0, and atan(r) from its
// series, which converges 104 bits a term since |r| < 2^-51.
//
// The results are good to a few units of `bits`, not correctly rounded: the
// callers give them guard bits.
#pragma once

#include <mpfr.h>

#include "../conversions/mp_variables.hpp"

namespace ostrel {

// Precisions up to which the series beats MPFR's arc tangent.
inline constexpr mpfr_prec_t max_series_arc_bits = 1200;

// Works in eight variables that it borrows.
class arc_tangent {
public:
    explicit arc_tangent(mpfr_variables<8>& variables);
    arc_tangent(const arc_tangent&) = delete;
    arc_tangent& operator=(const arc_tangent&) = delete;

    // Each sets y, at `bits` (at most max_series_arc_bits), from a finite x;
    // false where x is outside what the series serves (|x| >= 1 for the arc
    // sine and cosine, a magnitude beyond a double's for all three), so that
    // the caller takes MPFR's own function.
    bool atan(mpfr_ptr y, mpfr_srcptr x, mpfr_prec_t bits);
    bool asin(mpfr_ptr y, mpfr_srcptr x, mpfr_prec_t bits);
    bool acos(mpfr_ptr y, mpfr_srcptr x, mpfr_prec_t bits);

private:
    using combination = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

    // sqrt(combine(1 - x, 1 + x)) into one_minus_, at `bits` and a few more,
    // from 1 - x and 1 + x exact; false where the series does not serve.
    bool root_of_distances(mpfr_srcptr x, mpfr_prec_t bits, combination combine);

    mpfr_ptr sine_, cosine_, ratio_, square_, term_, sum_, one_minus_, one_plus_;
};

}  // namespace ostrel
