// The text-level pieces of the parser: the number literal test, the search
// for characters that may not stand in a variable name, and the text of pi.
// std::regex on the published patterns is the oracle on short texts.
#include <cstring>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "eval_real/parser_text.hpp"
#include "test_support.hpp"

namespace {

using ostrel::is_number_literal;
using ostrel::search_forbidden_character;
using ostrel_test::for_every_text;

// The two published patterns, written out here so that std::regex checks the
// hand-written matchers against the languages as published.
const char* const literal_pattern_text =
    R"re(^([+-]?(?:[[:d:]]+\.?|[[:d:]]*\.[[:d:]]+))(?:[Ee][+-]?[[:d:]]+)?$)re";
// A single character class: three kinds of brackets, punctuation, both quote marks and every
// operator symbol, with '-' last so that it stands for itself.
const char* const forbidden_pattern_text = R"re([\(\)\[\]\{\}~!@#\$%\\\?,;`'\"\|&=><\+\*/\^-])re";

// The library's exported patterns must equal these texts byte for byte. The lengths, 65 and 45,
// also pin the count of backslashes, which the raw strings keep as written.
TEST(Patterns, AreThePublishedOnes) {
    EXPECT_STREQ(ostrel::number_literal_pattern, literal_pattern_text);
    EXPECT_STREQ(ostrel::forbidden_character_pattern, forbidden_pattern_text);
    EXPECT_EQ(std::strlen(literal_pattern_text), 65u);
    EXPECT_EQ(std::strlen(forbidden_pattern_text), 45u);
}

// '12.' and '1.e5' take the digits-then-optional-point branch, and '.5' takes the optional-digits,
// point, digits branch.
TEST(NumberLiteral, AcceptsEveryFormOfLiteral) {
    for (const char* text : {"0", "12", "12.", "12.5", ".5", "007", "1e5", "1E-5", "1.e5", "2e-3",
                             "+3", "+.5E3", "-3.0e+10"}) {
        EXPECT_TRUE(is_number_literal(text)) << text;
    }
}

// '.' and '-.e1' have no digit in the mantissa. '1e', '1e+' and '1.5e' have an exponent letter
// with no digits after it.
TEST(NumberLiteral, RejectsWhatIsNoLiteral) {
    for (const char* text : {"", ".", "+", "e5", "1e", "1e+", "1.5e", "-.e1", "1.2.3", "1,5",
                             "0x10", "1e5.5", " 1", "1 ", "1_000", "inf", "nan", "pi", "--1",
                             "1e--5", "1E5e5"}) {
        EXPECT_FALSE(is_number_literal(text)) << '"' << text << '"';
    }
}

// Only the hand-written matcher runs here; the pattern gives the expected answers. A million '7's
// form a literal, and so do a sign, mantissa, point, mantissa, 'e+' and mantissa. A trailing 'x'
// or a second point makes no literal.
TEST(NumberLiteral, MatchesLiteralsOfAMillionDigits) {
    for (const std::size_t digits : {100000u, 1000000u}) {
        const std::string mantissa(digits, '7');
        EXPECT_TRUE(is_number_literal(mantissa));
        EXPECT_TRUE(is_number_literal("-" + mantissa + "." + mantissa + "e+" + mantissa));
        EXPECT_FALSE(is_number_literal(mantissa + "x"));
        EXPECT_FALSE(is_number_literal(mantissa + "." + mantissa + "."));
    }
}

// Compiled on first use and shared by both agreement tests.
const std::regex& number_literal_regex() {
    static const std::regex pattern(literal_pattern_text, std::regex::ECMAScript);
    return pattern;
}

TEST(NumberLiteral, AgreesWithThePatternOnEveryShortText) {
    std::size_t literals = 0;
    std::string mismatch;
    bool mismatched = false;
    // The alphabet has 16 characters, so there are 16^5 = 1048576 texts of length 5 over it.
    for_every_text("+-.0123456789eEx", 5, [&](const std::string& text) {
        const bool expected = std::regex_match(text, number_literal_regex());
        literals += expected ? 1 : 0;
        // mismatched is reassigned on every call. The lambda returns false on a text where the two
        // answers differ and keeps that text in mismatch.
        mismatched = is_number_literal(text) != expected;
        if (mismatched) mismatch = text;
        return !mismatched;
    });
    EXPECT_FALSE(mismatched) << "differs from the pattern on \"" << mismatch << '"';
    // Makes sure the walk meets many literals, so that agreement means more than both sides saying
    // no.
    EXPECT_GT(literals, 100000u);
}

TEST(NumberLiteral, AgreesWithThePatternOnRandomLongerTexts) {
    // Digits weigh more, so that many texts come close to being literals.
    const std::string alphabet = "+-.eEx0123456789012345678901234567890123456789";
    std::mt19937 random(20240611);
    // Lengths 5 to 14 go beyond the short texts the exhaustive test walks through.
    std::uniform_int_distribution<std::size_t> length(5, 14);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::size_t literals = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text(length(random), ' ');
        for (char& c : text) c = alphabet[pick(random)];
        const bool expected = std::regex_match(text, number_literal_regex());
        literals += expected ? 1 : 0;
        ASSERT_EQ(is_number_literal(text), expected) << '"' << text << '"';
    }
    EXPECT_GT(literals, 1000u);  // the sample holds plenty of both answers
}

// Collects every forbidden character by restarting the search one past each hit, so 'x$y#$' yields
// '$#$'.
std::string forbidden_found(const std::string& text) {
    std::string found;
    for (auto at = search_forbidden_character(text.begin(), text.end()); at != text.end();
         at = search_forbidden_character(at + 1, text.cend())) {
        found += *at;
    }
    return found;
}

TEST(ForbiddenCharacter, FindsEachForbiddenCharacterFromLeftToRight) {
    EXPECT_EQ(forbidden_found("a$b"), "$");
    EXPECT_EQ(forbidden_found("a`b"), "`");
    EXPECT_EQ(forbidden_found("x\\y"), "\\");
    EXPECT_EQ(forbidden_found("a[b]c"), "[]");
    EXPECT_EQ(forbidden_found("x$y#$"), "$#$");
    // Every character of the pattern's class is found in its own place and in order.
    EXPECT_EQ(forbidden_found("()[]{}~!@#$%\\?,;`'\"|&=><+*/^-"),
              "()[]{}~!@#$%\\?,;`'\"|&=><+*/^-");
}

TEST(ForbiddenCharacter, FindsNothingInValidNames) {
    std::string high_bytes;
    // Bytes 128 to 255 lie outside the class, so names may hold them.
    for (int c = 128; c < 256; ++c) high_bytes += static_cast<char>(c);
    for (const std::string& text :
         {std::string("a_b"), std::string("x.1"), std::string("a:b"), std::string("a b"),
          std::string("Zz09"), std::string(), high_bytes}) {
        EXPECT_EQ(forbidden_found(text), "") << text;
    }
}

TEST(ForbiddenCharacter, SearchStaysWithinItsRange) {
    const std::string text = "ab$cd";
    // The end of the range comes back when nothing is found in it: the '$' at index 2 lies just
    // outside [0, 2), and [3, 5) holds only 'cd'.
    EXPECT_EQ(search_forbidden_character(text.begin(), text.begin() + 2), text.begin() + 2);
    EXPECT_EQ(search_forbidden_character(text.begin() + 3, text.end()), text.end());
}

TEST(ForbiddenCharacter, AgreesWithThePatternOnRandomTexts) {
    // regex_search gives the leftmost match, and the hand-written search must return the same
    // position. Since the pattern is one class, the match is always one character long.
    const std::regex pattern(forbidden_pattern_text, std::regex::ECMAScript);
    // Every byte value, with the forbidden ones and their look-alikes weighted up.
    std::string alphabet = "()[]{}~!@#$%\\?,;`'\"|&=><+*/^- .:_aZ09";
    // All 256 byte values, 0 included, follow the weighted characters, so characters outside the
    // class are drawn too.
    for (int c = 0; c < 256; ++c) alphabet += static_cast<char>(c);
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> length(0, 10);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int round = 0; round < 20000; ++round) {
        std::string text(length(random), ' ');
        for (char& c : text) c = alphabet[pick(random)];
        std::smatch match;
        const bool expected = std::regex_search(text.cbegin(), text.cend(), match, pattern);
        const auto found = search_forbidden_character(text.cbegin(), text.cend());
        ASSERT_EQ(found != text.cend(), expected) << text;
        if (expected) {
            ASSERT_EQ(found - text.cbegin(), match.position(0)) << text;
            ASSERT_EQ(match.length(0), 1);
        }
    }
}

TEST(PiText, HoldsThreeAndEightThousandThreeHundredDecimals) {
    const std::string pi = ostrel::pi_text;
    // 8302 characters: '3', the point and 8300 decimals.
    EXPECT_EQ(std::strlen(ostrel::pi_text), 8302u);
    EXPECT_EQ(pi.rfind("3.14159265358979323846", 0), 0u);
    EXPECT_EQ(pi.substr(pi.size() - 10), "2485309066");
    // Everything after '3.' is a digit.
    EXPECT_EQ(pi.find_first_not_of("0123456789", 2), std::string::npos);
}

TEST(PiText, RoundsToNearest) {
    // With 0 decimals the point stays: '3.'.
    EXPECT_EQ(ostrel::pi_text_rounded(0), "3.");
    EXPECT_EQ(ostrel::pi_text_rounded(1), "3.1");
    // 3.14159 rounds up at the fifth decimal, 9, giving 3.1416. At 40 decimals the 41st is 6,
    // which raises the last 1 to 2.
    EXPECT_EQ(ostrel::pi_text_rounded(4), "3.1416");
    EXPECT_EQ(ostrel::pi_text_rounded(40), "3.1415926535897932384626433832795028841972");
    // The text holds exactly 8300 decimals, and asking for all of them throws std::length_error
    // instead of returning the text.
    EXPECT_THROW(ostrel::pi_text_rounded(8300), std::length_error);
}

}  // namespace
