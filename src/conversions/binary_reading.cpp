/*
 * Scans a number text once against the grammar into pointers to its sign, integer, fraction and
 * exponent digits, then serves three readers from that scan. Texts that are special words, or
 * whose integer and exponent digits are few enough, go to the library unchanged; others are
 * rebuilt as at most max_read_digits significant digits with an exponent clamped to plus or minus
 * exponent_bound. split_scanned_text turns the same scan into an integer of digits and a power of
 * ten, within a bound, for the decimal reader. read_part_text does both from one scan, rescanning
 * only a rebuilt text.
 */
#include "binary_reading.hpp"

#include <cstdint>
#include <stdexcept>

#include "number_grammar.hpp"

namespace ostrel {

namespace {

// Exponents of 10 beyond this overflow or underflow every precision; the
// library reads 1e1000000000 and 1e-1000000000 quickly and correctly.
constexpr std::int64_t exponent_bound = 1000000000;
// A nine-digit exponent is at most 999999999, below exponent_bound, so an exponent this short
// never needs rewriting.
constexpr std::size_t max_safe_exponent_digits = 9;
// What a longer exponent is taken as: far beyond exponent_bound, with room
// for the shift that the digits before or after the point add.
constexpr std::size_t max_exponent_digits = 12;
// Larger than any exponent of at most max_exponent_digits digits (those stay below 10^12), so a
// longer exponent always compares as beyond it, and adding a shift cannot overflow 64 bits.
constexpr std::int64_t exponent_cap = 1000000000000;

const char* skip_zeros(const char* first, const char* last) {
    while (first != last && *first == '0') ++first;
    return first;
}

// The library's spellings of NaN (whatever the sign) and infinity.
constexpr std::initializer_list<const char*> special_words = {
    "nan", "NaN", "NAN", "inf", "Inf", "INF", "infinity", "Infinity", "INFINITY"};

std::int64_t exponent_value(const char* first, const char* last, bool negative) {
    // Leading zeros are skipped first, so "e0000000000000005" reads as 5 rather than as the cap.
    first = skip_zeros(first, last);
    std::int64_t value = 0;
    if (static_cast<std::size_t>(last - first) > max_exponent_digits) {
        value = exponent_cap;
    } else {
        // At most 12 digits here, so value stays below 10^12.
        for (; first != last; ++first) value = value * 10 + (*first - '0');
    }
    return negative ? -value : value;
}

// A number text scanned against the grammar.
struct number_text {
    bool valid = false;
    bool special = false;  // nan or inf
    bool has_sign = false;
    bool negative = false;
    const char* integer_first = nullptr;
    const char* integer_last = nullptr;
    const char* fraction_first = nullptr;
    const char* fraction_last = nullptr;
    const char* exponent_first = nullptr;
    const char* exponent_last = nullptr;
    bool exponent_negative = false;

    // Recomputed from the pointers on each call; an empty exponent range gives 0.
    std::int64_t exponent() const { return exponent_value(exponent_first, exponent_last, exponent_negative); }
};

number_text scan_number_text(const char* text, std::size_t length) {
    const char* const last = text + length;
    const number_grammar grammar = scan_number_grammar(text, last, special_words);
    number_text parts;
    parts.valid = grammar.valid;
    parts.special = grammar.special;
    // The mantissa starts after the first character only when a sign precedes it; rewritten_text
    // copies that character.
    parts.has_sign = grammar.mantissa_first != text;
    parts.negative = grammar.negative;
    parts.integer_first = grammar.mantissa_first;
    parts.integer_last = grammar.integer_last;
    parts.fraction_first = grammar.fraction_first;
    parts.fraction_last = grammar.mantissa_last;
    // Without an exponent the range is empty at the text's end, so exponent() is 0.
    parts.exponent_first = grammar.has_exponent ? grammar.exponent_first : last;
    parts.exponent_last = last;
    parts.exponent_negative = grammar.exponent_negative;
    return parts;
}

number_text scan_valid_number_text(const char* text, std::size_t length) {
    const number_text parts = scan_number_text(text, length);
    // scan_number_text itself never throws; split_decimal_text relies on that to answer false for
    // an invalid text.
    if (!parts.valid) {
        throw std::runtime_error("Unable to parse string as a valid floating point number.");
    }
    return parts;
}

// True when the library reads the scanned text as it is.
bool read_as_written(const number_text& parts) {
    if (parts.special) return true;
    const char* const integer_lead = skip_zeros(parts.integer_first, parts.integer_last);
    const char* const exponent_lead = skip_zeros(parts.exponent_first, parts.exponent_last);
    // The fraction's digit count plays no part in this test.
    return static_cast<std::size_t>(parts.exponent_last - exponent_lead) <= max_safe_exponent_digits &&
           static_cast<std::size_t>(parts.integer_last - integer_lead) <= max_read_digits;
}

// The text that the library reads for a scanned text that it cannot read as
// it is.
std::string rewritten_text(const char* text, const number_text& parts) {
    const bool has_sign = parts.has_sign;
    const char* const integer_first = parts.integer_first;
    const char* const integer_last = parts.integer_last;
    const char* const fraction_first = parts.fraction_first;
    const char* const fraction_last = parts.fraction_last;
    const char* const integer_lead = skip_zeros(integer_first, integer_last);

    // The significant digits d1 d2 ... and X such that the number is
    // 0.d1d2... times 10^X.
    std::string digits;
    // Example: "00123.45" gives point 3 and digits "123"; "0.00123" gives point -2 and digits
    // "123", that is 0.123 times 10^-2.
    std::int64_t point = 0;
    if (integer_lead != integer_last) {
        point = integer_last - integer_lead;
        digits.assign(integer_lead, integer_last);
    } else {
        const char* const fraction_lead = skip_zeros(fraction_first, fraction_last);
        point = -(fraction_lead - fraction_first);
        digits.assign(fraction_lead, fraction_last);
    }
    // With a zero integer part the digits already come from the fraction, so nothing is appended
    // twice.
    if (digits.size() < max_read_digits && integer_lead != integer_last) {
        digits.append(fraction_first, fraction_last);
    }
    // Every digit was zero; the sign is dropped.
    if (digits.empty()) return "0";  // the library reads every zero as +0
    if (digits.size() > max_read_digits) digits.resize(max_read_digits);

    const std::int64_t scale = point + parts.exponent();
    std::string result = has_sign ? std::string(1, text[0]) : std::string();
    if (scale > exponent_bound) return result + "1e" + std::to_string(exponent_bound);
    if (scale < -exponent_bound) return result + "1e-" + std::to_string(exponent_bound);
    // The digits read as an integer, so the exponent loses their count. Example: "123.45e2" gives
    // digits "12345", scale 5, and "12345e0".
    return result + digits + "e" +
           std::to_string(scale - static_cast<std::int64_t>(digits.size()));
}

bool split_scanned_text(const number_text& parts, std::string& digits,
                        long long& exponent, long long max_exponent) {
    if (!parts.valid || parts.special) return false;
    digits.clear();
    if (parts.negative) digits += '-';
    const char* const integer_lead = skip_zeros(parts.integer_first, parts.integer_last);
    digits.append(integer_lead, parts.integer_last);
    // Fraction zeros are skipped only when no integer digit precedes them, so "0.0012" gives "12"
    // but "1.0012" keeps "10012".
    digits.append(integer_lead != parts.integer_last
                      ? parts.fraction_first
                      : skip_zeros(parts.fraction_first, parts.fraction_last),
                  parts.fraction_last);
    if (digits.empty() || digits == "-") return false;  // zero
    // Each fraction digit moves the integer one place: "12.50e3" gives digits "1250" and exponent
    // 1, that is 12500.
    exponent = parts.exponent() - (parts.fraction_last - parts.fraction_first);
    // The bound widens by 4 for each character of digits, the sign included; beyond it the caller
    // falls back to the library's reader.
    const long long bound = max_exponent + 4 * static_cast<long long>(digits.size());
    return exponent <= bound && exponent >= -bound;
}

}  // namespace

std::string binary_reading_text(const char* text, std::size_t length) {
    const number_text parts = scan_valid_number_text(text, length);
    return read_as_written(parts) ? std::string(text, length) : rewritten_text(text, parts);
}

bool split_decimal_text(const std::string& text, std::string& digits, long long& exponent,
                        long long max_exponent) {
    return split_scanned_text(scan_number_text(text.c_str(), text.size()), digits, exponent,
                              max_exponent);
}

const char* read_part_text(const char* text, std::size_t length, std::string& rewritten,
                           std::string* digits, long long& exponent, long long max_exponent,
                           bool& split) {
    const number_text parts = scan_valid_number_text(text, length);
    split = false;
    if (read_as_written(parts)) {
        // The split reuses the first scan; the text needs no second one.
        if (digits != nullptr) split = split_scanned_text(parts, *digits, exponent, max_exponent);
        return text;
    }
    rewritten = rewritten_text(text, parts);
    if (digits != nullptr) split = split_decimal_text(rewritten, *digits, exponent, max_exponent);
    // The pointer is into `rewritten`, valid only while that string lives unchanged.
    return rewritten.c_str();
}

}  // namespace ostrel
