// z^w = exp(w log z) for a finite non-zero base, from MPFR with the
// modulus and the phase apart: for z = x + iy and w = u + iv,
//   modulus exp(u log|z| - v arg z), phase v log|z| + u arg z,
// and the parts modulus * cos(phase) and modulus * sin(phase). Each term is
// computed with its own relative accuracy: log|z| as log1p((p-1)(p+1) + q^2)/2
// for the larger part p near 1 (factors exact, one rounding by MPFR's fmma),
// so that a base near the unit circle keeps it, and arg z by atan2. The
// working precision covers the phase's size, its cancellation and the
// smallness of the cosine or sine; it grows until both parts round surely
// (Ziv's strategy). For a base on an axis or a diagonal (|x| = |y|), whose
// argument is a whole number of eighth turns, u arg z is reduced exactly by
// whole quarter turns first, so that a phase near one keeps its bits, and a
// phase that is exactly a multiple of pi/2 is known as such: the result lies
// on an axis. A modulus beyond MPFR's exponent range gives infinite
// (or zero) parts with the signs of the cosine and the sine, which the phase
// is computed to know. MPC's pow works at a precision that spans the parts of
// both operands: a minute for parts 2^63000 apart.
#pragma once

#include <mpc.h>

namespace ostrel {

// True when `result` (parts of equal precision) holds both parts rounded to
// nearest, with their ternary values in `ternary`; false where the rounding
// could not be decided: a result on a rounding boundary, such as an exact one.
// Declined at once, for MPC's exact cases and signed zeros: a base on an axis
// with a real exponent (zero imaginary part) that turns it by a multiple of
// pi/4. Any other result on an axis (a base of modulus 1 on an axis with a
// non-real exponent, a diagonal base with an even integer exponent) has its
// zero part signed as MPC signs it: the imaginary part of a real result of a
// base of modulus 1 is -0 where the signs of the base's imaginary part and of
// u differ, every other zero +0.
bool closed_form_power(mpc_ptr result, mpc_srcptr z, mpc_srcptr w, int& ternary);

// arg z in eighth turns (pi/4) where that is exact, in `eighths`: for a base
// on an axis (one zero part) 0 and +-4 on the real one (the sign of the zero
// part), +-2 on the imaginary one; for a base on a diagonal (|x| = |y|) +-1
// or +-3. False for other bases.
bool argument_eighth_turns(mpc_srcptr z, long& eighths);

// For a base on an axis: whether its non-zero part is +-1.
bool has_unit_modulus_on_an_axis(mpc_srcptr z);

// u e eighth turns as q + f quarter turns, q in 0..3 and f in [-1/2, 1/2],
// both exact: q is returned and f set in `fraction` (precision at least
// u's + 4). |e| is 4 at most.
long reduce_quarter_turns(mpfr_ptr fraction, mpfr_srcptr u, long eighths);

// The signs (-1, 0 or 1) of cos and sin of (q + f) pi/2 for the parts of
// reduce_quarter_turns (f's sign only).
void quarter_turn_signs(long q, int fraction_sign, int& cosine_sign, int& sine_sign);

}  // namespace ostrel
