#include "node_reading.hpp"

#include <stdexcept>
#include <vector>

#include "../conversions/message_text.hpp"
#include "parser_text.hpp"

namespace ostrel {

const char* const empty_text_message =
    "Expression string is empty or some substring within brackets is empty";
const char* const brackets_side_by_side_message =
    "Expression cannot be parsed: there may be no mathematical operation between brackets";
const char* const wrong_brackets_message =
    "The given expression contains the wrong location and / or number of brackets";
const char* const unknown_number_message = "Unknown number value: %s";
const char* const forbidden_first_character_message =
    "Variable name '%s' starts with the forbidden character '%s', a variable name cannot "
    "begin with a number or a point";
const char* const forbidden_characters_message =
    "Variable name '%s' contains forbidden characters: %s";
const char* const tree_too_tall_message =
    "Expression is nested too deeply: more than %s levels of operators, signs, function "
    "calls or brackets";

namespace {

bool is_operator_symbol(char c) { return operator_symbols.find(c) != std::string::npos; }

bool is_sign(char c) { return c == '+' || c == '-'; }

}  // namespace

void throw_unknown_number(const std::string& token) {
    throw std::invalid_argument(message_text(unknown_number_message, {token}));
}

namespace {

[[noreturn]] void refuse_tree_height() {
    throw std::invalid_argument(message_text(tree_too_tall_message, {std::to_string(max_tree_height)}));
}

// Removes the brackets that enclose the whole text, as often as they do.
// A bracket that never closes is removed together with the last character.
void strip_enclosing_brackets(std::string& text) {
    if (text.empty()) throw std::invalid_argument(empty_text_message);
    if (text.front() != '(') return;

    // closing[k]: where the "(" at k closes, or npos. Matching once makes every
    // removal O(1), however deep the brackets nest.
    std::vector<std::size_t> closing(text.size(), std::string::npos);
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '(') {
            open.push_back(k);
        } else if (text[k] == ')' && !open.empty()) {
            closing[open.back()] = k;
            open.pop_back();
        }
    }
    std::size_t first = 0;
    std::size_t last = text.size();  // one past the end
    while (first < last && text[first] == '(') {
        const std::size_t close = closing[first];
        if (close != std::string::npos && close + 1 < last) {
            if (text[close + 1] == '(') throw std::invalid_argument(brackets_side_by_side_message);
            break;
        }
        ++first;
        --last;
        if (first >= last) throw std::invalid_argument(empty_text_message);
    }
    text.erase(last);
    text.erase(0, first);
}

// The recorded "+" or "-" at `pos` is a sign after an operator. Looks further
// left, outside brackets, for the same symbol used as a binary operator or as
// a sign at the start; returns its index, or npos.
std::size_t find_binary_sign_to_the_left(const std::string& text, std::size_t pos) {
    const char symbol = text[pos];
    int depth = 0;
    for (std::size_t k = pos; k-- > 0;) {
        const char c = text[k];
        if (c == ')') ++depth;
        if (c == '(') --depth;
        if (depth != 0 || c != symbol) continue;
        if (k == 0) return 0;
        if (is_operator_symbol(text[k - 1]) || is_exponent_sign(text, k)) continue;
        return k;
    }
    return std::string::npos;
}

// A split at `pos` leaves in the left operand every other binary use of the
// same symbol, and each of them becomes one more level. Refuses the text at
// once when that chain alone is taller than the bound, instead of building
// thousands of levels first. Counted only where it is exact: in a balanced
// text, for occurrences after a character that is no operator.
void check_operator_chain(const std::string& text, std::size_t pos, std::size_t depth) {
    const std::size_t levels_left = max_tree_height - depth;  // below this node
    if ((pos + 1) / 2 + 1 <= levels_left || !brackets_balanced(text)) return;
    const char symbol = text[pos];
    std::size_t chain = 0;
    long nesting = 0;
    for (std::size_t k = 0; k < pos; ++k) {
        const char c = text[k];
        if (c == '(') ++nesting;
        if (c == ')') --nesting;
        if (nesting == 0 && c == symbol && k > 0 && !is_operator_symbol(text[k - 1]) &&
            text[k - 1] != 'e' && text[k - 1] != 'E') {
            ++chain;
        }
    }
    if (chain + 1 > levels_left) refuse_tree_height();
}

// Every sign of a leading run becomes one level, above its operand.
void check_sign_run(const std::string& text, std::size_t depth) {
    const std::size_t levels_left = max_tree_height - depth + 1;  // this node included
    std::size_t run = 0;
    while (run < text.size() && is_sign(text[run])) {
        if (++run >= levels_left) refuse_tree_height();
    }
}

node_reading sign_node(const std::string& text, std::size_t depth) {
    check_sign_run(text, depth);
    node_reading node{node_form::sign, std::string(1, text[0]), {}, text.substr(1), true};
    return node;
}

node_reading binary_node(const std::string& text, std::size_t pos, std::size_t depth) {
    check_operator_chain(text, pos, depth);
    return node_reading{node_form::binary, std::string(1, text[pos]), text.substr(0, pos),
                        text.substr(pos + 1), true};
}

node_reading call_node(const std::string& text, std::size_t open) {
    node_reading node{node_form::call, text.substr(0, open), {}, {}, false};
    std::string argument = text.substr(open + 1, text.size() - open - 2);
    const std::size_t comma = argument.find(',');
    if (comma == std::string::npos) {
        node.left_text = std::move(argument);
    } else {
        node.left_text = argument.substr(0, comma);
        node.right_text = argument.substr(comma + 1);
        node.has_right = true;
    }
    return node;
}

node_reading leaf(node_form form, std::string text) {
    return node_reading{form, std::move(text), {}, {}, false};
}

node_reading leaf_node(std::string text, int imaginary_unit) {
    if (text == "pi") return leaf(node_form::pi, std::move(text));
    if (imaginary_unit != no_imaginary_unit && text.size() == 1 &&
        text[0] == static_cast<char>(imaginary_unit)) {
        return leaf(node_form::imaginary_unit, std::move(text));
    }
    if (is_number_literal(text)) return leaf(node_form::number, std::move(text));

    if (forbidden_first_characters.find(text[0]) != std::string::npos) {
        throw std::invalid_argument(
            message_text(forbidden_first_character_message, {text, std::string_view(text.data(), 1)}));
    }
    std::string forbidden;
    for (auto at = search_forbidden_character(text.begin(), text.end()); at != text.end();
         at = search_forbidden_character(at + 1, text.cend())) {
        if (!forbidden.empty()) forbidden += ", ";
        forbidden += *at;
    }
    if (!forbidden.empty()) {
        throw std::invalid_argument(message_text(forbidden_characters_message, {text, forbidden}));
    }
    return leaf(node_form::variable, std::move(text));
}

}  // namespace

node_reading read_node_text(std::string text, std::size_t depth, int imaginary_unit) {
    if (depth > max_tree_height) refuse_tree_height();
    strip_enclosing_brackets(text);

    const operator_positions positions = find_operator_positions(text);
    for (const char symbol : operator_symbols) {
        const int found = positions.at(symbol);
        if (found < 0) continue;
        const auto pos = static_cast<std::size_t>(found);
        if (!is_sign(symbol)) return binary_node(text, pos, depth);
        if (pos == 0) return sign_node(text, depth);
        if (!is_operator_symbol(text[pos - 1])) return binary_node(text, pos, depth);

        // A sign inside the right operand (as in 1-2*-3): split at the same
        // symbol further left, so that the sign stays with its operand.
        const std::size_t binary = find_binary_sign_to_the_left(text, pos);
        if (binary == 0) return sign_node(text, depth);
        if (binary != std::string::npos) return binary_node(text, binary, depth);
    }

    if (text.back() == '(') throw std::invalid_argument(wrong_brackets_message);
    const std::size_t open = text.find('(');
    if (open != std::string::npos) return call_node(text, open);
    return leaf_node(std::move(text), imaginary_unit);
}

bool brackets_balanced(const std::string& text) {
    long depth = 0;
    for (const char c : text) {
        if (c == '(') ++depth;
        if (c == ')' && --depth < 0) return false;
    }
    return depth == 0;
}

void check_bracket_nesting(const std::string& text) {
    std::size_t depth = 0;
    for (const char c : text) {
        if (c == '(' && ++depth > max_tree_height) refuse_tree_height();
        if (c == ')' && depth > 0) --depth;
    }
}

}  // namespace ostrel
