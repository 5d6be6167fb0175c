// Text-level pieces of the expression parser, shared by the real and the
// complex evaluator. Nothing here depends on a number type, so it is compiled
// once.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace ostrel {

// The operators in the order in which a node seeks a split, lowest priority first.
extern const std::string operator_symbols;              // "|&=><+-*/^"
extern const std::string operator_and_bracket_symbols;  // "()|&=><+-*/^"
extern const std::string number_literal_characters;     // "+-0123456789.eE"
extern const std::string forbidden_first_characters;    // ".0123456789"

// The languages of is_number_literal and search_forbidden_character, written
// as ECMAScript patterns. Both tests are hand-written matchers of exactly
// these languages: std::regex recurses once per character and would overflow
// the stack on literals of tens of thousands of digits.
extern const char* const number_literal_pattern;
extern const char* const forbidden_character_pattern;

// "3." and the first 8300 decimals of pi.
inline constexpr std::size_t pi_text_size = 8303;
extern const char pi_text[pi_text_size];

// pi rounded to nearest at `decimals` decimals (8299 at most), as "3." and
// its decimals.
std::string pi_text_rounded(std::size_t decimals);

// Operator character -> index at which a text may be split for it, or -1.
using operator_positions = std::unordered_map<char, int>;

operator_positions find_operator_positions(const std::string& text);

// True when the "+" or "-" at `index` is the sign of a number's exponent, as
// in 2e-3 (its left neighbour is "e" or "E" and a number stands before that).
bool is_exponent_sign(const std::string& text, std::size_t index);

// True when the whole text is a number literal: optional sign, digits with an
// optional point, optional exponent.
bool is_number_literal(const std::string& text);

// The leftmost character of [first, last) that may not stand in a variable
// name, or last when there is none.
std::string::const_iterator search_forbidden_character(std::string::const_iterator first,
                                                       std::string::const_iterator last);

}  // namespace ostrel
