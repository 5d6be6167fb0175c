// The texts of the exceptions' messages.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace ostrel {

// `message` with its "%s" placeholders filled, in order, by `values`, through
// Boost.Format (compiled in this one unit).
std::string message_text(const char* message, std::initializer_list<std::string_view> values);

}  // namespace ostrel
