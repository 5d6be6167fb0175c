// log|z| for a complex number of two non-zero finite parts, with its own
// relative accuracy also where |z| is near 1 and the logarithm cancels.
#pragma once

#include <mpc.h>

namespace ostrel {

// Scratch of log_modulus, at the precision of its result.
struct log_modulus_terms {
    mpfr_ptr larger, smaller, minus, plus;  // |parts| of z, and p - 1, p + 1
};

// `out` = log|z| within 2^(2 - work) relatively, work = out's precision,
// which must exceed z's parts' by two bits at least: log1p of
// (p-1)(p+1) + q^2 with exact factors, where the larger part p may make |z|
// near 1 (condition number below 2.2 for p >= 1/2), and log(p^2 + q^2)
// elsewhere, where |z|^2 is below 1/2 or above 4 (condition number below
// 1.5). One rounding by MPFR's fmma before the logarithm.
void log_modulus(mpfr_ptr out, mpc_srcptr z, const log_modulus_terms& t);

}  // namespace ostrel
