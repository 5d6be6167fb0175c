// The real elementary functions, computed by MPFR for the decimal type.
//
// An argument goes to MPFR through its exact digit string; MPFR works with
// enough bits that the result is right to every digit that the decimal type
// holds, also where the function amplifies the rounding of the argument into
// binary, and the result is rounded once into the decimal type. Where the
// argument or the result is not an ordinary finite number (NaN, infinity,
// zero, a result outside the decimal type's exponent range) these functions
// decline, and the caller takes the number library's own function, whose
// special values the program keeps.
#pragma once

#include "../conversions/decimal_fields.hpp"
#include "../conversions/function_rows.hpp"

namespace ostrel {

// Replaces the finite, non-zero number behind `x` by f(x) and returns true;
// returns false, with `x` unchanged, where the library's function is to answer.
// Throws std::invalid_argument for the arguments beyond the function's
// refused_order (function_rows.hpp).
bool mpfr_evaluate(elementary_function f, decimal_fields x);

// How base^exponent came out: written into the base, beyond one end of the
// decimal range (the base then unchanged), or left to the library.
enum class power_result { written, overflow, negative_overflow, underflow, declined };

// base^exponent for a positive base and a finite exponent, or for a negative
// base and an integer exponent (negative where the exponent is odd).
power_result mpfr_power(decimal_fields base, decimal_fields exponent);

}  // namespace ostrel
