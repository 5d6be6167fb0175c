#pragma once

#include <cstdint>
#include <type_traits>

#include "../conversions/decimal_writing.hpp"
#include "fmtflags.hpp"
#include "../conversions/part_text.hpp"
#include "result_text.hpp"

namespace ostrel {

namespace detail {

template <class T>
inline constexpr bool is_complex_number =
    boost::multiprecision::number_category<T>::value == boost::multiprecision::number_kind_complex;

// One binary part of a complex value. The library's conversion never returns
// when asked for exactly -1 significant digits (-2 in scientific notation),
// which it means as none, like any smaller count, and it cuts the count to an
// int, so that -2^32-1 becomes -1: such counts are passed as -3. Fixed
// notation, and both float fields with a digit count, write as many digits
// before the point as the part's decimal exponent.
template <class Part>
std::string part_text(const Part& part, std::streamsize digits, std::ios_base::fmtflags flags) {
    const bool scientific = (flags & std::ios_base::scientific) == std::ios_base::scientific;
    const bool fixed = !scientific && (flags & std::ios_base::fixed);
    if (digits < (fixed ? -3 : 0)) digits = -3;
    if (fixed || ((flags & std::ios_base::fixed) && digits >= 0)) {
        const std::int64_t exponent = part.backend().exponent();  // binary
        if (exponent > 0 && exponent <= Part::backend_type::max_exponent) {
            check_fixed_digits(digits, exponent * 30103 / 100000);
        }
    }
    return library_part_text(part, digits, flags);
}

// A real value. Every negative digit count means none, as it does for a
// binary part, but the library fails on some of them: a count of -1 in
// scientific notation, a count of -2^63 (its digit arithmetic overflows) and,
// in fixed notation, a count that rounds just above the leading digit (2.5
// with -1). Fixed notation keeps its negative counts: they round to the left
// of the point. Both float fields write fixed notation, where a negative
// count means none as in scientific notation: it is -3 there, which rounds to
// thousands.
template <class T>
std::string real_text(const T& value, std::streamsize digits, std::ios_base::fmtflags flags) {
    if (!(flags & std::ios_base::fixed)) return decimal_text(value, digits < 0 ? -3 : digits, flags);
    if ((flags & std::ios_base::scientific) && digits < 0) digits = -3;
    constexpr std::streamsize lowest_count = -(std::streamsize{1} << 40);
    if (digits < lowest_count) digits = lowest_count;
    if (!boost::multiprecision::isfinite(value)) return decimal_text(value, digits, flags);
    const std::int64_t order = value.backend().order();
    if (digits < 0 && digits + order + 1 == 0) {
        // The value rounds to one unit of 10^-digits or to zero, which the
        // library writes alike at any lower count; a tie goes to zero, the
        // even neighbour.
        const T unit = pow(T(10), T(-digits));
        if (abs(value) * 2 > unit) return (value.sign() < 0 ? T(-unit) : unit).str(digits, flags);
        return value.str(digits - 1, flags);
    }
    if (digits + order + 1 > 0) check_fixed_digits(digits, order);
    return decimal_text(value, digits, flags);
}

}  // namespace detail

template <class T>
std::string format_result(const T& value, std::streamsize digits, int format) {
    check_digits(digits);
    const std::ios_base::fmtflags flags = platform_flags(format);
    if constexpr (detail::is_complex_number<T>) {
        return detail::part_text(value.real(), digits, flags) + "+i*(" +
               detail::part_text(value.imag(), digits, flags) + ")";
    } else {
        return detail::real_text(value, digits, flags);
    }
}

// A complex value as the library writes it: its real part alone when the
// imaginary part is zero, else "(re,im)".
template <class T>
std::string derivative_text(const T& value, std::streamsize digits, int format) {
    check_digits(digits);
    const std::ios_base::fmtflags flags = platform_flags(format);
    if constexpr (detail::is_complex_number<T>) {
        const std::string real = detail::part_text(value.real(), digits, flags);
        if (value.imag() == 0) return real;
        return "(" + real + "," + detail::part_text(value.imag(), digits, flags) + ")";
    } else {
        return detail::real_text(value, digits, flags);
    }
}

}  // namespace ostrel
