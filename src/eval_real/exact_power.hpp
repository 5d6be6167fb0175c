// Whether a real power with a non-integer exponent is exactly halfway between
// two neighbours on the decimal grid: the one kind of function result that
// can be (a square root cannot: the square of a midpoint has more digits
// than any decimal number holds). No error bound separates such a result
// from the midpoint, so exact integer arithmetic decides it.
#pragma once

#include <gmp.h>

#include "../conversions/mp_variables.hpp"

namespace ostrel {

// A positive decimal n * 10^e.
struct decimal_value {
    mpz_srcptr integer;
    long long exponent;
};

// Whether base^exponent, for a positive base and an exponent that is not an
// integer, equals (twice / 2) * 10^scale exactly; twice is odd. Works in the
// six integers of `work`.
bool is_exact_power(decimal_value base, decimal_value exponent, mpz_srcptr twice, long long scale,
                    mpz_variables<6>& work);

}  // namespace ostrel
