// Complex atan from a closed form in MPFR, for parts of any size and spread:
//   Re atan z = atan2(2x, 1 - x^2 - y^2) / 2
//   Im atan z = log1p(4|y| / ((1 - |y|)^2 + x^2)) / 4, with the sign of y.
// The denominator 1 - x^2 - y^2 cancels near |z| = 1, where the larger part
// lies in [1/2, 2]: it is taken as (1 - p)(1 + p) - q^2 for that part p, with
// factors exact at the working precision and one rounding (MPFR's fmms). The
// logarithm's argument is a positive quotient of positive sums. MPC's atan
// works at a precision that spans both parts: a minute at 8192 digits and
// parts 2^129600 apart.
#pragma once

#include "../conversions/function_kernels.hpp"  // the declaration
