// Where each variable of a tree keeps its value between calls: one slot per
// distinct name, in ascending order of the names, and for each variable leaf
// the slot of its name, found by the leaf's address. It knows nothing of the
// number type, so it is built once for every tree type.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

class variable_index {
public:
    struct leaf {
        const void* node;
        std::string_view name;  // the leaf's token, alive as long as the tree
    };

    explicit variable_index(const std::vector<leaf>& leaves);

    std::size_t size() const { return names_.size(); }
    const std::string& name(std::size_t slot) const { return names_[slot]; }

    // The slot of the variable leaf at `node`; size() for a node that is none.
    std::size_t slot_of(const void* node) const {
        const auto at = std::lower_bound(leaves_.begin(), leaves_.end(), node,
                                         [](const leaf_slot& entry, const void* wanted) {
                                             return std::less<const void*>()(entry.node, wanted);
                                         });
        return at != leaves_.end() && at->node == node ? at->slot : size();
    }

private:
    struct leaf_slot {
        const void* node;
        std::size_t slot;
    };

    std::vector<std::string> names_;   // distinct, ascending
    std::vector<leaf_slot> leaves_;    // in the order of the nodes' addresses
};

}  // namespace ostrel
