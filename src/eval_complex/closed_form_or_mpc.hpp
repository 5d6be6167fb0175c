// A complex function from its closed form where one serves and rounds, and
// from MPC's own function otherwise.
#pragma once

#include <mpc.h>

#include "closed_form_rounding.hpp"

namespace ostrel {

namespace closed_form {

// `parts(real, imag, work)` as for round_parts; `mpc_function` is MPC's
// function of the same value, with its rules for zeros, infinities and NaN.
template <class Parts>
int rounded_or_mpc(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding, mpfr_prec_t lost_bits,
                   Parts&& parts, int (*mpc_function)(mpc_ptr, mpc_srcptr, mpc_rnd_t)) {
    int ternary = 0;
    if (applies(result, z, rounding) && round_parts(result, lost_bits, parts, ternary)) return ternary;
    return mpc_function(result, z, rounding);
}

}  // namespace closed_form

}  // namespace ostrel
