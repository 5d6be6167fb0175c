// The kernels that the function rows (function_rows.hpp) name beside Arb's,
// MPFR's and MPC's own functions. They are declared here, below both
// evaluators, so that one row can hold a function's real and complex
// kernels; each is defined in the folder of the evaluator that it serves.
#pragma once

#include <mpc.h>
#include <mpfr.h>

#include "arb_header.hpp"

namespace ostrel {

// eval_real/arc_ball.cpp: arb_asin's and arb_acos's interface (a ball that
// holds the exact value), quicker: the arc tangent of a quotient of x and
// sqrt(1 - x^2) that stays within [-1, 1], and from Arb's Newton threshold on
// a short angle corrected by the series of the arc sine.
void arc_sine_ball(arb_ptr y, arb_srcptr x, slong bits);
void arc_cosine_ball(arb_ptr y, arb_srcptr x, slong bits);

// eval_complex/complex_trigonometric.cpp and complex_exponential.cpp:
// mpc_sin's, mpc_cos's, mpc_tan's and mpc_exp's interface, correctly rounded
// from closed forms in MPFR.
int complex_sine(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding);
int complex_cosine(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding);
int complex_tangent(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding);
int complex_exponential(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding);

// eval_complex/complex_arcsine.cpp: mpc_asin's and mpc_acos's interface, from
// MPC for arguments of everyday size and from closed forms in MPFR beyond.
int complex_arcsine(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding);
int complex_arccosine(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding);

// eval_complex/complex_arctangent.cpp: mpc_atan's interface, correctly
// rounded from a closed form in MPFR.
int complex_arctangent(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding);

// eval_complex/complex_logarithm.cpp: mpc_log's interface, correctly rounded
// from log|z| and atan2 in MPFR.
int complex_logarithm(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding);

}  // namespace ostrel
