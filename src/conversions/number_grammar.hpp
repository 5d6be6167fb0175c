// The form of a value text that both number kinds read: a sign, then one of
// the kind's special words or digits with at most one point among them (one
// digit at least), then, after digits only, an exponent: 'e' or 'E', a sign
// and one digit or more. Nothing may follow, not even a NUL, so that a text
// that the libraries would read in part (2 of "2\0abc", 1 of "1e", nan of
// "nanxyz") or as a zero made of nothing ("", "-", ".", "e5") is no number.
#pragma once

#include <initializer_list>

namespace ostrel {

struct number_grammar {
    bool valid = false;
    bool special = false;  // the mantissa is a special word
    bool negative = false;
    const char* mantissa_first = nullptr;  // after the sign
    const char* integer_last = nullptr;    // the digits before the point end here
    const char* fraction_first = nullptr;  // the digits after the point begin here
    const char* mantissa_last = nullptr;   // the mantissa ends here: the exponent's letter or the end
    bool has_exponent = false;
    bool exponent_negative = false;
    const char* exponent_first = nullptr;  // the exponent's digits, up to the end
};

// Scans [first, last) against the grammar; `special_words` are the kind's
// spellings of infinity and NaN, each matched whole and exactly.
number_grammar scan_number_grammar(const char* first, const char* last,
                                   std::initializer_list<const char*> special_words);

}  // namespace ostrel
