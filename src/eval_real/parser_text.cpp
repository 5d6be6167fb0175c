/*
 * Provides the character-level tests the parser makes before building a node: where each operator
 * may split a text, whether a sign belongs to a number's exponent, whether a whole text is a
 * number literal, and where a name holds a character it may not. Each test is a single
 * hand-written scan over a plain string, without std::regex. find_operator_positions calls
 * is_exponent_sign to tell 2e-3 from a subtraction.
 */
#include "parser_text.hpp"

#include <array>

namespace ostrel {

// The order of the symbols is their priority, lowest first, and a symbol's index here is its slot
// in find_operator_positions.
const std::string operator_symbols = "|&=><+-*/^";
const std::string operator_and_bracket_symbols = "()|&=><+-*/^";
// The characters a literal can be made of, which is_exponent_sign walks back over to find a
// number.
const std::string number_literal_characters = "+-0123456789.eE";
const std::string forbidden_first_characters = ".0123456789";

const char* const number_literal_pattern =
    R"(^([+-]?(?:[[:d:]]+\.?|[[:d:]]*\.[[:d:]]+))(?:[Ee][+-]?[[:d:]]+)?$)";
const char* const forbidden_character_pattern =
    R"([\(\)\[\]\{\}~!@#\$%\\\?,;`'\"\|&=><\+\*/\^-])";

namespace {

bool is_one_of(char c, const std::string& set) { return set.find(c) != std::string::npos; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_sign(char c) { return c == '+' || c == '-'; }

// Index of an operator character in operator_symbols.
int symbol_index(char c) { return static_cast<int>(operator_symbols.find(c)); }

}  // namespace

bool is_exponent_sign(const std::string& text, std::size_t index) {
    // Only a sign right after e or E can belong to an exponent; at index 0 there is no left
    // neighbour.
    if (index == 0 || (text[index - 1] != 'e' && text[index - 1] != 'E')) return false;
    // Walking left from the character before the 'e': any characters outside
    // both sets, then one or more number characters, then an operator, a
    // bracket or the start of the text.
    bool number_seen = false;
    // k starts at index - 2, the character before the e. In x+2e-3 it meets 2, then + and stops,
    // so the minus is an exponent sign; in a2e-1 the a before the 2 makes it a subtraction.
    for (std::size_t k = index - 1; k-- > 0;) {
        const char c = text[k];
        if (is_one_of(c, operator_and_bracket_symbols)) break;
        if (is_one_of(c, number_literal_characters)) {
            number_seen = true;
        } else if (number_seen) {
            return false;
        }
    }
    return number_seen;
}

operator_positions find_operator_positions(const std::string& text) {
    std::array<int, 10> found;
    found.fill(-1);
    int depth = 0;
    // Scanning from the right records each symbol's rightmost position outside brackets, so a-b-c
    // splits at its second minus into (a-b)-c.
    for (std::size_t i = text.size(); i-- > 0;) {
        const char c = text[i];
        if (c == ')') ++depth;
        if (c == '(') --depth;
        if (depth != 0) continue;
        const int symbol = symbol_index(c);
        // Only the rightmost find of each symbol counts, and a character that is no operator gives
        // a negative index and is passed over.
        if (symbol < 0 || found[static_cast<std::size_t>(symbol)] != -1) continue;
        auto& entry = found[static_cast<std::size_t>(symbol)];
        if (!is_sign(c) || i == 0) {
            entry = static_cast<int>(i);
        } else if (text[i - 1] == 'e' || text[i - 1] == 'E') {
            // A sign after e is recorded only when it is not an exponent's, so 2e-3 offers no
            // minus to split at, while abe-1 does.
            if (!is_exponent_sign(text, i)) entry = static_cast<int>(i);
        } else {
            // A run of signs: move onto the leftmost sign of the same kind.
            std::size_t recorded = i;
            std::size_t m = i;
            // Walks over the signs to the left whose kinds are still unfound. In a--b the minus at
            // index 1 is recorded, so the split leaves a and -b.
            while (m >= 1 && is_sign(text[m - 1]) &&
                   found[static_cast<std::size_t>(symbol_index(text[m - 1]))] == -1) {
                --m;
                if (text[m] == c) recorded = m;
            }
            entry = static_cast<int>(recorded);
            i = recorded;  // the signs in between are not judged again
        }
    }
    operator_positions positions;
    for (std::size_t k = 0; k < operator_symbols.size(); ++k) positions[operator_symbols[k]] = found[k];
    return positions;
}

bool is_number_literal(const std::string& text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skip_digits = [&] {
        const std::size_t start = i;
        while (i < n && is_digit(text[i])) ++i;
        return i - start;
    };
    // An optional sign, then digits, a point and digits, with at least one digit in all: 5. and .5
    // pass, while . and + do not.
    if (i < n && is_sign(text[i])) ++i;
    const std::size_t integer_digits = skip_digits();
    std::size_t fraction_digits = 0;
    if (i < n && text[i] == '.') {
        ++i;
        fraction_digits = skip_digits();
    }
    if (integer_digits == 0 && fraction_digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && is_sign(text[i])) ++i;
        // An exponent letter needs at least one digit after its optional sign, so 1e and 1e+ fail.
        if (skip_digits() == 0) return false;
    }
    // Any character left over fails the match, as does the empty text.
    return i == n;
}

std::string::const_iterator search_forbidden_character(std::string::const_iterator first,
                                                       std::string::const_iterator last) {
    // One look-up per character: names run to megabytes.
    static const std::array<bool, 256> forbidden = [] {
        std::array<bool, 256> table{};
        // The same characters as the class in forbidden_character_pattern; letters, digits and the
        // point stay allowed.
        for (const char c : std::string("()[]{}~!@#$%\\?,;`'\"|&=><+*/^-")) {
            table[static_cast<unsigned char>(c)] = true;
        }
        return table;
    }();
    for (; first != last; ++first) {
        // Each byte is read as unsigned char, so bytes above 127 index the table's upper half,
        // where every entry is false.
        if (forbidden[static_cast<unsigned char>(*first)]) return first;
    }
    return last;
}

}  // namespace ostrel
