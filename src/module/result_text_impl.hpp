#pragma once

#include <type_traits>

#include "fmtflags.hpp"
#include "result_text.hpp"

namespace ostrel {

template <class T>
std::string format_result(const T& value, std::streamsize digits, int format) {
    check_digits(digits);
    const std::ios_base::fmtflags flags = platform_flags(format);
    if constexpr (boost::multiprecision::number_category<T>::value ==
                  boost::multiprecision::number_kind_complex) {
        return value.real().str(digits, flags) + "+i*(" + value.imag().str(digits, flags) + ")";
    } else {
        return value.str(digits, flags);
    }
}

template <class T>
std::string derivative_text(const T& value, std::streamsize digits, int format) {
    check_digits(digits);
    return value.str(digits, platform_flags(format));
}

}  // namespace ostrel
