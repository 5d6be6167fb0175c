// A product f * g in which one factor is exactly 1 or -1, with the digits,
// signs and special values of the number library's own product, but without
// its multiplication of every limb: the derivative walk meets such factors at
// every sum, difference and variable.
//
// Multiplying a finite, non-zero number by +-1 is exact, so the library
// returns that number with the sign of the product. Everything else (a zero,
// an infinity, a NaN, an exponent at the end of the range) goes to the
// library, whose special cases are cheap there.
#pragma once

#include <type_traits>
#include <utility>

#include <boost/multiprecision/complex_adaptor.hpp>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_dec_float.hpp>

#include "../numbers/numbers.hpp"

namespace ostrel {

namespace detail {

template <class Decimal>
bool exactly_scaled_by_unit(const Decimal& number) {
    using backend = typename Decimal::backend_type;
    // The library's product tests the sum of the exponents against both ends
    // of the range; a unit adds nothing to it, and a limb of margin keeps
    // the test from ever firing here.
    constexpr auto margin = backend::cpp_dec_float_max_exp10 - 16;
    const backend& fields = number.backend();
    return fields.isfinite() && !fields.iszero() && fields.order() < margin && fields.order() > -margin;
}

template <class Part>
bool finite_non_zero(const Part& part) {
    return part.exponent() <= Part::max_exponent;  // the special values lie above
}

// res = x * y for two parts, where `x_unit` (`y_unit`) says that x (y) is
// exactly +-1.
template <class Part>
void part_product(Part& res, const Part& x, bool x_unit, const Part& y, bool y_unit) {
    if (x_unit && finite_non_zero(y)) {
        res = y;
        res.sign() = y.sign() != x.sign();
    } else if (y_unit && finite_non_zero(x)) {
        res = x;
        res.sign() = x.sign() != y.sign();
    } else {
        eval_multiply(res, x, y);
    }
}

}  // namespace detail

// f * g of the real type, where f (if `f_unit`) or else g is exactly +-1.
template <unsigned P>
mp_real_<P> product_by_unit(const mp_real_<P>& f, bool f_unit, const mp_real_<P>& g) {
    const mp_real_<P>& unit = f_unit ? f : g;
    const mp_real_<P>& other = f_unit ? g : f;
    if (!detail::exactly_scaled_by_unit(other)) return f * g;
    mp_real_<P> product = other;
    if (unit.backend().isneg()) product.backend().negate();
    return product;
}

// f * g of the complex type, where the real part of f (if `f_unit`) or else
// of g is exactly +-1 and its imaginary part is a zero. The library's steps
// (re = f.re*g.re - f.im*g.im, im = f.re*g.im + f.im*g.re), each part product
// by the unit's real part taken as above and every other step the library's.
template <unsigned P>
mp_complex_<P> product_by_unit(const mp_complex_<P>& f, bool f_unit, const mp_complex_<P>& g) {
    using part = std::decay_t<decltype(f.backend().real_data())>;
    const bool g_unit = !f_unit;
    const part& f_re = f.backend().real_data();
    const part& f_im = f.backend().imag_data();
    const part& g_re = g.backend().real_data();
    const part& g_im = g.backend().imag_data();
    // Each part is formed in place in the product, two scratch parts beside.
    mp_complex_<P> product;
    part& real = product.backend().real_data();
    part& imaginary = product.backend().imag_data();
    part first;
    part second;
    detail::part_product(first, f_re, f_unit, g_re, g_unit);
    detail::part_product(second, f_im, false, g_im, false);
    eval_subtract(real, first, second);
    detail::part_product(imaginary, f_re, f_unit, g_im, false);
    detail::part_product(second, f_im, false, g_re, g_unit);
    eval_add(imaginary, second);
    return product;
}

// Whether 1 * other (either side) is `other` itself, bit for bit: a finite,
// non-zero number well inside the range.
template <unsigned P>
bool product_by_one_is_itself(const mp_real_<P>& other) {
    return detail::exactly_scaled_by_unit(other);
}

// The same for the complex type: the real part finite and not zero, and the
// imaginary part finite and not zero, or a zero whose sign survives the sum
// of the two zero part products (+0, or -0 beside a negative real part).
template <unsigned P>
bool product_by_one_is_itself(const mp_complex_<P>& other) {
    using part = std::decay_t<decltype(other.backend().real_data())>;
    const part& re = other.backend().real_data();
    const part& im = other.backend().imag_data();
    if (!detail::finite_non_zero(re)) return false;
    if (detail::finite_non_zero(im)) return true;
    return im.exponent() == part::exponent_zero && (!im.sign() || re.sign());
}

// f * 0 of the real type without the multiplication, or null where the
// product must decide: the library's product of a finite number and a zero
// is its unsigned zero, whatever the digits.
template <unsigned P>
const mp_real_<P>* known_product_by_zero(const mp_real_<P>& other) {
    static const mp_real_<P> zero = mp_real_<P>(1) * mp_real_<P>(0);
    return other.backend().isfinite() ? &zero : nullptr;
}

// A complex zero product has parts whose signs follow both factors: the
// product decides.
template <unsigned P>
const mp_complex_<P>* known_product_by_zero(const mp_complex_<P>&) {
    return nullptr;
}

}  // namespace ostrel
