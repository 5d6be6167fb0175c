#include "decimal_reading.hpp"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "message_text.hpp"
#include "number_grammar.hpp"

namespace ostrel {

const char* const unreadable_number_message =
    "Unable to parse the string \"%s\" as a floating point value.";

namespace {

// The library keeps its exponent in this type.
using exponent_limits = std::numeric_limits<std::int32_t>;

// The message names the whole text, a NUL written as \x00: the message
// reaches Python as a C string, which would end at the NUL.
[[noreturn]] void refuse(const char* first, const char* last) {
    std::string named;
    for (; first != last; ++first) {
        if (*first == '\0') {
            named += "\\x00";
        } else {
            named += *first;
        }
    }
    throw std::runtime_error(message_text(unreadable_number_message, {named}));
}

const char* skip_zeros(const char* first, const char* last) {
    while (first != last && *first == '0') ++first;
    return first;
}

// The library's spellings of infinity and NaN, as it matches them after the
// sign (it takes any text that begins with a NaN spelling for NaN).
constexpr std::initializer_list<const char*> special_words = {"inf", "INF", "infinity", "INFINITY",
                                                             "nan", "NAN", "NaN"};

// The exponent as the library reads it (boost::lexical_cast in the classic
// locale) into a 32-bit integer: leading zeros of any number. False when it
// leaves that range.
bool read_exponent(const char* first, const char* last, bool negative, std::int64_t& exponent) {
    first = skip_zeros(first, last);
    if (last - first > exponent_limits::digits10 + 1) return false;
    std::int64_t magnitude = 0;
    for (; first != last; ++first) magnitude = magnitude * 10 + (*first - '0');
    exponent = negative ? -magnitude : magnitude;
    return exponent >= exponent_limits::min() && exponent <= exponent_limits::max();
}

// A text scanned against the grammar, with what its reading needs.
struct scanned_text {
    const char* first;
    const char* last;
    bool readable = false;
    bool by_library = false;  // a zero, an infinity or a NaN
    significant_digits digits;
};

scanned_text scan(const char* first, const char* last) {
    scanned_text text{first, last, false, false, {}};
    const number_grammar parts = scan_number_grammar(first, last, special_words);
    std::int64_t exponent = 0;
    if (!parts.valid ||
        (parts.has_exponent &&
         !read_exponent(parts.exponent_first, last, parts.exponent_negative, exponent))) {
        return text;
    }
    text.readable = true;
    if (parts.special) {
        text.by_library = true;
        return text;
    }
    const char* const integer_lead = skip_zeros(parts.mantissa_first, parts.integer_last);
    const char* const fraction_lead = skip_zeros(parts.fraction_first, parts.mantissa_last);
    significant_digits& digits = text.digits;
    digits.negative = parts.negative;
    if (integer_lead != parts.integer_last) {
        digits.first[0] = integer_lead;
        digits.last[0] = parts.integer_last;
        digits.first[1] = parts.fraction_first;
        digits.last[1] = parts.mantissa_last;
        digits.lead_exponent = exponent + (parts.integer_last - integer_lead) - 1;
    } else if (fraction_lead != parts.mantissa_last) {
        digits.first[0] = digits.first[1] = digits.last[1] = fraction_lead;
        digits.last[0] = parts.mantissa_last;
        digits.lead_exponent = exponent - (fraction_lead - parts.fraction_first) - 1;
    } else {
        text.by_library = true;  // the library reads every zero as +0, whatever its exponent
    }
    return text;
}

}  // namespace

grid_reading read_decimal_fields(const char* text, std::size_t length, const decimal_fields& fields) {
    const scanned_text scanned = scan(text, text + length);
    if (!scanned.readable) refuse(scanned.first, scanned.last);
    if (scanned.by_library) return grid_reading::by_library;
    return read_onto_grid(scanned.digits, fields);
}

}  // namespace ostrel
