// Complex division with each part correctly rounded (to nearest).
//
// The library divides by Smith's algorithm: several roundings, and the sums
// (a c/d + b) and (b c/d - a) cancel, so a part can lose most of its digits:
// (1+i)/(3-yi) with y = 3-2^-30 keeps 8 of 16. Here each part is
// (ac+bd)/(c^2+d^2) or (bc-ad)/(c^2+d^2) with every numerator and the sum of
// squares rounded once (MPFR's fmma), at a few guard bits
// (closed_form_rounding.hpp). MPC's division is correctly rounded too, but
// takes time that grows with the distance between the parts' exponents
// (9 s at 1e-10000000 apart); it serves where the guard bits do not settle a
// part (a quotient on a rounding midpoint). A divisor with a zero imaginary
// part keeps the library's division, which then divides each part once
// (correctly rounded as well, and faster);
// so do non-finite parts, a zero divisor and a quotient beyond the part type's
// range. Zero parts of the quotient take the library's signs (those of
// (ac+bd)/(c^2+d^2) and (bc-ad)/(c^2+d^2)), so signed zeros stay as they were.
#pragma once

#include <mpc.h>

#include "mpc_evaluation.hpp"

namespace ostrel {

// mpc_div's interface.
int complex_divide(mpc_ptr result, mpc_srcptr a, mpc_srcptr b, mpc_rnd_t rounding);

template <class Complex>
Complex correctly_rounded_quotient(const Complex& a, const Complex& b) {
    using part_backend = typename Complex::value_type::backend_type;
    const auto is_zero = part_bridge<part_backend>::is_zero;
    const part_backend& c = b.backend().real_data();
    const part_backend& d = b.backend().imag_data();
    Complex result;
    if (is_zero(d) || !mpc_evaluation<Complex>::evaluate(complex_divide, a, unbounded_bounds, b, unbounded_bounds,
                                                         result)) {
        return a / b;
    }
    // The signs of x and y in (x+yi)/(c+di).
    const bool x_negative = a.backend().real_data().sign();
    const bool y_negative = a.backend().imag_data().sign();
    part_backend& real = result.backend().real_data();
    part_backend& imag = result.backend().imag_data();
    if (is_zero(real)) real.sign() = (x_negative != c.sign()) && (y_negative != d.sign());
    if (is_zero(imag)) imag.sign() = (y_negative != c.sign()) && (x_negative == d.sign());
    return result;
}

}  // namespace ostrel
