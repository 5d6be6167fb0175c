#include "decimal_writing.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include <boost/multiprecision/detail/number_base.hpp>

#include "nearest_even.hpp"
#include "used_limbs.hpp"

namespace ostrel {

namespace {

// "00" to "99": two digits a step, a quarter of the divisions of one a step.
struct digit_pairs {
    char text[200];
    constexpr digit_pairs() : text() {
        for (int k = 0; k < 100; ++k) {
            text[2 * k] = static_cast<char>('0' + k / 10);
            text[2 * k + 1] = static_cast<char>('0' + k % 10);
        }
    }
};
constexpr digit_pairs pairs;

// The eight digits of a limb, with its leading zeros.
void write_padded_limb(char* out, std::uint32_t limb) {
    const std::uint32_t high = limb / 10000;
    const std::uint32_t low = limb % 10000;
    std::memcpy(out, pairs.text + 2 * (high / 100), 2);
    std::memcpy(out + 2, pairs.text + 2 * (high % 100), 2);
    std::memcpy(out + 4, pairs.text + 2 * (low / 100), 2);
    std::memcpy(out + 6, pairs.text + 2 * (low % 100), 2);
}

// The digits of the first `count` limbs, the first without its leading zeros.
void write_limbs(std::string& text, const std::uint32_t* limbs, std::size_t count) {
    char first[limb_digits];
    write_padded_limb(first, limbs[0]);
    std::size_t skipped = 0;
    while (skipped + 1 < limb_digits && first[skipped] == '0') ++skipped;
    const std::size_t lead = limb_digits - skipped;
    text.resize(lead + (count - 1) * limb_digits);
    std::memcpy(&text[0], first + skipped, lead);
    for (std::size_t i = 1; i < count; ++i) write_padded_limb(&text[lead + (i - 1) * limb_digits], limbs[i]);
}

}  // namespace

// The library's steps, in its order and with its integer types: the digits
// of the limbs that the count needs, the cut with rounding half to even (a
// tie looks at the limbs beyond), the carry, then its format_float_string.
// Limbs of zeros at the end are not written but counted: the default format
// drops them, the others get them back from the count.
std::string decimal_number_text(const decimal_fields& fields, std::int32_t order,
                                std::intmax_t number_of_digits, std::ios_base::fmtflags f) {
    const std::uint32_t* const data = fields.limbs;
    const std::size_t elements = static_cast<std::size_t>(fields.count);
    const bool negative = *fields.negative;
    const bool is_zero = data[0] == 0;
    const std::intmax_t org_digits = number_of_digits;
    std::int32_t my_exp = order;

    if (!(f & std::ios_base::fixed) && number_of_digits == 0) {
        number_of_digits = static_cast<std::intmax_t>(elements) * limb_digits;
    }
    if (f & std::ios_base::fixed) {
        number_of_digits += my_exp + 1;
    } else if (f & std::ios_base::scientific) {
        ++number_of_digits;
    }
    const std::size_t number_of_elements =
        std::min(static_cast<std::size_t>(static_cast<std::size_t>(number_of_digits / limb_digits) + 2u),
                 elements);
    const std::size_t written = std::min(std::max<std::size_t>(number_of_elements, 1),
                                         static_cast<std::size_t>(used_limb_count(data, fields.count)));

    std::string str;
    write_limbs(str, data, written);
    // The zeros of the limbs that the count takes but that are not written.
    std::size_t unwritten_zeros =
        (std::max<std::size_t>(number_of_elements, 1) - written) * static_cast<std::size_t>(limb_digits);

    bool have_leading_zeros = false;
    if (number_of_digits == 0) {
        // Fixed notation that only rounds the first non-zero digit.
        number_of_digits -= my_exp + 1;
        if (number_of_digits) {
            str.insert(std::string::size_type{0}, static_cast<std::string::size_type>(number_of_digits), '0');
            have_leading_zeros = true;
        }
    }

    if (number_of_digits < 0) {
        str = "0";
        if (negative) str.insert(std::string::size_type{0}, 1, '-');
        boost::multiprecision::detail::format_float_string(str, 0, number_of_digits - my_exp - 1, f,
                                                           is_zero);
        return str;
    }
    const auto cut = static_cast<std::string::size_type>(number_of_digits);
    if (str.length() <= cut) {
        // A cut among the unwritten zeros rounds nothing.
        unwritten_zeros = std::min(unwritten_zeros, cut - str.length());
    } else {
        unwritten_zeros = 0;
        const auto round = static_cast<std::uint32_t>(str[cut] - '0');
        const std::uint32_t last = cut == 0 ? 0 : static_cast<std::uint32_t>(str[cut - 1] - '0');
        const bool beyond = round == 5u && (str.find_first_not_of('0', cut + 1) != std::string::npos ||
                                            !std::all_of(data + std::min(number_of_elements, elements), data + elements,
                                                         [](std::uint32_t limb) { return limb == 0; }));
        const bool need_round_up = rounds_up(fraction_from_lead(round, 5u, beyond), (last & 1u) != 0);
        str.erase(cut);
        if (need_round_up) {
            if (str.empty()) {
                str = "1";
                ++my_exp;
            } else {
                std::size_t ix = str.length() - 1u;
                while (ix && str[ix] == '9') str[ix--] = '0';
                if (ix == 0 && str[0] == '9') {
                    str[0] = '1';  // nothing but nines
                    ++my_exp;
                } else {
                    ++str[ix];
                }
            }
        }
    }
    if (have_leading_zeros) {
        // Take the zeros out again, one fewer when the rounding carried.
        if (str[cut - 1] != '0') {
            ++my_exp;
            str.erase(0, cut - 1);
        } else {
            str.erase(0, cut);
        }
    }
    const bool keeps_zeros = (f & (std::ios_base::fixed | std::ios_base::scientific | std::ios_base::showpoint)) != 0;
    std::intmax_t layout_digits = org_digits;
    if (keeps_zeros) {
        str.append(unwritten_zeros, '0');
    } else if (org_digits == 0) {
        // The count that the library takes from the length of all the digits.
        layout_digits = static_cast<std::intmax_t>(std::max<std::size_t>(str.size() + unwritten_zeros, 16));
    }
    if (negative) str.insert(std::string::size_type{0}, 1, '-');
    boost::multiprecision::detail::format_float_string(str, my_exp, layout_digits, f, is_zero);
    return str;
}

}  // namespace ostrel
