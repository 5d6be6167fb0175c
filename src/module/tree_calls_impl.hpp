// The definitions of tree_calls.hpp, read only by the precision units.
#pragma once

#include <type_traits>

#include "result_text.hpp"
#include "tree_calls.hpp"

namespace ostrel {

template <class Tree>
std::shared_ptr<Tree> parsed_root(char imaginary_unit, const std::string& text) {
    // Complex trees take the imaginary unit in their constructor; a tree with no (char, text)
    // constructor is built from the text alone, chosen at compile time.
    if constexpr (std::is_constructible_v<Tree, char, const std::string&>) {
        return std::make_shared<Tree>(imaginary_unit, text);
    } else {
        return std::make_shared<Tree>(text);
    }
}

// Copies through Tree's copy constructor into a new shared owner, independent of the one that
// holds root.
template <class Tree>
std::shared_ptr<Tree> copied_root(const Tree& root) {
    return std::make_shared<Tree>(root);
}

template <class Tree>
void add_variables(const Tree& root, std::unordered_set<std::string>& names) {
    root.variables(names);
}

// One body serves both calls: Values decides at compile time which of the tree's readers parses
// the values.
template <class Tree, class Values>
std::string evaluation_text(const Tree& tree, const Values& values, std::streamsize digits,
                            int format) {
    // Texts go to get_from_texts; any other Values is handed to get_from_float as the float map.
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
    // The values are read into the tree's own number type first; derivative_text then writes a
    // complex result with a zero imaginary part as its real part alone.
    return derivative_text(tree.derivative(variable, read_values<Tree>(values)), digits, format);
}

}  // namespace ostrel
