// The text that a part of a complex number is read from. Boost's reading of
// a decimal text into cpp_bin_float sums the exponent digits in a
// fixed-width integer, which wraps around (1e18446744073709551617 reads as
// 10) or crashes the process on a long exponent, and it gathers every digit
// before the point into one integer, which takes minutes on a few million
// digits.
#pragma once

#include <cstddef>
#include <string>

#include "../numbers/read_digits.hpp"

namespace ostrel {

// The `length` characters of `text` (followed by a NUL) themselves when the
// library reads them safely, otherwise a text of the same number that it
// does: its first max_read_digits significant digits and a bounded exponent
// (one beyond the range of every precision when the number overflows or
// underflows). A text that is not a number (number_grammar.hpp) raises the
// library's own std::runtime_error and message.
std::string binary_reading_text(const char* text, std::size_t length);

// A finite, non-zero number text that binary_reading_text returned, as the
// integer of its digits (a "-" before them when negative) and a power of ten
// within `max_exponent` of it; false for the other texts (zero, inf, nan, far
// exponents), which the library's own reader serves.
bool split_decimal_text(const std::string& text, std::string& digits, long long& exponent,
                        long long max_exponent);

// Both of the above from one scan of `text`: returns the text for the
// library (`text` itself, or `rewritten` filled with binary_reading_text's
// answer) and, where `digits` is given, sets `split` to what
// split_decimal_text of that text answers, filling digits and exponent alike.
const char* read_part_text(const char* text, std::size_t length, std::string& rewritten,
                           std::string* digits, long long& exponent, long long max_exponent,
                           bool& split);

}  // namespace ostrel
