// What an evaluator (treecalc, treecalc_complex) writes of each elementary
// function: its entry fn_<name> and the rule of its derivative, one line per
// function in the order of elementary_function. With the function's row
// (function_rows.hpp), which holds its name and its kernels, this list makes
// the entries of both evaluators' function_table and left_derivative_table;
// each evaluator adds beside them the functions of its own (sign, abs).
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <utility>

#include "function_rows.hpp"

namespace ostrel {

// A one-operand function entry where a two-operand rule is expected.
template <class T, T (*Function)(T)>
T function_as_rule(T a, T) {
    return Function(std::move(a));
}

// A line is written whole: there is no default line, and a null entry does
// not compile (a comparison with null would not be a constant expression
// where UBSan checks for null pointers).
template <class Node>
struct function_members {
    using entry_type = typename Node::function_entry;
    using rule_type = typename Node::derivative_rule;

    constexpr function_members(elementary_function of, entry_type its_entry, rule_type its_derivative)
        : function(of), entry(its_entry), derivative(its_derivative) {}
    function_members(elementary_function, std::nullptr_t, rule_type) = delete;
    function_members(elementary_function, entry_type, std::nullptr_t) = delete;

    elementary_function function;
    entry_type entry;
    rule_type derivative;  // by the only operand
};

template <class Node>
constexpr std::array<function_members<Node>, elementary_function_count> function_list() {
    using f = elementary_function;
    using T = typename Node::number_type;
    return {{
        {f::sin, &Node::fn_sin, &Node::derivative_rule_sin},
        {f::asin, &Node::fn_asin, &Node::derivative_rule_asin},
        {f::cos, &Node::fn_cos, &Node::derivative_rule_cos},
        {f::acos, &Node::fn_acos, &Node::derivative_rule_acos},
        {f::tan, &Node::fn_tan, &Node::derivative_rule_tan},
        {f::atan, &Node::fn_atan, &Node::derivative_rule_atan},
        {f::log, &Node::fn_log, &Node::derivative_rule_log},
        {f::exp, &Node::fn_exp, &function_as_rule<T, &Node::fn_exp>},  // exp is its own derivative
        {f::sqrt, &Node::fn_sqrt, &Node::derivative_rule_sqrt},
    }};
}

// A line for every row, in the rows' order. The list has the rows' length,
// and a line has no default: a line without its row, and a row without its
// line, do not compile.
template <class Node>
constexpr bool in_rows_order() {
    const auto list = function_list<Node>();
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (static_cast<std::size_t>(list[k].function) != k) return false;
    }
    return true;
}

// One member of every line, by the function's name: the table entries of the
// elementary functions.
template <class Node, class Member>
std::map<std::string, Member> function_list_entries(Member function_members<Node>::*member) {
    static_assert(in_rows_order<Node>(), "a line for every function row, in the rows' order");
    std::map<std::string, Member> entries;
    for (const function_members<Node>& line : function_list<Node>()) {
        entries.emplace(row_of(line.function).name, line.*member);
    }
    return entries;
}

}  // namespace ostrel
