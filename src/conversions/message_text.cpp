/*
 * Builds the message through one boost::format, feeding each value in turn before reading the
 * text.
 */
#include "message_text.hpp"

#include <boost/format.hpp>

namespace ostrel {

std::string message_text(const char* message, std::initializer_list<std::string_view> values) {
    boost::format text(message);
    // With Boost.Format's default settings, more or fewer values than placeholders throw when fed
    // or when read.
    for (const std::string_view value : values) text % std::string(value);
    return text.str();
}

}  // namespace ostrel
