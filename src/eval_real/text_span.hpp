// A piece of an expression text, as the indices of its characters in the
// whole text: the nodes of a tree are read from spans of one text, never
// from copies of their pieces.
#pragma once

#include <cstddef>

namespace ostrel {

// The characters [first, last) of the text.
struct text_span {
    std::size_t first;
    std::size_t last;
};

inline constexpr std::size_t no_position = static_cast<std::size_t>(-1);

}  // namespace ostrel
