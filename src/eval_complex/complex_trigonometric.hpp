// Complex sin, cos and tan from real functions of the two parts (sin x and
// cos x together, sinh y and cosh y from one exponential, or either pair from
// Arb for a part in its window), with guard bits that grow until each part
// rounds surely (closed_form_rounding.hpp):
//   sin(x+iy) = sin x cosh y + i cos x sinh y
//   cos(x+iy) = cos x cosh y - i sin x sinh y
//   tan(x+iy) = (sin x cos x + i sinh y cosh y) / (cos^2 x + sinh^2 y)
// Every step multiplies, divides or adds numbers of one sign, so each part
// keeps its relative accuracy however far apart the parts are, and the tiny
// real part of tan at a large |y| costs nothing extra (MPC's tan works at a
// precision that spans both parts, minutes at |y| = 1e6). Arb's complex
// ball answers first (conversions/complex_ball.hpp); these forms take the
// parts beyond its window and what it leaves undecided. Arguments with a
// zero, infinite or NaN part go to MPC.
#pragma once

#include "../conversions/function_kernels.hpp"  // the declarations
