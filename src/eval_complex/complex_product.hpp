// Complex multiplication with each part correctly rounded (to nearest).
//
// The library rounds the four products ac, bd, ad and bc before it takes
// ac - bd and ad + bc, so a part that cancels keeps only the digits that
// survive: (x+i)^2 with x = 1 + 2^-34 keeps 10 of 16. Here each part is one
// rounding of the exact ac - bd or ad + bc (MPFR's fmms and fmma). An operand
// with a zero part leaves each part of the product one product at most, which
// the library rounds once: its product is correctly rounded there too, and
// faster; so are non-finite parts, whose rules stay the library's, and
// products beyond the part type's range (the library's infinities and NaN).
// A part that cancels exactly is +0, as the library's difference of two equal
// products is.
#pragma once

#include <mpc.h>

#include "../conversions/mp_scratch.hpp"
#include "../conversions/mpc_bridge.hpp"
#include "../conversions/mpfr_session.hpp"

namespace ostrel {

// result = a b, each part rounded once to nearest at result's precision;
// a and b must have regular parts.
void fused_complex_product(mpc_ptr result, mpc_srcptr a, mpc_srcptr b);

template <class Complex>
Complex correctly_rounded_product(const Complex& a, const Complex& b) {
    using part_backend = typename Complex::value_type::backend_type;
    using bridge = part_bridge<part_backend>;
    const auto regular = [](const part_backend& part) {
        return bridge::is_finite(part) && !bridge::is_zero(part);
    };
    const part_backend& x = a.backend().real_data();
    const part_backend& y = a.backend().imag_data();
    const part_backend& u = b.backend().real_data();
    const part_backend& v = b.backend().imag_data();
    if (!regular(x) || !regular(y) || !regular(u) || !regular(v)) return a * b;
    mpfr_session session;
    mp_scratch::complex_state& scratch = shared_scratch().complex;
    mpc_ptr first = scratch.variables.sized(0, bridge::bits);
    mpc_ptr second = scratch.variables.sized(1, bridge::bits);
    mpc_ptr value = scratch.variables.sized(2, bridge::bits);
    bridge::to_mpfr(mpc_realref(first), x);
    bridge::to_mpfr(mpc_imagref(first), y);
    bridge::to_mpfr(mpc_realref(second), u);
    bridge::to_mpfr(mpc_imagref(second), v);
    fused_complex_product(value, first, second);
    if (!bridge::holds(mpc_realref(value)) || !bridge::holds(mpc_imagref(value))) return a * b;
    Complex result;
    bridge::from_mpfr(result.backend().real_data(), mpc_realref(value), scratch.integer[0]);
    bridge::from_mpfr(result.backend().imag_data(), mpc_imagref(value), scratch.integer[0]);
    return result;
}

}  // namespace ostrel
