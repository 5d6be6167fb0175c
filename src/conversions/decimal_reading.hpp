// Reading a real number text into the fields of the decimal type, rounded
// onto its grid (grid_reading.hpp). Boost's own reader cuts the digits
// beyond the grid, adds the digits before the point (or subtracts the zeros
// after it) to the exponent in a 32-bit integer, which overflows near the
// exponent's bounds (99999999999999999999e2147483640 reads as 0 and
// 0.000001e-2147483645 as inf), and words its refusals in several ways, one
// of them a bare "stol" for a text without digits. Here it reads only the
// zeros, infinities and NaNs.
#pragma once

#include <cstddef>

#include "grid_reading.hpp"

namespace ostrel {

struct decimal_fields;

extern const char* const unreadable_number_message;  // one %s: the text

// Reads the `length` characters of `text` (followed by a NUL) into the
// fields of a default-constructed number (+0), rounded onto the grid; a
// zero, infinity or NaN is left to the library (by_library), which reads it
// as written, with the fields untouched. A text that is not a number
// (number_grammar.hpp) or whose exponent leaves the 32-bit range raises
// std::runtime_error with unreadable_number_message. Without streams or
// copies, in time linear in the text's length.
grid_reading read_decimal_fields(const char* text, std::size_t length, const decimal_fields& fields);

}  // namespace ostrel
