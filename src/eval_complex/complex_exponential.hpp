// The complex exponential as e^x (cos y + i sin y) from MPFR's exp and
// sin_cos at a few guard bits (closed_form_rounding.hpp), for parts however
// far apart; MPC's own exp takes twice as long for the same correctly rounded
// parts, and far longer for parts far apart.
#pragma once

#include "../conversions/function_kernels.hpp"  // the declarations
