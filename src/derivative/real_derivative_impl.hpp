// Derivative rules, tables and walk of treecalc.
#pragma once

#include <stdexcept>

#include "../eval_real/treecalc.hpp"

namespace ostrel {

template <class T>
T treecalc<T>::derivative(const std::string&, const variable_values&) const {
    throw std::runtime_error("get_derivative is not available yet");
}

}  // namespace ostrel
