// The text that a real number is read from. Boost's reading of a decimal
// text into cpp_dec_float adds the digits before the point (or subtracts the
// zeros after it) to the exponent in a 32-bit integer, which overflows near
// the exponent's bounds: 99999999999999999999e2147483640 reads as 0 and
// 0.000001e-2147483645 as inf. It also words its refusals in several ways,
// one of them a bare "stol" for a text without digits.
#pragma once

#include <cstddef>
#include <string>

#include "../numbers/read_digits.hpp"

namespace ostrel {

struct decimal_fields;

extern const char* const unreadable_number_message;  // one %s: the text

// The `length` characters of `text` (followed by a NUL) themselves when the
// library reads them safely, otherwise a text of the same number that it
// does: the first max_read_digits significant digits and the exponent of the first one, or
// a bare 1 with the bound exponent of the sign's infinity or of zero when
// that exponent leaves the 32-bit range. A text that is not a number
// (number_grammar.hpp) or whose exponent leaves that range raises
// std::runtime_error with unreadable_number_message.
std::string decimal_reading_text(const char* text, std::size_t length);

// Reads the `length` characters of `text` into the fields of a
// default-constructed number (+0), exactly as the library's reader would, when it is a finite non-zero number that the library reads
// as written and whose exponent is well inside the type's bounds; false,
// with the fields untouched, for every other text that the library reads.
// Without streams or copies it costs a small part of the library's reading.
// A text that is not a number raises as decimal_reading_text.
bool read_decimal_fields(const char* text, std::size_t length, const decimal_fields& fields);

}  // namespace ostrel
