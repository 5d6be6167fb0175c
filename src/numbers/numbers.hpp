// The number types of ostrel with the number library's definitions: what
// computes with them includes this; what only names them, number_types.hpp.
#pragma once

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_complex.hpp>
#include <boost/multiprecision/cpp_dec_float.hpp>
#include <type_traits>

#include "number_types.hpp"

namespace ostrel {

// The number library's own pi in the number type T, every held digit its own.
template <class T>
T library_pi() {
    T value;
    value.backend() = boost::multiprecision::default_ops::get_constant_pi<typename T::backend_type>();
    return value;
}

// Whether a number (each part of a complex one) is finite, read in place.
template <unsigned P>
bool is_finite_number(const mp_real_<P>& number) {
    return number.backend().isfinite();
}
template <unsigned P>
bool is_finite_number(const mp_complex_<P>& number) {
    using part = std::decay_t<decltype(number.backend().real_data())>;
    const auto finite = [](const part& p) {
        return p.exponent() != part::exponent_infinity && p.exponent() != part::exponent_nan;
    };
    return finite(number.backend().real_data()) && finite(number.backend().imag_data());
}

}  // namespace ostrel
