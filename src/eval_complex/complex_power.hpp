// a^b, each part correctly rounded. For a base of two non-zero parts: an
// integer exponent exactly by binary powering (integer_power.hpp) where that
// is short, else by Arb's ball where it rounds surely (complex_ball.hpp),
// else exactly where that is not too long; an exponent n/2 as sqrt(a)^n from
// MPC at guard bits where that rounds surely; otherwise the closed form
// exp(b log a) with the modulus and the phase apart (power_closed_form.hpp).
// For a base on an axis: a pure imaginary one to an integer power by MPFR's
// power, others by the closed form, which reduces the phase by the base's
// exact turns. MPC's pow is left the results on a rounding boundary that
// these cannot decide and the exact cases that the closed form declines: its
// time grows to a minute for parts far apart, and with the size of a tiny
// exponent.
#pragma once

#include <mpc.h>

namespace ostrel {

// mpc_pow's interface; parts of equal precision, rounding to nearest.
int complex_power(mpc_ptr result, mpc_srcptr a, mpc_srcptr b, mpc_rnd_t rounding);

// a^b where the modulus lies beyond MPFR's exponent range (MPC's pow gives
// wrong signs there): infinite parts, or zero ones for a vanishing modulus,
// with the signs of cos and sin of the phase, and a zero part where the phase
// makes it zero; NaN parts where it cannot tell.
int complex_power_beyond_range(mpc_ptr result, mpc_srcptr a, mpc_srcptr b, mpc_rnd_t rounding);

// a^b for a positive real a and a real b (zero imaginary parts), by MPFR's
// real power with the imaginary part +0: correctly rounded, and fast at any
// size of the parts, where MPC's pow slows down with the base's exponent.
// Other arguments go to MPC's pow.
int positive_real_power(mpc_ptr result, mpc_srcptr a, mpc_srcptr b, mpc_rnd_t rounding);

// Whether positive_real_power takes its real way.
bool is_positive_real_power(mpc_srcptr a, mpc_srcptr b);

}  // namespace ostrel
