// z^n for an integer n, exactly by binary powering where the exact power is
// short enough (z = 2^e (X + iY) with integers X, Y below 2^T: the parts of
// (X + iY)^k hold at most k (T + 1) bits), then rounded once: a result that
// the parts hold, such as (2+3i)^2 = -5+12i, stays exact, and parts far apart
// cost a few products at a precision that spans them, not MPC's rounds. A
// negative n divides the exact conjugate by the exact squared modulus, each
// part with MPFR's one correctly rounded division.
#pragma once

#include <mpc.h>

namespace ostrel {

// The longest exact power: squares of this many bits take well under a millisecond.
inline constexpr mpfr_prec_t max_exact_power_bits = mpfr_prec_t{1} << 18;

// True when `result` (parts of equal precision) holds z^n with both parts
// rounded to nearest and their ternary values in `ternary`; false where the
// exact power would take more than `max_bits` bits. z has finite parts.
bool exact_integer_power(mpc_ptr result, mpc_srcptr z, long n, mpfr_prec_t max_bits, int& ternary);

// (iy)^u = i^u y^u for a base on the imaginary axis and a non-zero integer u:
// the part that y^u sets by MPFR's correctly rounded power, the other one
// zero and signed as MPC signs it, by u mod 4 and the signs of y and of the
// base's zero real part (e): with m = |u| mod 4, a zero real part is -0 where
// m = 3 and e = +0 or m = 1 and e = -0, a zero imaginary part where m = 0 and
// the signs agree or m = 2 and they differ. MPC's own pow takes 20 ms for
// (iy)^2 at 8192 digits. Returns the ternary values.
int imaginary_integer_power(mpc_ptr result, mpc_srcptr z, mpfr_srcptr u);

}  // namespace ostrel
