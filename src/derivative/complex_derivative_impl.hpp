// Derivative rules, tables and walk of treecalc_complex.
#pragma once

#include <stdexcept>

#include "../eval_complex/treecalc_complex.hpp"

namespace ostrel {

template <class T>
T treecalc_complex<T>::derivative(const std::string&, const variable_values&) const {
    throw std::runtime_error("get_derivative is not available yet");
}

}  // namespace ostrel
