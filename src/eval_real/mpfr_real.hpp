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

#include "decimal_fields.hpp"

namespace ostrel {

enum class real_function { sin, asin, cos, acos, tan, atan, log, exp, sqrt };

// Replaces the finite, non-zero number behind `x` by f(x) and returns true;
// returns false, with `x` unchanged, where the library's function is to answer.
bool mpfr_evaluate(real_function f, decimal_fields x);

// The same for base^exponent with a positive base and an exponent that is not
// an integer: the result replaces the base.
bool mpfr_power(decimal_fields base, decimal_fields exponent);

}  // namespace ostrel
