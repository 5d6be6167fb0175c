// Complex multiplication with each part correctly rounded (to nearest).
//
// The library rounds the four products ac, bd, ad and bc before it takes
// ac - bd and ad + bc, so a part that cancels keeps only the digits that
// survive: (x+i)^2 with x = 1 + 2^-34 keeps 10 of 16. Here each part is one
// rounding of the exact ac - bd or ad + bc, in integers on the parts'
// mantissas: no MPFR state to set up, which costs more than the arithmetic
// at small precisions. An operand with a zero part leaves each part of the
// product one product at most, which the library rounds once: its product is
// correctly rounded there too, and its sums with zeros keep the library's
// signs; its real products of full parts (Karatsuba's method on 32-bit
// limbs) are taken from GMP with the same rounding where the mantissas span
// several limbs (y*i of a value y with every digit in use). So are
// non-finite parts, whose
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

// x u rounded once to nearest (ties to even) into `mantissa`.
fused_rounding rounded_product(mp_limb_t* mantissa, exact_factor x, exact_factor u, fused_sizes sizes,
                               mp_limb_t* scratch);

namespace detail {

template <class Backend>
bool is_regular_part(const Backend& part) {
    using bridge = part_bridge<Backend>;
    return bridge::is_finite(part) && !bridge::is_zero(part);
}

template <class Backend>
exact_factor factor_of(const Backend& part, mp_limb_t (&limb_space)[part_bridge<Backend>::limb_count]) {
    using bridge = part_bridge<Backend>;
    return exact_factor{bridge::mantissa_limbs(part, limb_space),
                        static_cast<std::int64_t>(part.exponent()) - (bridge::bits - 1), part.sign()};
}

// Whether `rounding` lies within the part type's exponent range (or is +0).
template <class Backend>
bool in_part_range(const fused_rounding& rounding) {
    return rounding.zero ||
           (rounding.exponent >= Backend::min_exponent && rounding.exponent <= Backend::max_exponent);
}

// out = x u as the library rounds it: through GMP for regular factors whose
// product stays in range, the library's own product otherwise (a zero with
// its sign).
template <class Backend>
void library_rounded_product(Backend& out, const Backend& x, const Backend& u) {
    using bridge = part_bridge<Backend>;
    constexpr std::size_t limbs = bridge::limb_count;
    if (is_regular_part(x) && is_regular_part(u)) {
        mp_limb_t small[2][limbs];
        mp_limb_t scratch[fused_scratch_limbs(limbs)];
        mp_limb_t mantissa[limbs];
        const fused_rounding rounding = rounded_product(mantissa, factor_of(x, small[0]), factor_of(u, small[1]),
                                                        {limbs, static_cast<std::size_t>(bridge::bits)}, scratch);
        if (in_part_range<Backend>(rounding)) {
            bridge::set_regular(out, mantissa, static_cast<typename Backend::exponent_type>(rounding.exponent),
                                rounding.negative);
            return;
        }
    }
    eval_multiply(out, x, u);
}

// The library's product of operands with finite parts, one of them zero:
// its four rounded products and its sums of them, each product of regular
// parts through GMP.
template <class Complex>
Complex product_with_zero_part(const Complex& a, const Complex& b) {
    using part_backend = typename Complex::value_type::backend_type;
    const part_backend& x = a.backend().real_data();
    const part_backend& y = a.backend().imag_data();
    const part_backend& u = b.backend().real_data();
    const part_backend& v = b.backend().imag_data();
    part_backend first;
    part_backend second;
    Complex result;
    library_rounded_product(first, x, u);
    library_rounded_product(second, y, v);
    eval_subtract(result.backend().real_data(), first, second);
    library_rounded_product(first, x, v);
    library_rounded_product(second, y, u);
    eval_add(result.backend().imag_data(), first, second);
    return result;
}

// From this many limbs on GMP's product of two parts beats the library's.
inline constexpr std::size_t min_limbs_for_gmp_part_product = 3;

}  // namespace detail

template <class Complex>
Complex correctly_rounded_product(const Complex& a, const Complex& b) {
    using part_backend = typename Complex::value_type::backend_type;
    using bridge = part_bridge<part_backend>;
    constexpr std::size_t limbs = bridge::limb_count;
    constexpr fused_sizes sizes{limbs, static_cast<std::size_t>(bridge::bits)};
    const auto regular = [](const part_backend& part) { return detail::is_regular_part(part); };
    const part_backend& x = a.backend().real_data();
    const part_backend& y = a.backend().imag_data();
    const part_backend& u = b.backend().real_data();
    const part_backend& v = b.backend().imag_data();
    if (!regular(x) || !regular(y) || !regular(u) || !regular(v)) {
        const auto finite = [](const part_backend& part) { return bridge::is_finite(part); };
        if (limbs >= detail::min_limbs_for_gmp_part_product && finite(x) && finite(y) && finite(u) && finite(v)) {
            return detail::product_with_zero_part(a, b);
        }
        return a * b;
    }
    mp_limb_t small[4][limbs];
    const exact_factor fx = detail::factor_of(x, small[0]);
    const exact_factor fy = detail::factor_of(y, small[1]);
    const exact_factor fu = detail::factor_of(u, small[2]);
    const exact_factor fv = detail::factor_of(v, small[3]);
    mp_limb_t scratch[fused_scratch_limbs(limbs)];
    mp_limb_t real_mantissa[limbs];
    mp_limb_t imag_mantissa[limbs];
    const fused_rounding real = fused_sum_of_products(real_mantissa, fx, fu, fy, fv, true, sizes, scratch);
    const fused_rounding imag = fused_sum_of_products(imag_mantissa, fx, fv, fy, fu, false, sizes, scratch);
    if (!detail::in_part_range<part_backend>(real) || !detail::in_part_range<part_backend>(imag)) return a * b;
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
