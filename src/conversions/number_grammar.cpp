/*
 * Checks a value text against the number grammar in one forward pass. It records where the sign,
 * integer digits, fraction digits and exponent digits lie, so a reader can take them without
 * scanning again. A special word is tried only after the sign, and it must fill the rest of the
 * text.
 */
#include "number_grammar.hpp"

#include <cstddef>
#include <cstring>

namespace ostrel {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_sign(char c) { return c == '-' || c == '+'; }

const char* skip_digits(const char* first, const char* last) {
    while (first != last && is_digit(*first)) ++first;
    return first;
}

bool is_word(const char* first, const char* last, std::initializer_list<const char*> words) {
    const auto length = static_cast<std::size_t>(last - first);
    for (const char* word : words) {
        if (std::strlen(word) == length && std::memcmp(first, word, length) == 0) return true;
    }
    return false;
}

}  // namespace

number_grammar scan_number_grammar(const char* first, const char* last,
                                   std::initializer_list<const char*> special_words) {
    number_grammar text;
    const char* s = first;
    text.negative = s != last && *s == '-';
    if (s != last && is_sign(*s)) ++s;
    text.mantissa_first = s;
    if (is_word(s, last, special_words)) {
        text.valid = text.special = true;
        text.integer_last = text.fraction_first = text.mantissa_last = last;
        return text;
    }
    text.integer_last = s = skip_digits(s, last);
    if (s != last && *s == '.') ++s;
    text.fraction_first = s;
    text.mantissa_last = s = skip_digits(s, last);
    const bool has_digit = text.integer_last != text.mantissa_first || text.mantissa_last != text.fraction_first;
    // Without a digit the result stays invalid, so ".", "-" and "e5" are refused before any
    // exponent is read.
    if (!has_digit) return text;
    // With no exponent letter the exponent's range is left empty, from last to last.
    text.exponent_first = last;
    if (s != last && (*s == 'e' || *s == 'E')) {
        ++s;
        text.has_exponent = true;
        text.exponent_negative = s != last && *s == '-';
        if (s != last && is_sign(*s)) ++s;
        text.exponent_first = s;
        if (s == last) return text;  // no exponent digit
        s = skip_digits(s, last);
    }
    // Any character left over makes the text invalid: "1.2.3" stops at the second point, and a NUL
    // stops the digits.
    text.valid = s == last;
    return text;
}

}  // namespace ostrel
