/*
 * Turns one span of an expression text into one parse-tree node: a binary split, a leading sign, a
 * function call or a leaf. The constructor checks bracket nesting, then indexes the text once.
 * read strips enclosing brackets, asks the index where each operator symbol may split the span,
 * and falls back to a call or a leaf when no split applies. The caller passes each returned
 * operand span back to read at one more depth. The height checks here refuse a text as soon as its
 * chain of levels would pass max_tree_height.
 */
#include "node_reading.hpp"

#include <stdexcept>

#include "../conversions/message_text.hpp"
#include "parser_text.hpp"
#include "text_index.hpp"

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

// True for each of the ten operator characters, the two signs included.
bool is_operator_symbol(char c) { return operator_symbols.find(c) != std::string::npos; }

bool is_sign(char c) { return c == '+' || c == '-'; }

}  // namespace

void throw_unknown_number(const std::string& token) {
    throw std::invalid_argument(message_text(unknown_number_message, {token}));
}

namespace {

// Puts the bound itself into the message, as in "more than 10000 levels".
[[noreturn]] void refuse_tree_height() {
    throw std::invalid_argument(message_text(tree_too_tall_message, {std::to_string(max_tree_height)}));
}

// Removes the brackets that enclose the whole span, as often as they do.
// A bracket that never closes is removed together with the last character.
text_span strip_enclosing_brackets(const text_index& index, text_span span) {
    const std::string& text = index.text();
    // A span must hold at least one character, which lets later steps read its first and last
    // characters.
    if (span.first >= span.last) throw std::invalid_argument(empty_text_message);
    // Each pass looks at the opening bracket. If it closes before the last character, the span is
    // not enclosed, and a '(' right after that close, as in (a)(b), has no operator between them.
    // Otherwise (it closes on the last character, or never) one character goes from each end. For
    // ((x)) two passes leave x; () becomes empty and is refused.
    while (text[span.first] == '(') {
        const std::size_t close = index.closing_bracket(span.first);
        if (close != no_position && close + 1 < span.last) {
            if (text[close + 1] == '(') throw std::invalid_argument(brackets_side_by_side_message);
            break;
        }
        ++span.first;
        --span.last;
        if (span.first >= span.last) throw std::invalid_argument(empty_text_message);
    }
    return span;
}

// A split at `pos` leaves in the left operand every other binary use of the
// same symbol, and each of them becomes one more level. Refuses the text at
// once when that chain alone is taller than the bound, instead of building
// thousands of levels first. Counted only where it is exact: in a balanced
// text, for occurrences after a character that is no operator.
void check_operator_chain(const text_index& index, text_span span, std::size_t pos,
                          std::size_t depth) {
    // read refuses a depth above max_tree_height before any node is built, so this subtraction
    // cannot wrap.
    const std::size_t levels_left = max_tree_height - depth;  // below this node
    // A left operand of n = pos - first characters holds at most (n + 1) / 2 uses of the symbol.
    // With 9999 levels left and n = 100, (100 + 1) / 2 + 1 = 51 fits, so nothing is counted.
    // Unbalanced text is left to read's own depth check at each level.
    if ((pos - span.first + 1) / 2 + 1 <= levels_left || !index.balanced(span)) return;
    // The counted chain plus one more level must fit below this node, else the text is refused
    // before any of it is built.
    if (index.operator_chain(span, pos) + 1 > levels_left) refuse_tree_height();
}

// Every sign of a leading run becomes one level, above its operand.
node_reading sign_node(const text_index& index, text_span span, std::size_t depth) {
    // Unlike the binary check, this node itself counts. At depth 1 there are 10000 levels, so a
    // run of 10000 leading signs, which would leave no level for its operand, is refused.
    const std::size_t levels_left = max_tree_height - depth + 1;  // this node included
    if (index.leading_signs(span) >= levels_left) refuse_tree_height();
    // Only the first sign becomes this node; the rest of the run stays in the right operand and is
    // read again one level down.
    return node_reading{node_form::sign, std::string(1, index.text()[span.first]), {},
                        {span.first + 1, span.last}, true};
}

node_reading binary_node(const text_index& index, text_span span, std::size_t pos,
                         std::size_t depth) {
    check_operator_chain(index, span, pos, depth);
    return node_reading{node_form::binary, std::string(1, index.text()[pos]), {span.first, pos},
                        {pos + 1, span.last}, true};
}

node_reading call_node(const text_index& index, text_span span, std::size_t open) {
    // The argument is everything between the bracket at `open` and the span's last character,
    // which is dropped as the closing bracket.
    const text_span argument{open + 1, span.last - 1};
    // The name is the text before the bracket. Without a comma, the whole argument is the single
    // left operand, as in sin(x).
    node_reading node{node_form::call, index.text().substr(span.first, open - span.first),
                      argument, {}, false};
    // A comma splits the argument in two: log(2,8) gives left 2 and right 8.
    const std::size_t comma = index.first_comma(argument);
    if (comma != no_position) {
        node.left_text = {argument.first, comma};
        node.right_text = {comma + 1, argument.last};
        node.has_right = true;
    }
    return node;
}

node_reading leaf(node_form form, std::string text) {
    return node_reading{form, std::move(text), {}, {}, false};
}

node_reading leaf_node(std::string text, int imaginary_unit) {
    // The order of tests decides between readings. pi is never a variable name, and the imaginary
    // unit is tried only when the caller gives one, and only as a single character.
    if (text == "pi") return leaf(node_form::pi, std::move(text));
    if (imaginary_unit != no_imaginary_unit && text.size() == 1 &&
        text[0] == static_cast<char>(imaginary_unit)) {
        return leaf(node_form::imaginary_unit, std::move(text));
    }
    // Numbers are tested before the first-character rule, so 1.5 is a literal while 1x is refused.
    // text[0] exists because empty spans were refused when brackets were stripped.
    if (is_number_literal(text)) return leaf(node_form::number, std::move(text));

    if (forbidden_first_characters.find(text[0]) != std::string::npos) {
        throw std::invalid_argument(
            message_text(forbidden_first_character_message, {text, std::string_view(text.data(), 1)}));
    }
    std::string forbidden;
    // Every forbidden character is listed in the message, repeats included, joined by commas: a$b#
    // gives "$, #".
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

node_reader::node_reader(std::string text) {
    // Nesting is checked on the raw text, so a text that is too deep is refused before the index
    // is built; the text is then handed to the index, through which read sees it.
    check_bracket_nesting(text);
    index_ = std::make_unique<const text_index>(std::move(text));
}

node_reader::~node_reader() = default;

text_span node_reader::whole_text() const { return {0, index_->text().size()}; }

node_reading node_reader::read(text_span span, std::size_t depth, int imaginary_unit) const {
    const text_index& index = *index_;
    const std::string& text = index.text();
    if (depth > max_tree_height) refuse_tree_height();
    span = strip_enclosing_brackets(index, span);

    // The loop follows operator_symbols, lowest priority first, so the first symbol with a
    // position gives the split, and the lowest-priority operator becomes this node.
    const span_positions positions = index.operator_positions(span);
    for (std::size_t symbol = 0; symbol < operator_symbols.size(); ++symbol) {
        const std::size_t pos = positions[symbol];
        if (pos == no_position) continue;
        if (!is_sign(operator_symbols[symbol])) return binary_node(index, span, pos, depth);
        if (pos == span.first) return sign_node(index, span, depth);
        // A sign after a character that is no operator is binary, as the minus in a-b.
        if (!is_operator_symbol(text[pos - 1])) return binary_node(index, span, pos, depth);

        // A sign inside the right operand (as in 1-2*-3): split at the same
        // symbol further left, so that the sign stays with its operand.
        const std::size_t binary = index.binary_sign_to_the_left(span, pos);
        // A split at the span's start is a leading sign. With no binary use to the left at all,
        // the search moves on to the next symbol.
        if (binary == span.first) return sign_node(index, span, depth);
        if (binary != no_position) return binary_node(index, span, binary, depth);
    }

    // With no operator split left, a span ending in '(' can be neither a call nor a leaf.
    if (text[span.last - 1] == '(') throw std::invalid_argument(wrong_brackets_message);
    const std::size_t open = index.first_open_bracket(span);
    if (open != no_position) return call_node(index, span, open);
    return leaf_node(text.substr(span.first, span.last - span.first), imaginary_unit);
}

bool brackets_balanced(const std::string& text) {
    // Signed, so a ')' before its '(' shows at once as a negative depth, and the scan stops there,
    // as in )(.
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
        // The 10001st open bracket at once is refused before the rest of the text is scanned.
        if (c == '(' && ++depth > max_tree_height) refuse_tree_height();
        // A ')' with nothing open is ignored, so this bounds only the nesting and does not judge
        // balance.
        if (c == ')' && depth > 0) --depth;
    }
}

}  // namespace ostrel
