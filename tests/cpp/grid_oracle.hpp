// The nearest number on a real type's grid to a number text, worked out on
// the text's digits alone: a number whose first digit stands at 10^L holds
// the digits from 10^L down to the last of its limbs of eight digits, the
// limbs aligned to multiples of 8 in the exponent and the leading one
// holding 10^L. The digits beyond are rounded to nearest, ties to even, by
// hand on the digit string, and the rounded text, which the type holds
// exactly, is what the library's reader reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace ostrel_test {

// The text of the nearest grid number to the finite number `text`, for a
// type of `limbs` limbs and exponent bound `bound`: "inf"/"-inf" above
// 10^bound, "0" below 10^-bound, a short decimal text otherwise.
inline std::string rounded_on_grid(const std::string& text, int limbs, long long bound) {
    std::size_t at = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+') ++at;
    std::string digits;
    long long point = -1;  // digits before the point
    for (; at < text.size() && text[at] != 'e' && text[at] != 'E'; ++at) {
        if (text[at] == '.') {
            point = static_cast<long long>(digits.size());
        } else {
            digits += text[at];
        }
    }
    if (point < 0) point = static_cast<long long>(digits.size());
    const long long exponent = at < text.size() ? std::stoll(text.substr(at + 1)) : 0;
    const std::size_t lead_zeros = digits.find_first_not_of('0');
    if (lead_zeros == std::string::npos) return "0";
    digits.erase(0, lead_zeros);
    long long lead = exponent + point - 1 - static_cast<long long>(lead_zeros);

    const long long limb_exponent = lead >= 0 ? lead / 8 * 8 : -((-lead + 7) / 8) * 8;
    const std::size_t kept = static_cast<std::size_t>(lead - limb_exponent + 1) + 8 * static_cast<std::size_t>(limbs - 1);
    if (digits.size() > kept) {
        const std::string dropped = digits.substr(kept);
        digits.resize(kept);
        const bool above_half = dropped[0] > '5' || (dropped[0] == '5' && dropped.find_first_not_of('0', 1) != std::string::npos);
        const bool tie = dropped[0] == '5' && !above_half;
        if (above_half || (tie && (digits.back() - '0') % 2 == 1)) {
            std::size_t k = digits.size();
            while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
            if (k == 0) {
                digits.insert(digits.begin(), '1');
                ++lead;
            } else {
                ++digits[k - 1];
            }
        }
    }
    const std::size_t last = digits.find_last_not_of('0');
    digits.resize(last + 1);
    const std::string sign = negative ? "-" : "";
    if (lead > bound || (lead == bound && digits != "1")) return sign + "inf";
    if (lead < -bound) return "0";
    return sign + digits.substr(0, 1) + "." + digits.substr(1) + "e" + std::to_string(lead);
}

// The same for the decimal type Number.
template <class Number>
std::string rounded_on_grid(const std::string& text) {
    using backend = typename Number::backend_type;
    return rounded_on_grid(text, std::numeric_limits<Number>::max_digits10 / 8, backend::cpp_dec_float_max_exp10);
}

}  // namespace ostrel_test
