// The parsing constructor: the tree each text gives, the value that grouping
// gives it, and every parse error with its exact text and precedence.
#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace {

using ostrel_test::parse_fails;
using ostrel_test::shape_of;
using ostrel_test::tree16;

// One tree test: a text and its expected shape as shape_of writes it. 'v:' marks a variable, 'n:'
// a number and 'f:' an operator or call, with its children in brackets, left child first.
struct shape_case {
    const char* text;
    const char* shape;
    friend void PrintTo(const shape_case& c, std::ostream* out) { *out << c.text; }
};

class TreeShape : public ::testing::TestWithParam<shape_case> {};

// shape_of builds a tree16 from the text, so a refused text cannot match any shape listed here.
TEST_P(TreeShape, IsBuiltFromTheText) {
    EXPECT_EQ(shape_of<tree16>(GetParam().text), GetParam().shape) << GetParam().text;
}

// Brackets around a whole leaf vanish. '-3.0e+10' is no single number: the sign splits off as 0
// minus the literal. Names stay as written, so 'PI', 'pi2', 'e', 'inf' and 'nan' are variables,
// and the blank stays inside 'a b'.
INSTANTIATE_TEST_SUITE_P(
    Leaves, TreeShape,
    ::testing::Values(shape_case{"x", "v:x"}, shape_case{"((x))", "v:x"},
                      shape_case{"pi", "n:pi"}, shape_case{"1e3", "n:1e3"},
                      shape_case{".5", "n:.5"}, shape_case{"5.", "n:5."},
                      shape_case{"007", "n:007"}, shape_case{"-3.0e+10", "f:-(n:0 n:3.0e+10)"},
                      shape_case{"PI", "v:PI"}, shape_case{"pi2", "v:pi2"},
                      shape_case{"e", "v:e"}, shape_case{"inf", "v:inf"},
                      shape_case{"nan", "v:nan"}, shape_case{"x.y", "v:x.y"},
                      shape_case{"x_1", "v:x_1"}, shape_case{"a b", "v:a b"},
                      shape_case{"\xc3\xa9t\xc3\xa9", "v:\xc3\xa9t\xc3\xa9"},
                      // A bracket that never closes takes the last character with it.
                      shape_case{"(ab", "v:a"}));

// The root is the operator that binds loosest: '|' over '&' and '>' over '<'. Equal operators
// group from the left, with the split at the rightmost one, so '2^3^2' is (2^3)^2. An unbracketed
// '-' in a number such as 'x1e-3' splits it when the part before it starts with a letter.
INSTANTIATE_TEST_SUITE_P(
    Operators, TreeShape,
    ::testing::Values(shape_case{"(a)+(b)", "f:+(v:a v:b)"},
                      shape_case{"a|b&c", "f:|(v:a f:&(v:b v:c))"},
                      shape_case{"a=b+c", "f:=(v:a f:+(v:b v:c))"},
                      shape_case{"a>b<c", "f:>(v:a f:<(v:b v:c))"},
                      shape_case{"a+b*c", "f:+(v:a f:*(v:b v:c))"},
                      shape_case{"a*b^c", "f:*(v:a f:^(v:b v:c))"},
                      shape_case{"8-2-1", "f:-(f:-(n:8 n:2) n:1)"},
                      shape_case{"2^3^2", "f:^(f:^(n:2 n:3) n:2)"},
                      shape_case{"a-b+c", "f:+(f:-(v:a v:b) v:c)"},
                      shape_case{"a/b*c", "f:*(f:/(v:a v:b) v:c)"},
                      shape_case{"(a+b)*c", "f:*(f:+(v:a v:b) v:c)"},
                      shape_case{"2e-3", "n:2e-3"},
                      shape_case{"x*1e-3", "f:*(v:x n:1e-3)"},
                      shape_case{"x1e-3", "f:-(v:x1e n:3)"}));

// A leading sign becomes 0 minus, or 0 plus, its operand and binds looser than '*' and '^', so
// '-2^2' is 0-(2^2). A sign after another operator wraps only the operand to its right, as in
// '2*-3'.
INSTANTIATE_TEST_SUITE_P(
    Signs, TreeShape,
    ::testing::Values(shape_case{"-x", "f:-(n:0 v:x)"}, shape_case{"+x", "f:+(n:0 v:x)"},
                      shape_case{"--x", "f:-(n:0 f:-(n:0 v:x))"},
                      shape_case{"-2^2", "f:-(n:0 f:^(n:2 n:2))"},
                      shape_case{"-a*b", "f:-(n:0 f:*(v:a v:b))"},
                      shape_case{"-a+b", "f:+(f:-(n:0 v:a) v:b)"},
                      shape_case{"-a-b", "f:-(f:-(n:0 v:a) v:b)"},
                      shape_case{"2*-3", "f:*(n:2 f:-(n:0 n:3))"},
                      shape_case{"2^-1", "f:^(n:2 f:-(n:0 n:1))"},
                      shape_case{"2/-4", "f:/(n:2 f:-(n:0 n:4))"},
                      shape_case{"x=-1", "f:=(v:x f:-(n:0 n:1))"},
                      shape_case{"a--b", "f:-(v:a f:-(n:0 v:b))"},
                      shape_case{"5*--3", "f:*(n:5 f:-(n:0 f:-(n:0 n:3)))"},
                      // A sign after an operator stays with its operand; the split
                      // falls at the same symbol further left.
                      shape_case{"1-2*-3", "f:-(n:1 f:*(n:2 f:-(n:0 n:3)))"},
                      shape_case{"-2^-2", "f:-(n:0 f:^(n:2 f:-(n:0 n:2)))"},
                      shape_case{"a+b/+c", "f:+(v:a f:/(v:b f:+(n:0 v:c)))"},
                      shape_case{"x-y*-1", "f:-(v:x f:*(v:y f:-(n:0 n:1)))"},
                      shape_case{"(1-2)*-3", "f:*(f:-(n:1 n:2) f:-(n:0 n:3))"},
                      shape_case{"1e-2*-3", "f:*(n:1e-2 f:-(n:0 n:3))"}));

// The text before '(' becomes the call node's token; even 'pi(1)' and '2(3)' are accepted as
// calls. 'f(a,b)' gives one node with two children.
INSTANTIATE_TEST_SUITE_P(
    Calls, TreeShape,
    ::testing::Values(shape_case{"sin(x)", "f:sin(v:x)"}, shape_case{"f(a,b)", "f:f(v:a v:b)"},
                      shape_case{"pi(1)", "f:pi(n:1)"}, shape_case{"2(3)", "f:2(n:3)"},
                      shape_case{"foo(1)", "f:foo(n:1)"},
                      shape_case{"f(x-1)+2", "f:+(f:f(f:-(v:x n:1)) n:2)"},
                      shape_case{"g(f(a),b)", "f:g(f:f(v:a) v:b)"}));

// Only number nodes carry a value: '007' is stored as 7. The '+' node and the variable x hold 0,
// as does the 0 that a leading sign adds. A call with one argument keeps it on the left.
TEST(TreeShape, NumberNodesHoldTheirValueAndOtherNodesZero) {
    const tree16 tree("007+x");
    EXPECT_EQ(tree.left->value, 7);
    EXPECT_EQ(tree.value, 0);
    EXPECT_EQ(tree.right->value, 0);
    const tree16 sign("-x");
    EXPECT_EQ(sign.left->value, 0);
    EXPECT_FALSE(tree16("sin(x)").right);
}

struct value_case {
    const char* text;
    // Variable values handed to get as text, keyed by name.
    std::map<std::string, std::string> values;
    const char* expected;
    friend void PrintTo(const value_case& c, std::ostream* out) { *out << c.text; }
};

class GroupingValue : public ::testing::TestWithParam<value_case> {};

TEST_P(GroupingValue, FollowsTheTree) {
    const value_case& c = GetParam();
    // The expected text is read into the same number type before comparing.
    EXPECT_EQ(tree16(c.text).get(c.values), tree16::number_type(c.expected)) << c.text;
}

// Worked checks: '8-2-1' is (8-2)-1 = 5, not 8-(2-1) = 7. '2^3^2' is 8^2 = 64, not 2^9 = 512.
// '1|0&0' is 1|(0&0) = 1, where (1|0)&0 would give 0. '1-2*-3' is 1-(2*(0-3)) = 7.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, GroupingValue,
    ::testing::Values(value_case{"8-2-1", {}, "5"}, value_case{"2^3^2", {}, "64"},
                      value_case{"-2^2", {}, "-4"}, value_case{"2*-3", {}, "-6"},
                      value_case{"2^-1", {}, "0.5"}, value_case{"5*--3", {}, "15"},
                      value_case{"a--b", {{"a", "5"}, {"b", "3"}}, "8"},
                      value_case{"1-2*-3", {}, "7"},
                      value_case{"-2^-2", {}, "-0.25"},
                      value_case{"a+b/+c", {{"a", "1"}, {"b", "6"}, {"c", "2"}}, "4"},
                      value_case{"x-y*-1", {{"x", "5"}, {"y", "3"}}, "8"},
                      value_case{"12-3+4", {}, "13"}, value_case{"12/3*4", {}, "16"},
                      value_case{"1+2*3^2", {}, "19"}, value_case{"(1+2)*3", {}, "9"},
                      value_case{"2e-3*1e3", {}, "2"}, value_case{"1|0&0", {}, "1"},
                      value_case{"2=1+1", {}, "1"}, value_case{"-.5e1", {}, "-5"}));

// The three fixed messages. parse_fails compares the whole message text, so any change of wording
// fails these cases.
const char* const empty_text =
    "Expression string is empty or some substring within brackets is empty";
const char* const side_by_side =
    "Expression cannot be parsed: there may be no mathematical operation between brackets";
const char* const wrong_brackets =
    "The given expression contains the wrong location and / or number of brackets";

// Message for a name whose first character is a digit or a point; first holds that one character.
std::string starts_with_forbidden(const std::string& name, const std::string& first) {
    return "Variable name '" + name + "' starts with the forbidden character '" + first +
           "', a variable name cannot begin with a number or a point";
}

// list names the offending characters joined by ', ', left to right with repeats, as 'a;;b' giving
// ';, ;' shows.
std::string forbidden_characters(const std::string& name, const std::string& list) {
    return "Variable name '" + name + "' contains forbidden characters: " + list;
}

// message is a std::string because the name messages are built by the helpers above.
struct error_case {
    const char* text;
    std::string message;
    friend void PrintTo(const error_case& c, std::ostream* out) { *out << c.text; }
};

class ParseError : public ::testing::TestWithParam<error_case> {};

TEST_P(ParseError, IsReportedWithItsText) {
    EXPECT_TRUE(parse_fails(GetParam().text, GetParam().message)) << GetParam().text;
}

// '(ab' gives 'a', so a text starting with '(' loses its first and last characters; '(a' is then
// left with nothing. An operator missing an operand ('*3', '3*') and a call with an empty argument
// ('f()', 'f(,)') are empty texts too. 'f(g(a,b),c)' is split at its first comma, which lies
// inside g.
INSTANTIATE_TEST_SUITE_P(
    EmptyText, ParseError,
    ::testing::Values(error_case{"", empty_text}, error_case{"()", empty_text},
                      error_case{"(())", empty_text}, error_case{"2*()", empty_text},
                      error_case{"x+()", empty_text}, error_case{"*3", empty_text},
                      error_case{"3*", empty_text}, error_case{"f()", empty_text},
                      error_case{"f(,)", empty_text}, error_case{"f((,))", empty_text},
                      error_case{"f(g(a,b),c)", empty_text}, error_case{"(a", empty_text},
                      error_case{"((a)", empty_text}, error_case{"(", empty_text}));

// Two bracketed groups with nothing between them get their own message. An opening bracket with no
// partner after it, as in 'x(', gets the bracket message.
INSTANTIATE_TEST_SUITE_P(
    Brackets, ParseError,
    ::testing::Values(error_case{"(a)(b)", side_by_side}, error_case{"(a)(b)+c", side_by_side},
                      error_case{"((a))(b)", side_by_side}, error_case{"x(", wrong_brackets},
                      error_case{"g(f(,x))", wrong_brackets}));

// A token that is no number literal is judged as a name, first by its first character, then by
// every character against the forbidden set. Only the first comma separates arguments, so in
// 'f(a,b,c)' the second argument is 'b,c'. '(a)b' loses its first and last characters, leaving the
// name 'a)'.
INSTANTIATE_TEST_SUITE_P(
    Leaves, ParseError,
    ::testing::Values(
        error_case{"1e99999999999", "Unknown number value: 1e99999999999"},
        error_case{"2x", starts_with_forbidden("2x", "2")},
        error_case{".x", starts_with_forbidden(".x", ".")},
        error_case{".", starts_with_forbidden(".", ".")},
        error_case{"2e", starts_with_forbidden("2e", "2")},
        // The first character is judged before the others.
        error_case{".a$", starts_with_forbidden(".a$", ".")},
        error_case{"x$y#", forbidden_characters("x$y#", "$, #")},
        error_case{"a;;b", forbidden_characters("a;;b", ";, ;")},
        error_case{"a[b]c", forbidden_characters("a[b]c", "[, ]")},
        error_case{"f(a,b,c)", forbidden_characters("b,c", ",")},
        error_case{"(a)b", forbidden_characters("a)", ")")},
        error_case{"a!", forbidden_characters("a!", "!")},
        // The message names the node's own text, its brackets removed.
        error_case{"1+((x$))", forbidden_characters("x$", "$")}));

// Of two faulty operands the left one is reported, whatever the faults.
INSTANTIATE_TEST_SUITE_P(
    LeftFirst, ParseError,
    ::testing::Values(error_case{"2x+y$", starts_with_forbidden("2x", "2")},
                      error_case{"y$+2x", forbidden_characters("y$", "$")},
                      error_case{"f(2x,())", starts_with_forbidden("2x", "2")},
                      error_case{"f((),2x)", empty_text},
                      error_case{"1e99999999999*(a)(b)", "Unknown number value: 1e99999999999"},
                      error_case{"(a)(b)*1e99999999999", side_by_side},
                      error_case{"x(+y$", wrong_brackets}));

}  // namespace
