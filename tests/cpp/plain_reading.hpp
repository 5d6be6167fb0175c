// The plain parser that the indexed one must match: every node scans and
// copies its own text (find_operator_positions once per node), so a parse
// costs the text's length times the tree's height. Its trees and messages
// are the reference of the differential tests; it is kept for them only.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "conversions/message_text.hpp"
#include "eval_real/node_reading.hpp"
#include "eval_real/parser_text.hpp"

namespace plain {

using ostrel::max_tree_height;
using ostrel::node_form;

// One node as the plain parser splits it: its form, the token it shows, and the texts of its
// children still to be read. A sign node leaves left_text empty and puts its operand in
// right_text. has_right tells whether right_text is a child: it is true for binary and sign nodes
// and for two-argument calls, and false for one-argument calls and leaves.
struct reading {
    node_form form;
    std::string token;
    std::string left_text;
    std::string right_text;
    bool has_right = false;
};

inline bool is_operator_symbol(char c) { return ostrel::operator_symbols.find(c) != std::string::npos; }

inline bool is_sign(char c) { return c == '+' || c == '-'; }

// Every height refusal goes through here, so each one carries the same message, filled with
// max_tree_height.
[[noreturn]] inline void refuse_tree_height() {
    throw std::invalid_argument(ostrel::message_text(ostrel::tree_too_tall_message,
                                                     {std::to_string(max_tree_height)}));
}

// Peels brackets that enclose the whole text, one pair per round. The first loop matches each '('
// with its ')' by a stack. A ')' with no open bracket is ignored, and an unclosed '(' keeps npos.
// Because first and last index the unchanged text, these matches stay valid while peeling. An
// empty text, or one that peels to nothing such as "()", throws the empty-text message.
inline void strip_enclosing_brackets(std::string& text) {
    if (text.empty()) throw std::invalid_argument(ostrel::empty_text_message);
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
    std::size_t last = text.size();
    // The front bracket is peeled when it is unclosed or closes at the current end. For "((a))",
    // closing[0] is 4, so one round leaves first=1, last=4. closing[1] is 3, so a second round
    // leaves "a".
    while (first < last && text[first] == '(') {
        const std::size_t close = closing[first];
        // The front bracket closes before the end, so it does not enclose everything. In "(a)+b"
        // the text stays as it is, while "(a)(b)" throws because its brackets stand side by side.
        if (close != std::string::npos && close + 1 < last) {
            if (text[close + 1] == '(') {
                throw std::invalid_argument(ostrel::brackets_side_by_side_message);
            }
            break;
        }
        ++first;
        --last;
        if (first >= last) throw std::invalid_argument(ostrel::empty_text_message);
    }
    text = text.substr(first, last - first);
}

// Scans leftwards from pos for the same sign at bracket depth 0. Going left, ')' raises the depth
// and '(' lowers it. An occurrence is skipped when it follows another operator or is_exponent_sign
// marks it as an exponent's sign, since then it is unary. The result is 0 for a sign that starts
// the text, the index of a binary one, or npos when there is none.
inline std::size_t find_binary_sign_to_the_left(const std::string& text, std::size_t pos) {
    const char symbol = text[pos];
    int depth = 0;
    for (std::size_t k = pos; k-- > 0;) {
        const char c = text[k];
        if (c == ')') ++depth;
        if (c == '(') --depth;
        if (depth != 0 || c != symbol) continue;
        if (k == 0) return 0;
        if (is_operator_symbol(text[k - 1]) || ostrel::is_exponent_sign(text, k)) continue;
        return k;
    }
    return std::string::npos;
}

// True only when every ')' closes an earlier '(' and none stays open. Unlike the stack matching
// above, a stray ')' makes it false.
inline bool balanced(const std::string& text) {
    long depth = 0;
    for (const char c : text) {
        if (c == '(') ++depth;
        if (c == ')' && --depth < 0) return false;
    }
    return depth == 0;
}

// Callers have already checked that depth is at most max_tree_height, so levels_left cannot wrap.
// The quick exit skips counting when even an operator on every other character before pos would
// fit, or when the brackets do not balance. For pos=5, (5+1)/2+1 is 4, so counting starts only
// when fewer than 4 levels are left.
inline void check_operator_chain(const std::string& text, std::size_t pos, std::size_t depth) {
    const std::size_t levels_left = max_tree_height - depth;
    if ((pos + 1) / 2 + 1 <= levels_left || !balanced(text)) return;
    std::size_t chain = 0;
    long nesting = 0;
    for (std::size_t k = 0; k < pos; ++k) {
        const char c = text[k];
        if (c == '(') ++nesting;
        if (c == ')') --nesting;
        // Counts earlier binary uses of the same symbol at nesting 0. Each one will add a level to
        // the left spine. Uses that are first in the text, follow an operator, or follow 'e' or
        // 'E' (an exponent's sign) are not counted.
        if (nesting == 0 && c == text[pos] && k > 0 && !is_operator_symbol(text[k - 1]) &&
            text[k - 1] != 'e' && text[k - 1] != 'E') {
            ++chain;
        }
    }
    if (chain + 1 > levels_left) refuse_tree_height();
}

// Each sign in a leading run becomes a nested sign node one level deeper, so a run reaching
// levels_left is refused. At depth 1 that means a run of max_tree_height signs. The node keeps
// only the first sign and hands the rest of the text to its child.
inline reading sign_node(const std::string& text, std::size_t depth) {
    const std::size_t levels_left = max_tree_height - depth + 1;
    std::size_t run = 0;
    while (run < text.size() && is_sign(text[run])) {
        if (++run >= levels_left) refuse_tree_height();
    }
    return reading{node_form::sign, std::string(1, text[0]), {}, text.substr(1), true};
}

inline reading binary_node(const std::string& text, std::size_t pos, std::size_t depth) {
    check_operator_chain(text, pos, depth);
    return reading{node_form::binary, std::string(1, text[pos]), text.substr(0, pos),
                   text.substr(pos + 1), true};
}

// The token is the name before the first '(', and the argument lies between that bracket and the
// last character. The argument splits at its first comma: "f(a,b)" gives "a" and "b", while
// "sin(c)" gives a left child only.
inline reading call_node(const std::string& text, std::size_t open) {
    reading node{node_form::call, text.substr(0, open), {}, {}, false};
    const std::string argument = text.substr(open + 1, text.size() - open - 2);
    const std::size_t comma = argument.find(',');
    if (comma == std::string::npos) {
        node.left_text = argument;
    } else {
        node.left_text = argument.substr(0, comma);
        node.right_text = argument.substr(comma + 1);
        node.has_right = true;
    }
    return node;
}

// A leaf's own reading (names, literals, pi, the unit and their messages)
// is the parser's, on the leaf's text alone.
inline reading leaf_node(const std::string& text, int imaginary_unit) {
    const ostrel::node_reader reader(text);
    const ostrel::node_reading leaf = reader.read(reader.whole_text(), 1, imaginary_unit);
    return reading{leaf.form, leaf.token, {}, {}, false};
}

// The depth check comes first, so a text nested too deep is refused before any work on it. Symbols
// are tried in the order of operator_symbols. A sign right after another operator, as in "2*-3",
// is unary there. In that case the nearest binary use of the same sign to its left is taken, and
// when there is none the next symbol is tried.
inline reading read_node_text(std::string text, std::size_t depth, int imaginary_unit) {
    if (depth > max_tree_height) refuse_tree_height();
    strip_enclosing_brackets(text);
    const ostrel::operator_positions positions = ostrel::find_operator_positions(text);
    for (const char symbol : ostrel::operator_symbols) {
        const int found = positions.at(symbol);
        if (found < 0) continue;
        const auto pos = static_cast<std::size_t>(found);
        if (!is_sign(symbol)) return binary_node(text, pos, depth);
        if (pos == 0) return sign_node(text, depth);
        if (!is_operator_symbol(text[pos - 1])) return binary_node(text, pos, depth);
        const std::size_t binary = find_binary_sign_to_the_left(text, pos);
        if (binary == 0) return sign_node(text, depth);
        if (binary != std::string::npos) return binary_node(text, binary, depth);
    }
    // strip_enclosing_brackets has thrown on empty text, so back() is safe to read here. A text
    // ending in '(' is refused before it could be read as a call.
    if (text.back() == '(') throw std::invalid_argument(ostrel::wrong_brackets_message);
    const std::size_t open = text.find('(');
    if (open != std::string::npos) return call_node(text, open);
    return leaf_node(text, imaginary_unit);
}

// The nodes of the text's tree in preorder, one "kind:token/children" each,
// or "error: " and the message of the first failure; `check_literal` throws
// for a literal that the number type cannot read.
template <class CheckLiteral>
std::string listing(const std::string& text, int imaginary_unit, CheckLiteral check_literal) {
    // A text still to be read, with the depth its node will take; the root is at depth 1.
    struct pending_text {
        std::string text;
        std::size_t depth;
    };
    std::string result;
    try {
        ostrel::check_bracket_nesting(text);
        // An explicit stack instead of recursion keeps very tall trees off the call stack. The
        // first invalid_argument ends the listing and discards whatever has been listed so far.
        std::vector<pending_text> pending{{text, 1}};
        while (!pending.empty()) {
            pending_text work = std::move(pending.back());
            pending.pop_back();
            reading node = read_node_text(std::move(work.text), work.depth, imaginary_unit);
            switch (node.form) {
                case node_form::sign:
                    // A sign node lists as a two-child function whose left child is a literal
                    // zero, as in "f:-/2 n:0/0 ", followed by its operand.
                    result += "f:" + node.token + "/2 n:0/0 ";
                    pending.push_back({std::move(node.right_text), work.depth + 1});
                    break;
                case node_form::binary:
                case node_form::call:
                    result += "f:" + node.token + (node.has_right ? "/2 " : "/1 ");
                    if (node.has_right) pending.push_back({std::move(node.right_text), work.depth + 1});
                    // The left child is pushed last so it is popped first, which keeps the listing
                    // in preorder.
                    pending.push_back({std::move(node.left_text), work.depth + 1});
                    break;
                case node_form::variable:
                    result += "v:" + node.token + "/0 ";
                    break;
                case node_form::number:
                    // If check_literal throws std::invalid_argument, the literal's failure becomes
                    // the listing's error.
                    check_literal(node.token);
                    result += "n:" + node.token + "/0 ";
                    break;
                // Pi and the unit are listed as numbers without passing through check_literal.
                case node_form::pi:
                case node_form::imaginary_unit:
                    result += "n:" + node.token + "/0 ";
                    break;
            }
        }
    } catch (const std::invalid_argument& error) {
        return std::string("error: ") + error.what();
    }
    return result;
}

}  // namespace plain
