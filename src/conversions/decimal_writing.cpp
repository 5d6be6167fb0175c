#include "decimal_writing.hpp"

#include <algorithm>
#include <cstddef>

#include <boost/multiprecision/detail/number_base.hpp>

#include "nearest_even.hpp"

namespace ostrel {

namespace {

// The limb's digits, without leading zeros or with them up to eight.
void append_limb(std::string& text, std::uint32_t limb, bool padded) {
    char digits[limb_digits];
    int count = 0;
    do {
        digits[limb_digits - 1 - count++] = static_cast<char>('0' + limb % 10);
        limb /= 10;
    } while (limb != 0);
    if (padded) text.append(static_cast<std::size_t>(limb_digits - count), '0');
    text.append(digits + limb_digits - count, static_cast<std::size_t>(count));
}

}  // namespace

// The library's steps, in its order and with its integer types: the digits
// of the limbs that the count needs, the cut with rounding half to even (a
// tie looks at the limbs beyond), the carry, then its format_float_string.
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

    std::string str;
    str.reserve(number_of_elements * limb_digits + 2);
    append_limb(str, data[0], false);
    for (std::size_t i = 1; i < number_of_elements; ++i) append_limb(str, data[i], true);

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
    if (str.length() > cut) {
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
    if (negative) str.insert(std::string::size_type{0}, 1, '-');
    boost::multiprecision::detail::format_float_string(str, my_exp, org_digits, f, is_zero);
    return str;
}

}  // namespace ostrel
