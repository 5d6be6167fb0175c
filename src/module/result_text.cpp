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

}  // namespace ostrel
