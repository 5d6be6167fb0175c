#include <stdexcept>

#include <boost/format.hpp>

#include "tree_walks.hpp"

namespace ostrel {

const char* const value_not_found_message =
    "The required value is not found during the calculation of the expression, variable name: "
    "'%s'";
const char* const function_not_found_message =
    "The required function is not found during the calculation of the expression, id: %s";
const char* const unknown_kind_message =
    "Unknown error during the calculation of the expression, id: %s, kind: %s";

void throw_value_not_found(const std::string& name) {
    throw std::invalid_argument((boost::format(value_not_found_message) % name).str());
}

void throw_function_not_found(const std::string& token, const char* message) {
    throw std::invalid_argument((boost::format(message) % token).str());
}

void throw_unknown_kind(const char* message, const std::string& token, char kind) {
    throw std::runtime_error((boost::format(message) % token % std::string(1, kind)).str());
}

}  // namespace ostrel
