// The sizes of complex arguments that the complex functions take.
#pragma once

#include <limits>
#include <string>

namespace ostrel {

// MPC's time grows with the exponents of the parts: a part far smaller than
// the other makes MPC work at a precision that spans both, and a large part
// costs atan and "^" many rounds. The bounds, measured function by
// function, keep one call to about a second at most, at every precision.
// Reducing a trigonometric argument takes pi to as many bits as the
// argument's exponent: about 0.8 s at 2^22 bits and 8192 digits with Arb's pi
// (pi_reduction.hpp), 1.4 s at 2^23. Values of everyday size
// never come near the bounds; finite arguments beyond them are refused.
struct mpc_bounds {
    long largest_exponent;  // of a part, in bits
    long widest_spread;     // between the exponents of the two parts
    long reduced_exponent;  // of the part that the function reduces by pi
    bool reduces_imaginary; // that part: the real one, or the imaginary one
};

inline constexpr long unbounded = std::numeric_limits<long>::max();
inline constexpr long max_reduced_exponent = 1L << 22;

// sin, cos and tan (closed forms from MPFR, complex_trigonometric.hpp), exp
// (complex_exponential.hpp), asin and acos (complex_arcsine.hpp), MPC's log
// and sqrt, and division (complex_division.hpp): any size and spread.
inline constexpr mpc_bounds circular_bounds{unbounded, unbounded, max_reduced_exponent, false};
inline constexpr mpc_bounds exponential_bounds{unbounded, unbounded, max_reduced_exponent, true};
inline constexpr mpc_bounds unbounded_bounds{unbounded, unbounded, unbounded, false};
inline constexpr mpc_bounds arctangent_bounds{1L << 14, 1L << 17, unbounded, false};
// The base and the exponent of "^": the exponent multiplies the argument that
// the exponential function reduces, and an overflow costs MPC many rounds.
inline constexpr mpc_bounds power_base_bounds{1L << 16, 1L << 16, unbounded, false};
inline constexpr mpc_bounds power_exponent_bounds{1L << 10, 1L << 16, unbounded, false};

// The ValueError text for an argument of `function` beyond `bounds`.
std::string beyond_bounds_message(const char* function, const mpc_bounds& bounds);

}  // namespace ostrel
