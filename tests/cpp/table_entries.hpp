// The derivative rules that the real and the complex tables both hold, by
// name, written out member by member: what the tables are checked against.
#pragma once

#include <map>
#include <string>

#include "conversions/function_list.hpp"

namespace ostrel_test {

template <class Tree>
std::map<std::string, typename Tree::derivative_rule> shared_left_rules() {
    using T = typename Tree::number_type;
    return {{"+", &Tree::derivative_rule_one},
            {"-", &Tree::derivative_rule_one},
            {"*", &Tree::derivative_rule_multiply_left},
            {"/", &Tree::derivative_rule_divide_left},
            {"^", &Tree::derivative_rule_power_left},
            {"sin", &Tree::derivative_rule_sin},
            {"asin", &Tree::derivative_rule_asin},
            {"cos", &Tree::derivative_rule_cos},
            {"acos", &Tree::derivative_rule_acos},
            {"tan", &Tree::derivative_rule_tan},
            {"atan", &Tree::derivative_rule_atan},
            {"log", &Tree::derivative_rule_log},
            {"sqrt", &Tree::derivative_rule_sqrt},
            {"exp", &ostrel::function_as_rule<T, &Tree::fn_exp>}};
}

template <class Tree>
std::map<std::string, typename Tree::derivative_rule> right_rules() {
    return {{"+", &Tree::derivative_rule_one},
            {"-", &Tree::derivative_rule_minus_one},
            {"*", &Tree::derivative_rule_multiply_right},
            {"/", &Tree::derivative_rule_divide_right},
            {"^", &Tree::derivative_rule_power_right}};
}

}  // namespace ostrel_test
