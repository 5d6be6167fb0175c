/*
 * Message templates and throw helpers for failures during evaluation. A missing variable or
 * function raises std::invalid_argument, and an unexpected node kind raises std::runtime_error.
 * Each text comes from message_text, which fills the %s slots in order.
 */
#include <stdexcept>

#include "../conversions/message_text.hpp"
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
    throw std::invalid_argument(message_text(value_not_found_message, {name}));
}

void throw_function_not_found(const std::string& token, const char* message) {
    throw std::invalid_argument(message_text(message, {token}));
}

void throw_unknown_kind(const char* message, const std::string& token, char kind) {
    // The kind byte becomes a one-character string_view over the parameter itself, and that view
    // fills the message's second %s.
    throw std::runtime_error(message_text(message, {token, std::string_view(&kind, 1)}));
}

}  // namespace ostrel
