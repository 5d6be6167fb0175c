// The complex logarithm as log|z| + i atan2(y, x) from MPFR: log|z| from
// log1p((p-1)(p+1) + q^2)/2 near the unit circle (log_modulus.hpp), at a few
// guard bits and more until it rounds surely (Ziv's strategy), and the
// argument from MPFR's correctly rounded atan2. MPC's own log loses log|z| to
// cancellation near the circle: it raises its precision round after round
// (79 s at 8192 digits where |z| - 1 is about 2^-2b) and may round the real
// part to the farther neighbour.
#pragma once

#include "../conversions/function_kernels.hpp"  // the declarations
