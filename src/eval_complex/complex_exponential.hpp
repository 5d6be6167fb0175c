// The complex exponential as e^x (cos y + i sin y) from MPFR's exp and
// sin_cos at a few guard bits, rounded once when MPFR can tell that the
// rounding is right, and from MPC's exp otherwise: MPC's own takes twice as
// long for the same correctly rounded parts.
#pragma once

#include <mpc.h>

namespace ostrel {

// mpc_exp's interface; parts of equal precision, rounding to nearest.
int complex_exponential(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding);

}  // namespace ostrel
