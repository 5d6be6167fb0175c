#include "decimal_reading.hpp"

#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "decimal_fields.hpp"
#include "number_grammar.hpp"
#include "message_text.hpp"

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

// A text scanned against the grammar, with what the library's reading of it
// needs.
struct scanned_text {
    const char* first;
    const char* last;
    bool readable = false;
    bool special = false;
    bool zero = false;
    bool negative = false;
    const char* sign_end = nullptr;
    const char* mantissa_end = nullptr;
    const char* integer_lead = nullptr;  // the integer digits after the leading zeros
    const char* integer_last = nullptr;
    const char* fraction_first = nullptr;
    const char* fraction_lead = nullptr;
    const char* fraction_last = nullptr;
    // The exponent of the first significant digit, as the library's own
    // arithmetic reaches it, and whether that arithmetic stays in range.
    std::int64_t lead_exponent = 0;
    bool read_as_written = false;
};

scanned_text scan(const char* first, const char* last) {
    scanned_text text{first, last};
    const number_grammar parts = scan_number_grammar(first, last, special_words);
    std::int64_t exponent = 0;
    if (!parts.valid ||
        (parts.has_exponent &&
         !read_exponent(parts.exponent_first, last, parts.exponent_negative, exponent))) {
        return text;
    }
    text.readable = true;
    text.negative = parts.negative;
    text.sign_end = parts.mantissa_first;
    text.mantissa_end = parts.mantissa_last;
    if (parts.special) {
        text.special = text.read_as_written = true;
        return text;
    }
    text.integer_lead = skip_zeros(parts.mantissa_first, parts.integer_last);
    text.integer_last = parts.integer_last;
    text.fraction_first = parts.fraction_first;
    text.fraction_lead = skip_zeros(parts.fraction_first, parts.mantissa_last);
    text.fraction_last = parts.mantissa_last;
    // The library reads every zero as +0, whatever its exponent.
    if (text.integer_lead == text.integer_last && text.fraction_lead == text.fraction_last) {
        text.zero = text.read_as_written = true;
        return text;
    }
    // Short of the 32-bit bounds and with a short text, every step of the
    // library's exponent arithmetic stays in range.
    const bool has_integer = text.integer_lead != text.integer_last;
    text.lead_exponent = has_integer ? exponent + (text.integer_last - text.integer_lead) - 1
                                     : exponent - (text.fraction_lead - text.fraction_first) - 1;
    const bool exponent_fits = text.lead_exponent >= exponent_limits::min() &&
                               text.lead_exponent <= exponent_limits::max();
    text.read_as_written = exponent_fits && static_cast<std::size_t>(text.mantissa_end - first) <= max_read_digits;
    return text;
}

[[noreturn]] void refuse(const scanned_text& text) { refuse(text.first, text.last); }

std::uint32_t digit_value(char c) { return static_cast<std::uint32_t>(c - '0'); }

}  // namespace

std::string decimal_reading_text(const char* text, std::size_t length) {
    const scanned_text scanned = scan(text, text + length);
    if (!scanned.readable) refuse(scanned);
    if (scanned.read_as_written) return std::string(text, length);

    const std::int64_t lead_exponent = scanned.lead_exponent;
    std::string result(text, scanned.sign_end);
    if (lead_exponent > exponent_limits::max()) return result + "1e2147483647";
    if (lead_exponent < exponent_limits::min()) return result + "1e-2147483647";
    std::string digits =
        scanned.integer_lead != scanned.integer_last
            ? std::string(scanned.integer_lead, scanned.integer_last) +
                  std::string(scanned.fraction_first, scanned.fraction_last)
            : std::string(scanned.fraction_lead, scanned.fraction_last);
    if (digits.size() > max_read_digits) digits.resize(max_read_digits);
    result += digits.front();
    result += '.';
    result.append(digits, 1, std::string::npos);
    return result + "e" + std::to_string(lead_exponent);
}

bool read_decimal_fields(const char* text, std::size_t length, const decimal_fields& fields) {
    const scanned_text scanned = scan(text, text + length);
    if (!scanned.readable) refuse(scanned);
    if (!scanned.read_as_written || scanned.special || scanned.zero) return false;
    // The limb exponent is the multiple of 8 at or below the first digit's;
    // beyond the bounds the library's reader makes infinities and zeros.
    constexpr std::int64_t limb_digits = 8;
    const std::int64_t lead = scanned.lead_exponent;
    const std::int64_t exponent = lead >= 0 ? lead / limb_digits * limb_digits
                                            : -((-lead + limb_digits - 1) / limb_digits) * limb_digits;
    if (exponent <= -fields.exponent_bound || exponent >= fields.exponent_bound) return false;

    // The digit at decimal position p (the first one's is lead) belongs to
    // limb (exponent + 7 - p) / 8, whose lowest position is exponent - 8 *
    // limb; digits past the last limb are dropped, as the library drops them.
    static constexpr std::uint32_t powers[limb_digits] = {1,      10,      100,     1000,
                                                          10000,  100000,  1000000, 10000000};
    std::int64_t position = lead;
    const std::int64_t last_position = exponent - limb_digits * (fields.count - 1);
    auto place = [&](const char* first, const char* last) {
        for (; first != last && position >= last_position; ++first, --position) {
            const std::int64_t below_top = exponent + limb_digits - 1 - position;
            const std::int64_t limb = below_top / limb_digits;
            const std::int64_t weight = limb_digits - 1 - below_top % limb_digits;
            fields.limbs[limb] += digit_value(*first) * powers[weight];
        }
    };
    if (scanned.integer_lead != scanned.integer_last) {
        place(scanned.integer_lead, scanned.integer_last);
        place(scanned.fraction_first, scanned.fraction_last);
    } else {
        place(scanned.fraction_lead, scanned.fraction_last);
    }
    *fields.exponent = static_cast<std::int32_t>(exponent);
    *fields.negative = scanned.negative;
    return true;
}

}  // namespace ostrel
