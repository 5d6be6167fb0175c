// The indexed parser against the plain one (plain_reading.hpp): the same
// split positions for every piece of a text, and the same trees and the same
// first message for random texts, the corpus and tall texts at the height
// bound, real and complex.
#include <algorithm>
#include <cstddef>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "eval_real/text_index.hpp"
#include "plain_reading.hpp"
#include "test_support.hpp"

namespace {

using complex16 = ostrel::treecalc_complex<ostrel::mp_complex_<16>>;

// --- the split positions of every piece of a text ---------------------------

std::string random_text(std::mt19937& random, const std::string& alphabet, std::size_t max_length) {
    // Lengths run from 0 to max_length inclusive, so the empty text is among the draws.
    std::uniform_int_distribution<std::size_t> length(0, max_length);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text(length(random), ' ');
    for (char& c : text) c = alphabet[pick(random)];
    return text;
}

// Turns an absolute index position into one within the piece, mapping no_position to -1, the
// encoding find_operator_positions uses for an absent operator.
int relative(std::size_t position, std::size_t first) {
    return position == ostrel::no_position ? -1 : static_cast<int>(position - first);
}

// Every question the parser asks of a span, answered by the index and by a
// scan of the span's own copy.
void check_every_span(const std::string& text) {
    // One index is built over the whole text and asked about every span. The reference scans a
    // fresh copy of each span instead. A text of n characters has (n+1)(n+2)/2 spans, empty ones
    // included: 14 characters give 120.
    const ostrel::text_index index(text);
    for (std::size_t first = 0; first <= text.size(); ++first) {
        for (std::size_t last = first; last <= text.size(); ++last) {
            const std::string piece = text.substr(first, last - first);
            const ostrel::text_span span{first, last};
            SCOPED_TRACE("text " + text + ", piece " + piece);
            // The reference answer, with positions counted from the start of the copy.
            const ostrel::operator_positions expected = ostrel::find_operator_positions(piece);
            const ostrel::span_positions found = index.operator_positions(span);
            for (std::size_t s = 0; s < ostrel::operator_symbols.size(); ++s) {
                const char symbol = ostrel::operator_symbols[s];
                ASSERT_EQ(relative(found[s], first), expected.at(symbol)) << "operator " << symbol;
                const int pos = expected.at(symbol);
                // A position of 0 or -1 has no left neighbour, so the sign and chain checks below
                // need pos > 0.
                if (pos <= 0) continue;
                const auto at = static_cast<std::size_t>(pos);
                // The leftward search is asked only for a sign standing right after another
                // operator symbol, such as the second '-' of 'a--b'.
                if (plain::is_sign(symbol) && plain::is_operator_symbol(piece[at - 1])) {
                    const std::size_t left = plain::find_binary_sign_to_the_left(piece, at);
                    ASSERT_EQ(relative(index.binary_sign_to_the_left(span, first + at), first),
                              left == std::string::npos ? -1 : static_cast<int>(left));
                }
                // The chain count is compared only on balanced pieces. The reference counts
                // earlier copies of the same symbol at bracket level 0 that follow neither an
                // operator symbol nor 'e' or 'E'.
                if (plain::balanced(piece)) {
                    std::size_t chain = 0;
                    long nesting = 0;
                    for (std::size_t k = 0; k < at; ++k) {
                        nesting += (piece[k] == '(') - (piece[k] == ')');
                        // Example: in 'a-b-c' with '-' at 3, the '-' at 1 follows 'a', so chain is
                        // 1. In '2e-3-x' with '-' at 4, the '-' at 2 follows 'e' and is not
                        // counted, so chain is 0.
                        chain += nesting == 0 && piece[k] == symbol && k > 0 &&
                                 !plain::is_operator_symbol(piece[k - 1]) &&
                                 piece[k - 1] != 'e' && piece[k - 1] != 'E';
                    }
                    ASSERT_EQ(index.operator_chain(span, first + at), chain);
                }
            }
            ASSERT_EQ(index.balanced(span), plain::balanced(piece));
            // Leading signs are the run at the start of the piece that plain::is_sign accepts.
            std::size_t signs = 0;
            while (signs < piece.size() && plain::is_sign(piece[signs])) ++signs;
            ASSERT_EQ(index.leading_signs(span), signs);
            // Comma and bracket searches are plain first-occurrence scans, brackets or not.
            const std::size_t comma = piece.find(',');
            ASSERT_EQ(relative(index.first_comma(span), first),
                      comma == std::string::npos ? -1 : static_cast<int>(comma));
            const std::size_t open = piece.find('(');
            ASSERT_EQ(relative(index.first_open_bracket(span), first),
                      open == std::string::npos ? -1 : static_cast<int>(open));
        }
    }
}

TEST(SpanPositions, MatchTheScanOfEveryPiece) {
    // A fixed seed makes every failing text reproducible.
    std::mt19937 random(20240917);
    // Brackets, every operator, exponent letters, number and name characters
    // and the comma that starts a call's second argument.
    const std::string alphabet = "()+-*/^|&=<>eE1.x,";
    for (int round = 0; round < 1500; ++round) {
        check_every_span(random_text(random, alphabet, 14));
        // An ASSERT inside check_every_span returns only from that helper. The test therefore
        // checks HasFatalFailure itself and stops at the first failing text.
        if (HasFatalFailure()) return;
    }
    // A second alphabet dense in signs and exponent letters, where the rules for sign runs and
    // exponent signs meet most often.
    const std::string signs_and_exponents = "+-eE1x(),*";
    for (int round = 0; round < 1500; ++round) {
        check_every_span(random_text(random, signs_and_exponents, 16));
        if (HasFatalFailure()) return;
    }
}

TEST(SpanPositions, MatchTheScanAroundTheWorkedExamples) {
    for (const char* example :
         {"2e-3", "x*1e-3", "x1e-3", "e-3", "1xe-3", "a--b", "5*--3", "a-+-b", "a-+b-c", "-x",
          "x=-1", "1-2*-3", "2^3^2", "(a+b)*c", "f(x-1)+2", "a+(b", "c-a)+(b", "2e+-3",
          "f(1,xe-3)", "f(x,1e-3)", "g(a,1e+2-1e-3,b)", "1.5e-3e-2", "-+-+a-+-b"}) {
        // Each example appears twice: once after 'y+' outside brackets, and once after an
        // unmatched ')' and an unclosed '('. For '2e-3' this gives 'y+2e-3)-(2e-3', so spans start
        // and end at every offset around it.
        check_every_span(std::string("y+") + example + ")-(" + example);
        if (HasFatalFailure()) return;
    }
}

// --- whole trees --------------------------------------------------------------

template <class Node>
std::string listing_of_tree(const Node& root) {
    // Lists the nodes in preorder with an explicit stack, so a tree thousands of levels tall needs
    // no recursion. Each entry is the kind, ':', the token, '/' and the number of children.
    std::string result;
    std::vector<const Node*> pending{&root};
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        const int children = (node->left ? 1 : 0) + (node->right ? 1 : 0);
        result += std::string(1, node->kind) + ":" + node->token + "/" + std::to_string(children) + " ";
        // Right is pushed before left, so left is popped and listed first.
        if (node->right) pending.push_back(node->right.get());
        if (node->left) pending.push_back(node->left.get());
    }
    return result;
}

// The literal check handed to the plain parser. It judges a token by the tree type's own number
// conversion and turns any exception from it into throw_unknown_number.
template <class Tree>
void check_literal(const std::string& token) {
    try {
        Tree::number_from_text(token);
    } catch (...) {
        ostrel::throw_unknown_number(token);
    }
}

std::string real_listing(const std::string& text) {
    // A refusal becomes a string starting with 'error: ', so a refused text compares by its
    // message against the plain listing. Exceptions other than std::invalid_argument escape and
    // fail the test.
    try {
        return listing_of_tree(ostrel_test::tree16(text));
    } catch (const std::invalid_argument& error) {
        return std::string("error: ") + error.what();
    }
}

std::string complex_listing(const std::string& text, char unit) {
    try {
        return listing_of_tree(complex16(unit, text));
    } catch (const std::invalid_argument& error) {
        return std::string("error: ") + error.what();
    }
}

void expect_same_trees(const std::string& text) {
    EXPECT_EQ(real_listing(text),
              plain::listing(text, ostrel::no_imaginary_unit, check_literal<ostrel_test::tree16>))
        << "real: " << text;
    // 'e' serves both as imaginary unit and as exponent letter, so the complex trees with unit 'e'
    // cover texts where the two uses meet.
    for (const char unit : {'i', 'e'}) {
        EXPECT_EQ(complex_listing(text, unit), plain::listing(text, unit, check_literal<complex16>))
            << "complex, unit " << unit << ": " << text;
    }
}

TEST(Trees, MatchOnRandomCharacters) {
    std::mt19937 random(7);
    // '$' is a forbidden name character and 'i' an imaginary unit, so refusals and unit tokens
    // both turn up.
    const std::string alphabet = "()+-*/^|&=<>eE1.x,i$";
    for (int round = 0; round < 20000; ++round) expect_same_trees(random_text(random, alphabet, 18));
}

// Random expressions of tokens: names, literals, calls, signs and brackets,
// mostly well formed, some with a stray token.
std::string random_expression(std::mt19937& random, int depth) {
    // Some leaves are meant to be refused: '3e' and '2x' start with a digit, 'x$' holds a
    // forbidden character and '1e99999999999' is an unknown number value.
    static const std::vector<std::string> leaves = {
        "x", "y", "e", "E", "i", "pi", "a_1", "x.y", "2", "1.5", ".5", "5.", "007", "1e-3",
        "2E+5", "1e5", "3e", "2x", "x$", "1e99999999999", "ee-1", "x1e-3"};
    static const std::vector<std::string> operators = {"|", "&", "=", ">", "<", "+", "-",
                                                       "*", "/", "^", "*-", "^-", "/+", "--"};
    static const std::vector<std::string> calls = {"sin(", "abs(", "f(", "(", "((", "pi("};
    std::uniform_int_distribution<int> choice(0, 99);
    // c splits the outcomes: 0-29 leaf, 30-69 binary operator, 70-79 sign (odd c gives '-'), 80-94
    // bracket or call (80-84 with a second argument), 95-99 stray token. Depth 0 always gives a
    // leaf.
    const int c = choice(random);
    auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    if (depth <= 0 || c < 30) return pick(leaves);
    if (c < 70) {
        return random_expression(random, depth - 1) + pick(operators) +
               random_expression(random, depth - 1);
    }
    if (c < 80) return (c % 2 ? "-" : "+") + random_expression(random, depth - 1);
    if (c < 95) {
        const std::string open = pick(calls);
        // One ')' for each '(' of the opening, so '((' is closed by '))'.
        const std::string close(static_cast<std::size_t>(std::count(open.begin(), open.end(), '(')), ')');
        std::string inside = random_expression(random, depth - 1);
        if (c < 85) inside += "," + random_expression(random, depth - 1);
        return open + inside + close;
    }
    // The empty stray joins two expressions directly, for example 'x' and '2' into 'x2'.
    static const std::vector<std::string> strays = {"(", ")", ",", "()", "+", "e", ""};
    return random_expression(random, depth - 1) + pick(strays) + random_expression(random, depth - 1);
}

TEST(Trees, MatchOnRandomExpressions) {
    std::mt19937 random(11);
    for (int round = 0; round < 20000; ++round) expect_same_trees(random_expression(random, 6));
}

TEST(Trees, MatchOnTheCorpus) {
    for (const char* file :
         {"bench_expr_all.txt", "bench_expr_random_with_functions.txt", "bench_expr_weird.txt"}) {
        // OSTREL_CORPUS_DIR must be defined when this file is built. A file that cannot be opened
        // fails the assertion and ends the test.
        std::ifstream lines(std::string(OSTREL_CORPUS_DIR) + "/" + file);
        ASSERT_TRUE(lines) << file;
        std::string line;
        while (std::getline(lines, line)) {
            // As the Ostrel class hands it over: without blanks.
            line.erase(std::remove_if(line.begin(), line.end(),
                                      [](char c) { return std::string(" \n\r\t\v").find(c) != std::string::npos; }),
                       line.end());
            // The upper-case copy turns every 'e' into 'E' and names such as 'pi' into 'PI', which
            // the parser reads as a variable.
            std::string upper = line;
            std::transform(upper.begin(), upper.end(), upper.begin(),
                           [](char c) { return static_cast<char>(std::toupper(c)); });
            expect_same_trees(line);
            expect_same_trees(upper);
        }
    }
}

std::string repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t k = 0; k < times; ++k) text += piece;
    return text;
}

// At the height bound, where the refusals of long chains and sign runs come
// before, after or instead of the faults of the operands.
TEST(Trees, MatchAtTheHeightBound) {
    // Each shape is built with 10000 and with 10001 levels, around the height bound. The two
    // parsers must agree whether they give a tree or a refusal. With 10000 levels, 'x' plus 9999
    // copies of '+x' holds 10000 operands.
    for (const std::size_t levels : {10000u, 10001u}) {
        // The shapes vary where the fault sits: a bad leftmost operand '2x', a bad rightmost one
        // 'x$', exponent signs inside '1e-3', a run of leading signs, nesting through 'x+(' or
        // through calls with an empty argument, and bare brackets.
        for (const std::string& text :
             {"x" + repeat("+x", levels - 1), "2x" + repeat("+x", levels - 1),
              "x" + repeat("+x", levels - 2) + "+x$", "x" + repeat("-x", levels - 1),
              "x" + repeat("*-x", levels / 2), "1e-3" + repeat("+1e-3", levels - 1),
              repeat("-", levels - 1) + "x", repeat("-+", levels / 2) + "2x",
              repeat("x+(", levels - 1) + "x" + repeat(")", levels - 1),
              repeat("abs(", levels - 1) + "x,()" + repeat(")", levels - 1),
              repeat("(", levels) + "x" + repeat(")", levels)}) {
            // Only the first 12 characters go into the trace, since each text runs to tens of
            // thousands.
            SCOPED_TRACE(std::to_string(levels) + " levels, " + text.substr(0, 12));
            EXPECT_EQ(real_listing(text), plain::listing(text, ostrel::no_imaginary_unit,
                                                         check_literal<ostrel_test::tree16>));
        }
    }
}

}  // namespace
