// The variable values of a tree's calls, kept from one call to the next so
// that a call allocates nothing but the numbers it reads: one slot per
// distinct variable of the tree, in ascending order of the names. A call
// empties every slot before it reads its texts, so that no value outlives
// its call, whether the call succeeds or fails.
#pragma once

#include <algorithm>
#include <cstddef>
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
    }

    void empty_all() noexcept {
        for (slot& s : slots_) s.given = false;
    }

    // The slot of `name`, null when the tree has no such variable.
    Number* slot_of(std::string_view name) {
        const std::size_t at = index_of(name);
        if (at == slots_.size()) return nullptr;
        slots_[at].given = true;
        return &slots_[at].value;
    }

    // The value that this call gave `name`, null when it gave none.
    const Number* value_of(std::string_view name) const {
        const std::size_t at = index_of(name);
        return at != slots_.size() && slots_[at].given ? &slots_[at].value : nullptr;
    }

private:
    struct slot {
        std::string name;
        Number value;
        bool given;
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
};

// Reads every text, used or not, in the order of the names, into the slots
// of its variable.
template <class Node>
void read_value_texts(const value_text_list& texts,
                      variable_slots<typename Node::number_type>& slots) {
    slots.empty_all();
    for (const value_text& given : texts) {
        typename Node::number_type value = Node::number_from_text(given.text);
        if (auto* slot = slots.slot_of(given.name)) *slot = std::move(value);
    }
}

// The walk's look-up of a variable (tree_evaluation.hpp) in the slots.
template <class Number>
const Number& value_of_variable(const variable_slots<Number>& values, const std::string& name) {
    const Number* value = values.value_of(name);
    if (value == nullptr) throw_value_not_found(name);
    return *value;
}

}  // namespace ostrel
