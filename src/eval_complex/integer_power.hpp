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

// True when `result` (parts of equal precision) holds z^n with both parts
// rounded to nearest and their ternary values in `ternary`; false where the
// exact power would be too long. z has finite parts.
bool exact_integer_power(mpc_ptr result, mpc_srcptr z, long n, int& ternary);

}  // namespace ostrel
