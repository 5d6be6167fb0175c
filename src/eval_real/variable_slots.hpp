// The variable values of a tree's calls, kept from one call to the next so
// that a call allocates nothing but the numbers it reads: one slot per
// distinct variable of the tree, in ascending order of the names, and each
// variable leaf's slot found once, so that neither the reading nor the walk
// compares names more than once. A call empties every slot before it reads
// its texts, so that no value outlives its call, whether the call succeeds
// or fails.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "tree_evaluation.hpp"
#include "tree_structure.hpp"
#include "value_texts.hpp"
#include "variable_index.hpp"

namespace ostrel {

template <class Number>
class variable_slots {
public:
    template <class Node>
    explicit variable_slots(const Node& root) : index_(leaves_of(root)), values_(index_.size()) {}

    // Reads every text, used or not, in the order of the names, into the
    // slot of its variable; number_from_text reads a text.
    template <class Read>
    void read(const value_text_list& texts, Read number_from_text) {
        for (slot& s : values_) s.given = false;
        std::size_t next = 0;  // both in ascending order of the names
        for (const value_text& given : texts) {
            Number value = number_from_text(given.text);
            while (next < values_.size() && std::string_view(index_.name(next)) < given.name) ++next;
            if (next < values_.size() && index_.name(next) == given.name) {
                values_[next].value = std::move(value);
                values_[next].given = true;
            }
        }
    }

    // The value that this call gave the variable `leaf` of the tree.
    template <class Node>
    const Number& value_of(const Node& leaf) const {
        const std::size_t at = index_.slot_of(&leaf);
        if (at == values_.size() || !values_[at].given) throw_value_not_found(leaf.token);
        return values_[at].value;
    }

private:
    struct slot {
        Number value;
        bool given = false;
    };

    template <class Node>
    static std::vector<variable_index::leaf> leaves_of(const Node& root) {
        std::vector<variable_index::leaf> leaves;
        for_each_variable_leaf(root, [&leaves](const Node& leaf) { leaves.push_back({&leaf, leaf.token}); });
        return leaves;
    }

    variable_index index_;
    std::vector<slot> values_;  // in the order of the index's names
};

// get_from_texts of either tree: the texts read into the root's slots, made
// at its first call, then the walk.
template <class Node>
typename Node::number_type evaluate_value_texts(const Node& root, const value_text_list& texts) {
    using number = typename Node::number_type;
    if (!root.call_values) root.call_values = std::make_unique<variable_slots<number>>(root);
    root.call_values->read(texts, [](std::string_view text) { return Node::number_from_text(text); });
    return evaluate_tree(root, *root.call_values);
}

// The walk's look-up of a variable leaf (tree_evaluation.hpp) in the slots.
template <class Number, class Node>
const Number& value_of_leaf(const variable_slots<Number>& values, const Node& leaf) {
    return values.value_of(leaf);
}

}  // namespace ostrel
