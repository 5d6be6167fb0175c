// Where a node's text may be split for each operator: the rightmost
// occurrence outside brackets, with the rules for exponent signs and runs of
// signs.
#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "eval_real/parser_text.hpp"

namespace {

// One expected answer: the text handed to find_operator_positions and, counted from 0, the
// position each operator should be reported at.
struct positions_case {
    const char* text;
    std::map<char, int> entries;  // every operator not listed is at -1
    // GoogleTest calls this to name a failing case, so the report shows the text instead of the
    // struct's bytes.
    friend void PrintTo(const positions_case& c, std::ostream* out) { *out << c.text; }
};

class OperatorPositions : public ::testing::TestWithParam<positions_case> {};

TEST_P(OperatorPositions, ReportsEachOperatorOnce) {
    const positions_case& c = GetParam();
    const ostrel::operator_positions positions = ostrel::find_operator_positions(c.text);
    // The answer always holds ten entries, one per operator symbol, whether or not the text
    // contains that operator.
    EXPECT_EQ(positions.size(), 10u);
    // Each symbol the case does not list must come back as -1.
    for (const char symbol : std::string("|&=><+-*/^")) {
        const auto listed = c.entries.find(symbol);
        EXPECT_EQ(positions.at(symbol), listed == c.entries.end() ? -1 : listed->second)
            << "text " << c.text << ", operator " << symbol;
    }
}

// A sign right after another sign is not reported: in 'a--b' only the '-' at 1 counts. A sign
// after another operator is reported: in '5*--3' that is the '-' at 2, after '*'. The exponent
// sign in '2e-3' and 'x*1e-3' is never reported. 'x1e-3' starts with a letter, so its '-' at 3
// counts, while '1xe-3' starts with a digit and reports nothing.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, OperatorPositions,
    ::testing::Values(positions_case{"2e-3", {}},
                      positions_case{"x*1e-3", {{'*', 1}}},
                      positions_case{"x1e-3", {{'-', 3}}},
                      positions_case{"e-3", {{'-', 1}}},
                      positions_case{"1xe-3", {}},
                      positions_case{"a--b", {{'-', 1}}},
                      positions_case{"5*--3", {{'-', 2}, {'*', 1}}},
                      positions_case{"a-+-b", {{'-', 1}}},
                      positions_case{"a-+b-c", {{'+', 2}, {'-', 4}}},
                      positions_case{"-x", {{'-', 0}}},
                      positions_case{"x=-1", {{'=', 1}, {'-', 2}}},
                      positions_case{"1-2*-3", {{'-', 4}, {'*', 3}}},
                      positions_case{"2^3^2", {{'^', 3}}},
                      positions_case{"(a+b)*c", {{'*', 5}}},
                      positions_case{"f(x-1)+2", {{'+', 6}}},
                      positions_case{"a+(b", {}},
                      positions_case{"c-a)+(b", {{'-', 1}}}));

// The bracket cases fit a depth counted from the right end, where ')' raises it, '(' lowers it and
// only depth 0 counts. In 'c-a)+(b' the '(' is met first and hides the '+', then ')' returns to 0
// before the '-' at 1. In 'a-b)' everything lies inside. In '2e+-3' the '+' is an exponent sign,
// so the '-' after it is reported.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, OperatorPositions,
    ::testing::Values(positions_case{"", {}},
                      positions_case{"abc.5_x", {}},
                      positions_case{"(a|b&c=d>e<f+g-h*i/j^k)", {}},
                      positions_case{"f(a,b)", {}},
                      positions_case{"a|b&c=d>e<f+g-h*i/j^k",
                                     {{'|', 1}, {'&', 3}, {'=', 5}, {'>', 7}, {'<', 9},
                                      {'+', 11}, {'-', 13}, {'*', 15}, {'/', 17}, {'^', 19}}},
                      positions_case{"a|b|c", {{'|', 3}}},
                      positions_case{"-a-b", {{'-', 2}}},
                      positions_case{"+a", {{'+', 0}}},
                      positions_case{"a+-+b", {{'+', 1}}},
                      positions_case{"2e+-3", {{'-', 3}}},
                      positions_case{"2E-3+x", {{'+', 4}}},
                      positions_case{"(1)e-3", {{'-', 4}}},
                      positions_case{"a_1e-3", {{'-', 4}}},
                      positions_case{"x+1.5e-3", {{'+', 1}}},
                      positions_case{"a)-b", {{'-', 2}}},
                      positions_case{"a-b)", {}},
                      positions_case{"(a)-(b)", {{'-', 3}}}));

}  // namespace
