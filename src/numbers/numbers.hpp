// The number types of ostrel with the number library's definitions: what
// computes with them includes this; what only names them, number_types.hpp.
#pragma once

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_complex.hpp>
#include <boost/multiprecision/cpp_dec_float.hpp>

#include "number_types.hpp"

namespace ostrel {

// The number library's own pi in the number type T, every held digit its own.
template <class T>
T library_pi() {
    T value;
    value.backend() = boost::multiprecision::default_ops::get_constant_pi<typename T::backend_type>();
    return value;
}

}  // namespace ostrel
