#pragma once

#include <type_traits>

#include "result_text.hpp"
#include "tree_texts.hpp"

namespace ostrel {

template <class Tree, class Given>
std::string evaluation_text(const Tree& tree, const std::map<std::string, Given>& values,
                            std::streamsize digits, int format) {
    if constexpr (std::is_same_v<Given, std::string>) {
        return format_result(tree.get(values), digits, format);
    } else {
        return format_result(tree.get_from_float(values), digits, format);
    }
}

template <class Tree>
std::string derivative_result_text(const Tree& tree, const std::string& variable,
                                   const std::map<std::string, std::string>& values,
                                   std::streamsize digits, int format) {
    return derivative_text(tree.derivative(variable, read_values<Tree>(values)), digits, format);
}

}  // namespace ostrel
