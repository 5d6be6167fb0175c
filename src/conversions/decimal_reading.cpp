#include "decimal_reading.hpp"

#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "decimal_fields.hpp"
#include "message_text.hpp"

namespace ostrel {

const char* const unreadable_number_message =
    "Unable to parse the string \"%s\" as a floating point value.";

namespace {

// The library keeps its exponent in this type.
using exponent_limits = std::numeric_limits<std::int32_t>;

[[noreturn]] void refuse(const char* text) {
    throw std::runtime_error(message_text(unreadable_number_message, {text}));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

const char* skip_digits(const char* first, const char* last) {
    while (first != last && is_digit(*first)) ++first;
    return first;
}

const char* skip_zeros(const char* first, const char* last) {
    while (first != last && *first == '0') ++first;
    return first;
}

bool is_sign(char c) { return c == '-' || c == '+'; }

bool equals(const char* first, const char* last, const char* word) {
    const std::size_t length = std::strlen(word);
    return static_cast<std::size_t>(last - first) == length &&
           std::memcmp(first, word, length) == 0;
}

// The library's infinities; its NaN is any text that begins with one of the
// three spellings of "nan".
bool is_special(const char* first, const char* last) {
    for (const char* word : {"inf", "INF", "infinity", "INFINITY"}) {
        if (equals(first, last, word)) return true;
    }
    for (const char* word : {"nan", "NAN", "NaN"}) {
        if (last - first >= 3 && std::memcmp(first, word, 3) == 0) return true;
    }
    return false;
}

// The exponent as the library reads it (boost::lexical_cast in the classic
// locale) into a 32-bit integer: a sign, one digit or more, leading zeros of
// any number. False when it is not one.
bool read_exponent(const char* first, const char* last, std::int64_t& exponent) {
    const bool negative = first != last && *first == '-';
    if (first != last && is_sign(*first)) ++first;
    if (first == last || skip_digits(first, last) != last) return false;
    first = skip_zeros(first, last);
    if (last - first > exponent_limits::digits10 + 1) return false;
    std::int64_t magnitude = 0;
    for (; first != last; ++first) magnitude = magnitude * 10 + (*first - '0');
    exponent = negative ? -magnitude : magnitude;
    return exponent >= exponent_limits::min() && exponent <= exponent_limits::max();
}

// A text scanned against the library's grammar: the exponent begins at the
// first 'e', or where there is none at the first 'E'; before it stand a sign
// and either a special word or digits with at most one point, at least one
// of them.
struct scanned_text {
    const char* first;
    const char* last;  // the first NUL or the end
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
    const auto length = static_cast<std::size_t>(last - first);
    const char* marker = static_cast<const char*>(std::memchr(first, 'e', length));
    if (marker == nullptr) marker = static_cast<const char*>(std::memchr(first, 'E', length));
    const char* const mantissa_end = marker != nullptr ? marker : last;
    std::int64_t exponent = 0;
    if (marker != nullptr && !read_exponent(marker + 1, last, exponent)) return text;

    const char* s = first;
    text.negative = s != mantissa_end && *s == '-';
    if (s != mantissa_end && is_sign(*s)) ++s;
    text.sign_end = s;
    text.mantissa_end = mantissa_end;
    if (is_special(s, mantissa_end)) {
        text.readable = text.special = text.read_as_written = true;
        return text;
    }
    const char* const integer_first = s;
    const char* const integer_last = skip_digits(s, mantissa_end);
    const char* fraction_first = integer_last;
    if (fraction_first != mantissa_end && *fraction_first == '.') ++fraction_first;
    const char* const fraction_last = skip_digits(fraction_first, mantissa_end);
    if (s == mantissa_end || fraction_last != mantissa_end) return text;
    text.readable = true;

    text.integer_lead = skip_zeros(integer_first, integer_last);
    text.integer_last = integer_last;
    text.fraction_first = fraction_first;
    text.fraction_lead = skip_zeros(fraction_first, fraction_last);
    text.fraction_last = fraction_last;
    // The library reads every zero as +0, whatever its exponent.
    if (text.integer_lead == integer_last && text.fraction_lead == fraction_last) {
        text.zero = text.read_as_written = true;
        return text;
    }
    // Short of the 32-bit bounds and with a short text, every step of the
    // library's exponent arithmetic stays in range.
    const bool has_integer = text.integer_lead != integer_last;
    text.lead_exponent = has_integer ? exponent + (integer_last - text.integer_lead) - 1
                                     : exponent - (text.fraction_lead - fraction_first) - 1;
    const bool exponent_fits = text.lead_exponent >= exponent_limits::min() &&
                               text.lead_exponent <= exponent_limits::max();
    text.read_as_written =
        exponent_fits && static_cast<std::size_t>(mantissa_end - first) <= max_read_digits;
    return text;
}

[[noreturn]] void refuse(const scanned_text& text) {
    refuse(std::string(text.first, text.last).c_str());
}

std::uint32_t digit_value(char c) { return static_cast<std::uint32_t>(c - '0'); }

}  // namespace

std::string decimal_reading_text(const char* text) {
    const scanned_text scanned = scan(text, text + std::strlen(text));
    if (!scanned.readable) refuse(text);
    if (scanned.read_as_written) return text;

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
    const char* const nul = static_cast<const char*>(std::memchr(text, '\0', length));
    const scanned_text scanned = scan(text, nul != nullptr ? nul : text + length);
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
