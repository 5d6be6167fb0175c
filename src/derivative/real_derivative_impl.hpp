// Derivative rules, tables and walk of treecalc.
#pragma once

#include "../eval_real/treecalc.hpp"
#include "derivative_rules.hpp"
#include "derivative_walk.hpp"

namespace ostrel {

// Defines each shared rule as a treecalc member that forwards to derivative_rules over treecalc,
// so that the tables can hold plain member pointers.
OSTREL_SHARED_DERIVATIVE_RULES(OSTREL_DEFINE_SHARED_DERIVATIVE_RULE, treecalc)

// sign is constant on each side of zero.
template <class T>
T treecalc<T>::derivative_rule_zero(T, T) {
    return zero_constant;
}

template <class T>
std::map<std::string, typename treecalc<T>::derivative_rule>
treecalc<T>::init_left_derivative_table() {
    // The shared operator and elementary-function entries, then the real kind's own; emplace keeps
    // any entry already named "sign" or "abs".
    auto table = shared_left_derivative_entries<treecalc>();
    table.emplace("sign", &derivative_rule_zero);
    // The derivative of abs is the sign of its operand.
    table.emplace("abs", &function_as_rule<T, &fn_sign>);
    return table;
}

template <class T>
std::map<std::string, typename treecalc<T>::derivative_rule>
treecalc<T>::init_right_derivative_table() {
    return right_derivative_entries<treecalc>();
}

// Each table is built once per T, and rule_memo searches it by token.
template <class T>
const std::map<std::string, typename treecalc<T>::derivative_rule>
    treecalc<T>::left_derivative_table = treecalc<T>::init_left_derivative_table();

template <class T>
const std::map<std::string, typename treecalc<T>::derivative_rule>
    treecalc<T>::right_derivative_table = treecalc<T>::init_right_derivative_table();

template <class T>
T treecalc<T>::derivative(const std::string& variable, const variable_values& values) const {
    // Only the root's operands are evaluated; a number or variable root gives 0 or 1 at once.
    return differentiate_tree(*this, variable, values);
}

}  // namespace ostrel
