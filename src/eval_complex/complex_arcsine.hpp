// Complex asin and acos for parts of any size and spread.
//
// MPC's asin and acos slow down with the square of the distance between the
// parts' exponents (seconds at 2^2048 apart); they serve the arguments of
// everyday size, and the others take the closed forms of Hull, Fairgrieve and
// Tang (ACM TOMS 23, 1997) in MPFR, with a fixed number of guard bits
// (closed_form_rounding.hpp). For x, y >= 0, with R = |z+1|, S = |z-1|,
// A = (R+S)/2 and B = x/A:
//   Re asin z = asin B, or atan2(x, D) where B is near 1
//   Re acos z = acos B, or atan2(D, x)
//   Im asin z = -Im acos z = log1p(A-1 + sqrt((A-1)(A+1))) for A <= 1.5, acosh A above
// with D = sqrt((A+x)/2 (y^2/(R+x+1) + S+1-x)) for x <= 1 and
// D = y sqrt((A+x)/(R+x+1)/2 + (A+x)/(S+x-1)/2) for x > 1, and A-1 summed
// likewise from y^2/(R+x+1) and y^2/(S+1-x) or S+x-1: sums of positive terms
// only, so that each part keeps its relative accuracy, the tiny ones too.
// Other signs follow from asin(-z) = -asin z, acos(-z) = pi - acos z and
// the conjugates, as in C99 (and MPC), so signed zeros keep MPC's rules.
#pragma once

#include "../conversions/function_kernels.hpp"  // the declarations
