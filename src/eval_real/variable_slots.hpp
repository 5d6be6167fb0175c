// The variable values of a tree's calls, kept from one call to the next so
// that a call allocates nothing but the numbers it reads: one slot per
// distinct variable of the tree, in ascending order of the names, and each
// variable leaf's slot found once, so that neither the reading nor the walk
// compares names more than once. A call empties every slot before it reads
// its texts, so that no value outlives its call, whether the call succeeds
// or fails.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tree_evaluation.hpp"
#include "tree_structure.hpp"
#include "value_texts.hpp"

namespace ostrel {

template <class Number>
class variable_slots {
public:
    template <class Node>
    explicit variable_slots(const Node& root) {
        std::unordered_set<std::string> names;
        collect_variables(root, names);
        slots_.reserve(names.size());
        for (const std::string& name : names) slots_.push_back({name, Number(), false});
        std::sort(slots_.begin(), slots_.end(),
                  [](const slot& a, const slot& b) { return a.name < b.name; });
        std::vector<const Node*> pending{&root};
        while (!pending.empty()) {
            const Node* node = pending.back();
            pending.pop_back();
            if (node->kind == 'v') leaves_.push_back({node, index_of(node->token)});
            if (node->right) pending.push_back(node->right.get());
            if (node->left) pending.push_back(node->left.get());
        }
        std::sort(leaves_.begin(), leaves_.end(),
                  [](const leaf_entry& a, const leaf_entry& b) {
                      return std::less<const void*>()(a.node, b.node);
                  });
    }

    // Reads every text, used or not, in the order of the names, into the
    // slot of its variable; number_from_text reads a text.
    template <class Read>
    void read(const value_text_list& texts, Read number_from_text) {
        for (slot& s : slots_) s.given = false;
        auto next = slots_.begin();  // both in ascending order of the names
        for (const value_text& given : texts) {
            Number value = number_from_text(given.text);
            while (next != slots_.end() && std::string_view(next->name) < given.name) ++next;
            if (next != slots_.end() && next->name == given.name) {
                next->value = std::move(value);
                next->given = true;
            }
        }
    }

    // The value that this call gave the variable `leaf` of the tree.
    template <class Node>
    const Number& value_of(const Node& leaf) const {
        const auto at = std::lower_bound(leaves_.begin(), leaves_.end(), &leaf,
                                         [](const leaf_entry& entry, const void* wanted) {
                                             return std::less<const void*>()(entry.node, wanted);
                                         });
        const slot* found = at != leaves_.end() && at->node == &leaf ? &slots_[at->index] : nullptr;
        if (found == nullptr || !found->given) throw_value_not_found(leaf.token);
        return found->value;
    }

private:
    struct slot {
        std::string name;
        Number value;
        bool given;
    };
    struct leaf_entry {
        const void* node;
        std::size_t index;  // of its slot
    };

    // The slot of `name`, or the count of slots when there is none.
    std::size_t index_of(std::string_view name) const {
        const auto at = std::lower_bound(
            slots_.begin(), slots_.end(), name,
            [](const slot& s, std::string_view wanted) { return std::string_view(s.name) < wanted; });
        return at != slots_.end() && at->name == name ? static_cast<std::size_t>(at - slots_.begin())
                                                      : slots_.size();
    }

    std::vector<slot> slots_;
    std::vector<leaf_entry> leaves_;  // in the order of the nodes' addresses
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
