/*
 * Builds the index from a tree's variable leaves. The names are sorted and deduplicated into
 * slots, and each leaf gets its name's slot by binary search.
 */
#include "variable_index.hpp"

namespace ostrel {

variable_index::variable_index(const std::vector<leaf>& leaves) {
    names_.reserve(leaves.size());
    for (const leaf& l : leaves) names_.emplace_back(l.name);
    std::sort(names_.begin(), names_.end());
    names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
    leaves_.reserve(leaves.size());
    for (const leaf& l : leaves) {
        const auto at = std::lower_bound(names_.begin(), names_.end(), l.name);
        leaves_.push_back({l.node, static_cast<std::size_t>(at - names_.begin())});
    }
    std::sort(leaves_.begin(), leaves_.end(), [](const leaf_slot& a, const leaf_slot& b) {
        // The leaves are ordered by address for slot_of; std::less gives a total order even on
        // pointers to unrelated objects.
        return std::less<const void*>()(a.node, b.node);
    });
}

}  // namespace ostrel
