// What the text of one expression node makes of it. Both parsers read each
// node's text through a node_reader and only add the number type: reading a
// literal, pi or the imaginary unit into a value.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "text_span.hpp"

namespace ostrel {

class text_index;

// The tallest tree a text may give, counted in nodes from the root to the
// deepest leaf. Deeper texts are refused with tree_too_tall_message, so no
// walk can exhaust memory or time on a pathological text.
inline constexpr std::size_t max_tree_height = 10000;

inline constexpr int no_imaginary_unit = -1;

enum class node_form { binary, sign, call, pi, imaginary_unit, number, variable };

struct node_reading {
    node_form form;
    std::string token;        // operator symbol, function name, literal, "pi", unit or name
    text_span left_text;      // binary: left operand; call: first argument
    text_span right_text;     // binary and sign: right operand; call: second argument
    bool has_right = false;
};

// The nodes of one expression text. The text is indexed once, so that
// reading a node takes time near-linear in what the node itself holds,
// however long and deep the whole text is.
class node_reader {
public:
    // Refuses a text whose brackets nest deeper than max_tree_height.
    explicit node_reader(std::string text);
    node_reader(const node_reader&) = delete;
    node_reader& operator=(const node_reader&) = delete;
    ~node_reader();

    text_span whole_text() const;

    // Reads the node of `span` at `depth` (the root is at depth 1). The unit
    // is a character code or no_imaginary_unit. Throws std::invalid_argument
    // with the parser's messages; reading a literal's value is left to the
    // caller.
    node_reading read(text_span span, std::size_t depth, int imaginary_unit) const;

private:
    std::unique_ptr<const text_index> index_;
};

// True when every ")" closes an earlier "(" and none is left open.
bool brackets_balanced(const std::string& text);

// Refuses, before any node is built, a text whose brackets nest deeper than
// max_tree_height.
void check_bracket_nesting(const std::string& text);

// Throws std::invalid_argument with unknown_number_message for a literal that
// the number type cannot read.
[[noreturn]] void throw_unknown_number(const std::string& token);

extern const char* const empty_text_message;
extern const char* const brackets_side_by_side_message;
extern const char* const wrong_brackets_message;
extern const char* const unknown_number_message;          // one %s
extern const char* const forbidden_first_character_message;  // two %s
extern const char* const forbidden_characters_message;   // two %s
extern const char* const tree_too_tall_message;           // one %s: the bound

}  // namespace ostrel
