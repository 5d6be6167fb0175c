// The value texts of one call, as views of the caller's own strings: the
// Python layer hands over the buffers of its dict's strings without copying.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

#include <boost/container/small_vector.hpp>

namespace ostrel {

// A variable's name and its value text. The text is followed in memory by a
// NUL (the buffers of std::string and of Python's str, bytes and bytearray
// are) and is read up to its first NUL, as the C string of a std::string.
struct value_text {
    std::string_view name;
    std::string_view text;
};

// In ascending order of the names (byte by byte, as std::map orders
// std::string keys), no name twice: the order in which they are read.
using value_text_list = boost::container::small_vector<value_text, 8>;

// Sorts `texts` given in the caller's order and keeps the first of equal
// names, as a std::map filled in that order would.
inline void sort_value_texts(value_text_list& texts) {
    const auto by_name = [](const value_text& a, const value_text& b) { return a.name < b.name; };
    if (std::adjacent_find(texts.begin(), texts.end(), [&](const value_text& a, const value_text& b) {
            return !by_name(a, b);
        }) == texts.end()) {
        return;  // already strictly ascending, as a sorted dict is
    }
    std::stable_sort(texts.begin(), texts.end(), by_name);
    texts.erase(std::unique(texts.begin(), texts.end(),
                            [](const value_text& a, const value_text& b) { return a.name == b.name; }),
                texts.end());
}

// Views of the entries of `values`, which must outlive them.
inline value_text_list value_texts_of(const std::map<std::string, std::string>& values) {
    value_text_list texts;
    texts.reserve(values.size());
    for (const auto& [name, text] : values) texts.push_back({name, text});
    return texts;
}

}  // namespace ostrel
