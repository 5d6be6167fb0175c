// z^w = exp(w log z) for a base of two non-zero parts, from MPFR with the
// modulus and the phase apart: for z = x + iy and w = u + iv,
//   modulus exp(u log|z| - v arg z), phase v log|z| + u arg z,
// and the parts modulus * cos(phase) and modulus * sin(phase). Each term is
// computed with its own relative accuracy: log|z| as log1p((p-1)(p+1) + q^2)/2
// for the larger part p near 1 (factors exact, one rounding by MPFR's fmma),
// so that a base near the unit circle keeps it, and arg z by atan2. The
// working precision covers the phase's size, its cancellation and the
// smallness of the cosine or sine; it grows until both parts round surely
// (Ziv's strategy). For a base on an axis, u arg z is reduced exactly by whole
// quarter turns first, so that a phase near one keeps its bits. A modulus beyond MPFR's exponent range gives infinite
// (or zero) parts with the signs of the cosine and the sine, which the phase
// is computed to know. MPC's pow works at a precision that spans the parts of
// both operands: a minute for parts 2^63000 apart.
#pragma once

#include <mpc.h>

namespace ostrel {

// True when `result` (parts of equal precision) holds both parts rounded to
// nearest, with their ternary values in `ternary`; false where the rounding
// could not be decided: a result on a rounding boundary, such as an exact one.
bool closed_form_power(mpc_ptr result, mpc_srcptr z, mpc_srcptr w, int& ternary);

// For a base on an axis (one zero part), arg z in quarter turns: 0 or +-2 on
// the real axis (the sign of the zero part), +-1 on the imaginary one; 0 otherwise.
long argument_quarter_turns(mpc_srcptr z);

// u k quarter turns as q + f with q in 0..3 and f in [0, 1), both exact: q is
// returned and f set in `fraction` (precision at least u's + 4).
long reduce_quarter_turns(mpfr_ptr fraction, mpfr_srcptr u, long k);

}  // namespace ostrel
