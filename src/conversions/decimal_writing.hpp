// The text of a decimal number of the real type exactly as its str(digits,
// flags) writes it, without the string stream (and its locale) that str
// builds on every call to print its limbs.
#pragma once

#include <cstdint>
#include <ios>
#include <string>

#include "../numbers/numbers.hpp"
#include "decimal_fields.hpp"

namespace ostrel {

// A finite number given by its fields and its order (the decimal exponent of
// its first digit, as the number's order() gives it).
std::string decimal_number_text(const decimal_fields& fields, std::int32_t order,
                                std::intmax_t digits, std::ios_base::fmtflags flags);

// `number`, a decimal number of the real type, as number.str(digits, flags).
template <class T>
std::string decimal_text(const T& number, std::intmax_t digits, std::ios_base::fmtflags flags) {
    if (!boost::multiprecision::isfinite(number)) return number.str(digits, flags);
    // The fields are only read.
    return decimal_number_text(decimal_fields_of(const_cast<T&>(number)), number.backend().order(),
                               digits, flags);
}

}  // namespace ostrel
