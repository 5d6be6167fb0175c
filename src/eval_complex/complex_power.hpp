// a^b for an exponent b = n/2 with a small odd n and a zero imaginary part,
// as sqrt(a)^n from MPC's square root and integer power at guard bits,
// rounded once where MPFR can tell that the rounding is right, and from MPC's
// pow otherwise: that one takes exp(b log a), several times longer.
#pragma once

#include <mpc.h>

namespace ostrel {

// mpc_pow's interface; parts of equal precision, rounding to nearest.
int complex_power(mpc_ptr result, mpc_srcptr a, mpc_srcptr b, mpc_rnd_t rounding);

// a^b for a positive real a and a real b (zero imaginary parts), by MPFR's
// real power with the imaginary part +0: correctly rounded, and fast at any
// size of the parts, where MPC's pow slows down with the base's exponent.
// Other arguments go to MPC's pow.
int positive_real_power(mpc_ptr result, mpc_srcptr a, mpc_srcptr b, mpc_rnd_t rounding);

// Whether positive_real_power takes its real way.
bool is_positive_real_power(mpc_srcptr a, mpc_srcptr b);

}  // namespace ostrel
