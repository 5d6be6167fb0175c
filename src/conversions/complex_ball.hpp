// Complex functions from Arb's balls, rounded as MPC rounds: each part of the
// ball holds the exact part, so where each rounds one way at the part's
// precision, the midpoints rounded to nearest are MPC's correctly rounded
// result. Where a ball does not decide after a few rounds of rising
// precision, the caller's MPC path answers.
#pragma once

#include <mpc.h>

#include "arb_header.hpp"

namespace ostrel {

// Arb's ball of f(z), or of a^b, at a precision.
using acb_kernel = void (*)(acb_ptr y, acb_srcptr z, slong bits);
using acb_binary_kernel = void (*)(acb_ptr y, acb_srcptr a, acb_srcptr b, slong bits);

// result = f(z), or a^b by f, each part rounded to nearest at its precision
// (parts of equal precision), where every part of the ball is finite, clear
// of zero and rounds one way; false otherwise, with `result` unspecified.
// z has two non-zero parts in Arb's window (arb_ball.hpp): an argument with a
// zero part lies on an axis, where the signs of zeros pick branch sides and
// make zero parts of the result that a ball cannot sign. So has a, or it is a
// positive real number, clear of the cut; b's parts are in the window or zero,
// and their zeros change no non-zero result.
bool ball_rounded(mpc_ptr result, acb_kernel f, mpc_srcptr z);
bool ball_rounded(mpc_ptr result, acb_binary_kernel f, mpc_srcptr a, mpc_srcptr b);

// result = z^n by Arb's binary powering, rounded as above, for z of two
// non-zero parts of any size (products take the same time at every
// exponent); false otherwise. A part that is exactly zero (the imaginary
// part of (1+i)^4) never decides.
bool ball_rounded_power(mpc_ptr result, mpc_srcptr z, long n);

}  // namespace ostrel
