// Derivative rules, tables and walk of treecalc_complex.
#pragma once

#include <stdexcept>

#include "../eval_complex/treecalc_complex.hpp"
#include "derivative_rules.hpp"
#include "derivative_walk.hpp"

namespace ostrel {

// Defines each shared derivative rule as a member of treecalc_complex, through the macro applied
// to every rule.
OSTREL_SHARED_DERIVATIVE_RULES(OSTREL_DEFINE_SHARED_DERIVATIVE_RULE, treecalc_complex)

// The modulus has no complex derivative.
template <class T>
T treecalc_complex<T>::derivative_rule_abs(T, T) {
    throw std::invalid_argument("Not implemented: abs() derivative");
}

template <class T>
std::map<std::string, typename treecalc_complex<T>::derivative_rule>
treecalc_complex<T>::init_left_derivative_table() {
    auto table = shared_left_derivative_entries<treecalc_complex>();
    // abs is added on top of the shared left entries. emplace keeps an entry already present, so a
    // shared rule named abs would stand instead of this one.
    table.emplace("abs", &derivative_rule_abs);
    return table;
}

template <class T>
std::map<std::string, typename treecalc_complex<T>::derivative_rule>
treecalc_complex<T>::init_right_derivative_table() {
    // The right table takes the entries unchanged, with no rule added.
    return right_derivative_entries<treecalc_complex>();
}

// Built once for each instantiated T, as the initializer of a static member.
template <class T>
const std::map<std::string, typename treecalc_complex<T>::derivative_rule>
    treecalc_complex<T>::left_derivative_table = treecalc_complex<T>::init_left_derivative_table();

template <class T>
const std::map<std::string, typename treecalc_complex<T>::derivative_rule>
    treecalc_complex<T>::right_derivative_table =
        treecalc_complex<T>::init_right_derivative_table();

template <class T>
T treecalc_complex<T>::derivative(const std::string& variable,
                                  const variable_values& values) const {
    // The tree is only read here, and the derivative comes back as a value of T.
    return differentiate_tree(*this, variable, values);
}

}  // namespace ostrel
