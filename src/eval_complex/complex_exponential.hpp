// The complex exponential as e^x (cos y + i sin y) from MPFR's exp and
// sin_cos at a few guard bits (closed_form_rounding.hpp), for parts however
// far apart; MPC's own exp takes twice as long for the same correctly rounded
// parts, and far longer for parts far apart.
#pragma once

#include <mpc.h>

namespace ostrel {

// mpc_exp's interface; parts of equal precision, rounding to nearest.
int complex_exponential(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding);

}  // namespace ostrel
