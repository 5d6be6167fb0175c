// The real elementary functions, computed by MPFR for the decimal type.
//
// An argument goes to MPFR exactly where it can, else rounded with enough
// bits for what the function amplifies; the result is correctly rounded to
// nearest on the decimal grid: MPFR's result and a bound on its error
// (its own rounding and the argument's, amplified) are rounded into decimal
// only when every value within the bound rounds the same way, else the
// precision is raised (a Ziv loop). A result exactly halfway on the grid,
// which only a power can give, is found by integer arithmetic and rounded to
// even. A result rounded above the decimal type's largest finite number is an
// infinity, one rounded below its smallest is 0. Where the argument is not an
// ordinary finite number (NaN, infinity, zero) these functions decline, and
// the caller takes the number library's own function, whose special values
// the program keeps.
#pragma once

#include "../conversions/decimal_fields.hpp"
#include "../conversions/function_rows.hpp"

namespace ostrel {

// How a result came out: written into the argument (the base), beyond one
// end of the decimal range (the argument then unchanged), or left to the
// library.
enum class mpfr_result { written, overflow, negative_overflow, underflow, declined };

// Replaces the finite, non-zero number behind `x` by f(x) (written), or tells
// where f(x) lies beyond the range; declined, with `x` unchanged, where the
// library's function is to answer. Throws std::invalid_argument for the
// arguments beyond the function's refused_order (function_rows.hpp).
mpfr_result mpfr_evaluate(elementary_function f, decimal_fields x);

// mpfr_evaluate by the given row: with its arb_entry cleared, MPFR alone.
mpfr_result mpfr_evaluate(const function_row& row, decimal_fields x);

// Whether a power tries Arb's ball first where it is the faster, or takes
// MPFR alone.
enum class arb_use { where_faster, never };

// base^exponent for a positive base and a finite exponent, or for a negative
// base and an integer exponent (negative where the exponent is odd).
mpfr_result mpfr_power(decimal_fields base, decimal_fields exponent, arb_use use = arb_use::where_faster);

}  // namespace ostrel
