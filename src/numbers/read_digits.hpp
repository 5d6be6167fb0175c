// How much of a long number text the readers hand to the number library.
#pragma once

#include <cstddef>

namespace ostrel {

// Significant digits kept from a number text that has more of them: far more
// than the largest precision reads.
inline constexpr std::size_t max_read_digits = 20000;

}  // namespace ostrel
