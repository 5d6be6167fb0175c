#include "decimal_reading.hpp"

#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <boost/format.hpp>

namespace ostrel {

const char* const unreadable_number_message =
    "Unable to parse the string \"%s\" as a floating point value.";

namespace {

// The library keeps its exponent in this type.
using exponent_limits = std::numeric_limits<std::int32_t>;

[[noreturn]] void refuse(const char* text) {
    throw std::runtime_error((boost::format(unreadable_number_message) % text).str());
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

}  // namespace

std::string decimal_reading_text(const char* text) {
    // The library's grammar: the exponent begins at the first 'e', or where
    // there is none at the first 'E'; before it stand a sign and either a
    // special word or digits with at most one point, at least one of them.
    const char* const end = text + std::strlen(text);
    const char* marker = std::strchr(text, 'e');
    if (marker == nullptr) marker = std::strchr(text, 'E');
    const char* const mantissa_end = marker != nullptr ? marker : end;
    std::int64_t exponent = 0;
    if (marker != nullptr && !read_exponent(marker + 1, end, exponent)) refuse(text);

    const char* s = text;
    if (s != mantissa_end && is_sign(*s)) ++s;
    const char* const sign_end = s;
    if (is_special(s, mantissa_end)) return text;
    const char* const integer_first = s;
    const char* const integer_last = skip_digits(s, mantissa_end);
    const char* fraction_first = integer_last;
    if (fraction_first != mantissa_end && *fraction_first == '.') ++fraction_first;
    const char* const fraction_last = skip_digits(fraction_first, mantissa_end);
    if (sign_end == mantissa_end || fraction_last != mantissa_end) refuse(text);

    // The library reads every zero as +0, whatever its exponent.
    const char* const integer_lead = skip_zeros(integer_first, integer_last);
    const char* const fraction_lead = skip_zeros(fraction_first, fraction_last);
    if (integer_lead == integer_last && fraction_lead == fraction_last) return text;

    // The exponent of the first significant digit, as the library's own
    // arithmetic reaches it; short of the 32-bit bounds and with a short
    // text, every step of that arithmetic stays in range.
    const bool has_integer = integer_lead != integer_last;
    const std::int64_t lead_exponent = has_integer
                                           ? exponent + (integer_last - integer_lead) - 1
                                           : exponent - (fraction_lead - fraction_first) - 1;
    const bool exponent_fits =
        lead_exponent >= exponent_limits::min() && lead_exponent <= exponent_limits::max();
    if (exponent_fits && static_cast<std::size_t>(mantissa_end - text) <= max_read_digits) {
        return text;
    }

    std::string result(text, sign_end);
    if (lead_exponent > exponent_limits::max()) return result + "1e2147483647";
    if (lead_exponent < exponent_limits::min()) return result + "1e-2147483647";
    std::string digits = has_integer ? std::string(integer_lead, integer_last) +
                                           std::string(fraction_first, fraction_last)
                                     : std::string(fraction_lead, fraction_last);
    if (digits.size() > max_read_digits) digits.resize(max_read_digits);
    result += digits.front();
    result += '.';
    result.append(digits, 1, std::string::npos);
    return result + "e" + std::to_string(lead_exponent);
}

}  // namespace ostrel
