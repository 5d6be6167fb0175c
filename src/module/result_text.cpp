/*
 * Checks on requested digit counts, run before any result text is written, so that a count too
 * large to convert in reasonable time is refused instead.
 */
#include <algorithm>
#include <stdexcept>
#include <string>

#include "../conversions/message_text.hpp"
#include "result_text.hpp"

namespace ostrel {

void check_digits(std::streamsize digits) {
    if (digits > max_result_digits) {
        throw std::invalid_argument(
            message_text("The number of digits %s exceeds the allowed maximum %s",
                         {std::to_string(digits), std::to_string(max_result_digits)}));
    }
}

void check_fixed_digits(std::streamsize digits, std::int64_t decimal_exponent) {
    // Only a positive exponent adds digits before the point, and a negative count writes none
    // after it: 5 digits with exponent 99998 checks 100003 and throws.
    if (decimal_exponent > 0) check_digits(std::max<std::streamsize>(digits, 0) + decimal_exponent);
}

}  // namespace ostrel
