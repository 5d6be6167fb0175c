#include <stdexcept>

#include <boost/format.hpp>

#include "result_text.hpp"

namespace ostrel {

void check_digits(std::streamsize digits) {
    if (digits > max_result_digits) {
        throw std::invalid_argument(
            (boost::format("The number of digits %s exceeds the allowed maximum %s") % digits %
             max_result_digits)
                .str());
    }
}

}  // namespace ostrel
