// The text of one binary part of a complex value, exactly as the number
// library writes it, with GMP's integer arithmetic in place of the library's
// own: its conversion takes time quadratic in the digits it writes (2 ms at
// 8192 digits), GMP's grows only a little faster than linearly.
//
// The library's writer computes the integer of m * 2^-shift * 10^power10 for
// the number's mantissa m, corrects its guess of the decimal exponent from
// the count of digits that it got, rounds the digit string half to even and
// formats it; the same steps are taken here with the same numbers.
#pragma once

#include <cmath>
#include <cstdint>
#include <ios>
#include <limits>
#include <string>

#include "../numbers/numbers.hpp"  // the library with its writer helpers

#include "mp_scratch.hpp"

namespace ostrel {

namespace detail {

// Powers of five beyond this many digits are left to the library, whose
// bounded-precision arithmetic serves numbers far outside the usual range.
inline constexpr long long max_exact_power_of_five = 20000;

// How the fraction compares with one half once the digits of `s` from `kept`
// on join it, in front of a fraction that is zero where `nothing_below`.
inline fraction_part rest_with_digits(const std::string& s, std::size_t kept, bool nothing_below) {
    if (s[kept] != '5') return s[kept] > '5' ? fraction_part::above_half : fraction_part::below_half;
    const bool more = !nothing_below || s.find_first_not_of('0', kept + 1) != std::string::npos;
    return more ? fraction_part::above_half : fraction_part::half;
}

}  // namespace detail

template <class Part>
std::string library_part_text(const Part& part, std::streamsize digits, std::ios_base::fmtflags flags) {
    using backend = typename Part::backend_type;
    const backend& number = part.backend();
    const bool scientific = (flags & std::ios_base::scientific) == std::ios_base::scientific;
    const bool fixed = !scientific && (flags & std::ios_base::fixed);
    if (number.exponent() > backend::max_exponent) return part.str(digits, flags);  // 0, inf, nan

    std::streamsize dig = digits;
    if (dig == 0 && !fixed) dig = std::numeric_limits<Part>::max_digits10;
    const std::intmax_t exponent = number.exponent();
    std::intmax_t digits_wanted = static_cast<int>(dig);
    std::intmax_t base10_exp = exponent >= 0
                                   ? static_cast<std::intmax_t>(std::floor(0.30103 * static_cast<double>(exponent)))
                                   : static_cast<std::intmax_t>(std::ceil(0.30103 * static_cast<double>(exponent)));
    if (fixed) digits_wanted += 1 + base10_exp;
    if (scientific) digits_wanted += 1;
    if (digits_wanted < -1) return part.str(digits, flags);  // no digit to compute
    // Outside fixed notation only the guess that the loop settles at counts: a
    // guess never above the decimal exponent gives at most a few digits too
    // many, which join the fraction at once, where the library's, one too high
    // for about every other part below 1, asks for a second conversion.
    const bool from_below = !fixed && digits_wanted >= 1;
    if (from_below && exponent < 0) {
        base10_exp = static_cast<std::intmax_t>(std::floor(0.30103 * static_cast<double>(exponent)));
    }

    std::string s;
    fraction_part rest = fraction_part::below_half;
    for (;;) {
        const std::intmax_t power10 = digits_wanted - base10_exp - 1;
        if (power10 > detail::max_exact_power_of_five || power10 < -detail::max_exact_power_of_five) {
            return part.str(digits, flags);
        }
        const std::intmax_t shift =
            static_cast<std::intmax_t>(backend::bit_count) - exponent - 1 - power10;
        const auto& mantissa = number.bits();
        rest = thread_scratch().complex.conversion.truncated_digits(
            mantissa.limbs(), mantissa.size(), sizeof(*mantissa.limbs()), power10, -shift, s);
        const std::intmax_t digits_got = s == "0" ? 0 : static_cast<std::intmax_t>(s.size());
        if (digits_got == digits_wanted) break;
        base10_exp += digits_got - digits_wanted;
        if (from_below && digits_got > digits_wanted) {
            const auto kept = static_cast<std::size_t>(digits_wanted);
            rest = detail::rest_with_digits(s, kept, thread_scratch().complex.conversion.dropped_nothing());
            s.resize(kept);
            break;
        }
        if (fixed) break;  // as the library does: the digits it got stand
        rest = fraction_part::below_half;
    }
    if (rounds_up(rest, ((s[s.size() - 1] - '0') & 1) != 0)) {
        boost::multiprecision::detail::round_string_up_at(s, static_cast<int>(s.size() - 1), base10_exp);
    }
    if (number.sign()) s.insert(static_cast<std::string::size_type>(0), 1, '-');
    boost::multiprecision::detail::format_float_string(s, base10_exp, dig, flags, false);
    return s;
}

}  // namespace ostrel
