// Arb's balls around MPFR numbers, and back: a ball holds the exact value, so
// its midpoint with a bound on its radius is an interval that the decimal
// grid rounds (decimal_conversion::round) like the MPFR results with theirs.
#pragma once

#include <mpfr.h>

#include "arb_header.hpp"
#include "pi_reduction.hpp"

namespace ostrel {

// The binary exponents of the arguments that Arb is given, real or complex
// parts: beyond them Arb's time grows with the exponent (the reduction of a
// huge argument, results far beyond the range), where MPFR's and MPC's
// paths keep theirs.
inline constexpr mpfr_exp_t arb_largest_exponent = 64;
inline constexpr mpfr_exp_t arb_smallest_exponent = -4096;

inline bool is_in_arb_window(mpfr_srcptr v) {
    return mpfr_get_exp(v) <= arb_largest_exponent && mpfr_get_exp(v) >= arb_smallest_exponent;
}

// The working balls of the real arc sine and cosine (eval_real/arc_ball.cpp).
struct arc_balls {
    arb_t other_part;   // sqrt(1 - x^2): the cosine of the arc sine, the sine of the arc cosine
    arb_t quotient;     // of the two parts; later the square of `difference`
    arb_t short_angle;  // the angle to a few bits
    arb_t sine;         // of the short angle
    arb_t cosine;
    arb_t difference;   // the sine of the angle less the short one
    arb_t sum;          // of the series of the arc sine of `difference`
    arb_t coefficient;
    arc_balls();
    ~arc_balls();
    arc_balls(const arc_balls&) = delete;
    arc_balls& operator=(const arc_balls&) = delete;
};

// The balls of one thread's evaluations: real arguments, exponents and
// results (a pair's second value too), the arc functions' work, complex
// ones, and the ends of a complex part's ball (complex_ball.cpp).
struct arb_balls {
    arb_t argument;
    arb_t exponent;
    arb_t result;
    arb_t second_result;
    arc_balls arc;
    reduction_balls reduction;
    acb_t complex_argument;
    acb_t complex_exponent;
    acb_t complex_result;
    arf_t lower;
    arf_t upper;
    arb_balls();
    ~arb_balls();
    arb_balls(const arb_balls&) = delete;
    arb_balls& operator=(const arb_balls&) = delete;
};

// v itself, or, where v is a rounding to nearest (`inexact`), the ball of
// half a unit in its last place around it.
void set_ball(arb_ptr ball, mpfr_srcptr v, bool inexact);

// Where the exact value lies: at the midpoint, or within 2^error_exponent of it.
struct ball_error {
    bool exact;
    long long error_exponent;
};

// Whether the ball is finite, clear of zero and of a size that the decimal
// type's range can tell (binary exponents within +-2^30).
bool is_roundable(arb_srcptr ball);

// The bits that hold the midpoint of a roundable ball exactly.
mpfr_prec_t midpoint_bits(arb_srcptr ball);

// The midpoint of a roundable ball into `midpoint` (of midpoint_bits), and
// the bound on the distance to the exact value.
ball_error ball_midpoint(mpfr_ptr midpoint, arb_srcptr ball);

// sin x and cos x, or sinh x and cosh x, of an x in Arb's window into the
// two variables (of one precision), each within 0.63 units in its last
// place; false where a ball is not that narrow (a value near zero), and the
// variables are then unspecified. sin and cos take an x above the window
// too, reduced by 2 pi first (pi_reduction.hpp); its exponent is the caller's
// to bound.
bool ball_sin_cos(mpfr_ptr sine, mpfr_ptr cosine, mpfr_srcptr x);
bool ball_sinh_cosh(mpfr_ptr sinh, mpfr_ptr cosh, mpfr_srcptr x);

// Whether v is finite and above Arb's window.
inline bool is_above_arb_window(mpfr_srcptr v) {
    return mpfr_regular_p(v) && mpfr_get_exp(v) > arb_largest_exponent;
}

// sin x and cos x, or tan x, of an x above Arb's window (its exponent the
// caller's to bound), reduced by 2 pi, each correctly rounded to nearest at
// its variable's precision by balls of rising precision: MPFR's own take pi
// from a slower series, each function again. False where a few rounds do not
// decide; the variables are then unspecified.
bool rounded_sin_cos(mpfr_ptr sine, mpfr_ptr cosine, mpfr_srcptr x);
bool rounded_tan(mpfr_ptr tangent, mpfr_srcptr x);

}  // namespace ostrel
