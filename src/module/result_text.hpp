// The texts that Python receives for a computed number. Written once for both
// number kinds and instantiated with each evaluator.
#pragma once

#include <cstdint>
#include <ios>
#include <string>

#include "../numbers/number_types.hpp"

namespace ostrel {

// Digit counts above this are refused: the library's conversion of a binary
// part takes time quadratic in the count and would hang on a large one.
inline constexpr std::streamsize max_result_digits = 100000;

// Throws std::invalid_argument for a digit count above max_result_digits.
void check_digits(std::streamsize digits);

// The same for a text that writes every digit before the point, as many as
// `decimal_exponent` says, and `digits` after it (none for a negative count).
void check_fixed_digits(std::streamsize digits, std::int64_t decimal_exponent);

// get and get_from_float: the library's text of a real value; for a complex
// value the real part, "+i*(", the imaginary part and ")".
template <class T>
std::string format_result(const T& value, std::streamsize digits, int format);

// get_derivative: a real value as format_result writes it, a complex value
// in the library's own form ("(re,im)", or the real part alone).
template <class T>
std::string derivative_text(const T& value, std::streamsize digits, int format);

#define OSTREL_DECLARE_TEXTS(P)                                                              \
    extern template std::string format_result(const mp_real_<P>&, std::streamsize, int);    \
    extern template std::string derivative_text(const mp_real_<P>&, std::streamsize, int);  \
    extern template std::string format_result(const mp_complex_<P>&, std::streamsize, int); \
    extern template std::string derivative_text(const mp_complex_<P>&, std::streamsize, int);
OSTREL_SUPPORTED_PRECISIONS(OSTREL_DECLARE_TEXTS)
#undef OSTREL_DECLARE_TEXTS

}  // namespace ostrel
