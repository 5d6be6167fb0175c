// Visitors that reach an Ostrel's tree through its holder: one body, a
// template over the tree type, serves all 36 alternatives.
#pragma once

#include <ios>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include <boost/variant/static_visitor.hpp>

#include "tree_calls.hpp"

namespace ostrel {

// A holder without a tree is refused instead of dereferenced.
template <class Tree>
const Tree& held_tree(const std::shared_ptr<Tree>& root) {
    if (!root) throw std::runtime_error("The Ostrel object holds no parsed expression");
    return *root;
}

// get and get_from_float: the values as texts or as floats.
template <class Values>
struct evaluation_visitor : boost::static_visitor<std::string> {
    const Values& values;
    std::streamsize digits;
    int format;

    evaluation_visitor(const Values& values_, std::streamsize digits_, int format_)
        : values(values_), digits(digits_), format(format_) {}

    template <class Tree>
    std::string operator()(const std::shared_ptr<Tree>& root) const {
        return evaluation_text(held_tree(root), values, digits, format);
    }
};

using get_visitor = evaluation_visitor<value_text_list>;
using get_from_float_visitor = evaluation_visitor<std::map<std::string, double>>;

struct get_derivative_visitor : boost::static_visitor<std::string> {
    int format;
    std::streamsize digits;
    const value_text_list& values;
    const std::string& variable;

    get_derivative_visitor(int format_, std::streamsize digits_, const value_text_list& values_,
                           const std::string& variable_)
        : format(format_), digits(digits_), values(values_), variable(variable_) {}

    template <class Tree>
    std::string operator()(const std::shared_ptr<Tree>& root) const {
        return derivative_result_text(held_tree(root), variable, values, digits, format);
    }
};

// Deep-copies the visited tree into `target`, a holder of the same kind.
template <class Holder>
struct copy_visitor : boost::static_visitor<void> {
    Holder& target;

    explicit copy_visitor(Holder& target_) : target(target_) {}

    template <class Tree>
    void operator()(const std::shared_ptr<Tree>& root) const {
        // Through a holder of its own: assigning the pointer itself would
        // instantiate the holder's assignment from each of its 18 types.
        target = Holder(copied_root(held_tree(root)));
    }
};

struct variables_visitor : boost::static_visitor<void> {
    std::unordered_set<std::string>& names;

    explicit variables_visitor(std::unordered_set<std::string>& names_) : names(names_) {}

    template <class Tree>
    void operator()(const std::shared_ptr<Tree>& root) const {
        add_variables(held_tree(root), names);
    }
};

}  // namespace ostrel
