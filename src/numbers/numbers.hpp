// The number types of ostrel with the number library's definitions: what
// computes with them includes this; what only names them, number_types.hpp.
#pragma once

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/multiprecision/cpp_complex.hpp>
#include <boost/multiprecision/cpp_dec_float.hpp>

#include "number_types.hpp"
