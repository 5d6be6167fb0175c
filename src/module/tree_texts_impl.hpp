/*
 * Definitions of the templates declared in tree_texts.hpp, to be instantiated once per tree type;
 * evaluation and derivative texts both end in the shared formatting of result_text.hpp.
 */
#pragma once

#include <type_traits>

#include "result_text.hpp"
#include "tree_texts.hpp"

namespace ostrel {

template <class Tree, class Values>
std::string evaluation_text(const Tree& tree, const Values& values, std::streamsize digits,
                            int format) {
    // Text values are parsed by the tree's get_from_texts; the float map goes to get_from_float,
    // selected by the Values type at compile time.
    if constexpr (std::is_same_v<Values, value_text_list>) {
        return format_result(tree.get_from_texts(values), digits, format);
    } else {
        return format_result(tree.get_from_float(values), digits, format);
    }
}

template <class Tree>
std::string derivative_result_text(const Tree& tree, const std::string& variable,
                                   const value_text_list& values, std::streamsize digits,
                                   int format) {
    // Unlike evaluation, the derivative reads the texts through read_values before calling the
    // tree.
    return derivative_text(tree.derivative(variable, read_values<Tree>(values)), digits, format);
}

}  // namespace ostrel
