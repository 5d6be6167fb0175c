// Complex multiplication with each part correctly rounded (to nearest).
//
// The library rounds the four products ac, bd, ad and bc before it takes
// ac - bd and ad + bc, so a part that cancels keeps only the digits that
// survive: (x+i)^2 with x = 1 + 2^-34 keeps 10 of 16. Here each part is one
// rounding of the exact ac - bd or ad + bc, in integers on the parts'
// mantissas: no MPFR state to set up, which costs more than the arithmetic
// at small precisions. An operand with a zero part leaves each part of the
// product one product at most, which the library rounds once: its product is
// correctly rounded there too, and faster; so are non-finite parts, whose
// rules stay the library's, and products beyond the part type's range (the
// library's infinities and NaN). A part that cancels exactly is +0, as the
// library's difference of two equal products is.
#pragma once

#include <cstddef>
#include <cstdint>

#include <gmp.h>

#include "../conversions/mpc_bridge.hpp"

namespace ostrel {

// A finite non-zero factor: a mantissa of `limbs` limbs whose top bit is bit
// `bits - 1` (fused_sizes), worth mantissa * 2^scale.
struct exact_factor {
    const mp_limb_t* mantissa;
    std::int64_t scale;
    bool negative;
};

struct fused_sizes {
    std::size_t limbs;
    std::size_t bits;
};

// A sum of products rounded to `bits` bits: mantissa * 2^(exponent - bits + 1)
// with bit `bits - 1` of the mantissa set, or +0.
struct fused_rounding {
    std::int64_t exponent;
    bool negative;
    bool zero;
};

// The working memory that fused_sum_of_products needs, in limbs.
constexpr std::size_t fused_scratch_limbs(std::size_t limbs) { return 8 * limbs + 2; }

// x u + y v, or x u - y v with `difference`, rounded once to nearest (ties to
// even) into `mantissa` (`sizes.limbs` limbs).
fused_rounding fused_sum_of_products(mp_limb_t* mantissa, exact_factor x, exact_factor u, exact_factor y,
                                     exact_factor v, bool difference, fused_sizes sizes, mp_limb_t* scratch);

template <class Complex>
Complex correctly_rounded_product(const Complex& a, const Complex& b) {
    using part_backend = typename Complex::value_type::backend_type;
    using bridge = part_bridge<part_backend>;
    constexpr std::size_t limbs = bridge::limb_count;
    constexpr fused_sizes sizes{limbs, static_cast<std::size_t>(bridge::bits)};
    const auto regular = [](const part_backend& part) {
        return bridge::is_finite(part) && !bridge::is_zero(part);
    };
    const part_backend& x = a.backend().real_data();
    const part_backend& y = a.backend().imag_data();
    const part_backend& u = b.backend().real_data();
    const part_backend& v = b.backend().imag_data();
    if (!regular(x) || !regular(y) || !regular(u) || !regular(v)) return a * b;
    mp_limb_t small[4][limbs];
    const auto factor = [](const part_backend& part, mp_limb_t (&limb_space)[limbs]) {
        return exact_factor{bridge::mantissa_limbs(part, limb_space),
                            static_cast<std::int64_t>(part.exponent()) - (bridge::bits - 1), part.sign()};
    };
    const exact_factor fx = factor(x, small[0]);
    const exact_factor fy = factor(y, small[1]);
    const exact_factor fu = factor(u, small[2]);
    const exact_factor fv = factor(v, small[3]);
    mp_limb_t scratch[fused_scratch_limbs(limbs)];
    mp_limb_t real_mantissa[limbs];
    mp_limb_t imag_mantissa[limbs];
    const fused_rounding real = fused_sum_of_products(real_mantissa, fx, fu, fy, fv, true, sizes, scratch);
    const fused_rounding imag = fused_sum_of_products(imag_mantissa, fx, fv, fy, fu, false, sizes, scratch);
    const auto in_range = [](const fused_rounding& part) {
        return part.zero || (part.exponent >= part_backend::min_exponent && part.exponent <= part_backend::max_exponent);
    };
    if (!in_range(real) || !in_range(imag)) return a * b;
    Complex result;  // parts +0
    using exponent_type = typename part_backend::exponent_type;
    if (!real.zero) {
        bridge::set_regular(result.backend().real_data(), real_mantissa, static_cast<exponent_type>(real.exponent),
                            real.negative);
    }
    if (!imag.zero) {
        bridge::set_regular(result.backend().imag_data(), imag_mantissa, static_cast<exponent_type>(imag.exponent),
                            imag.negative);
    }
    return result;
}

}  // namespace ostrel
