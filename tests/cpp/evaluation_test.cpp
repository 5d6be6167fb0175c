// Evaluating a parsed tree: special values in the entries, the order in
// which failures are met, and the two evaluation entries with their reading
// of variable values.
#include <limits>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace {

using ostrel_test::division_by_zero;
using ostrel_test::throws_exactly;
using ostrel_test::tree16;
using ostrel_test::tree24;
using text_values = std::map<std::string, std::string>;
using float_values = std::map<std::string, double>;

// The message the walk throws as std::invalid_argument when a variable node finds no value; the
// name appears in single quotes.
std::string value_not_found(const std::string& name) {
    return "The required value is not found during the calculation of the expression, "
           "variable name: '" +
           name + "'";
}

// The message for a call node whose token names no known function, and also for an operator
// without its left operand. The id is the node's token without quotes, so a number token such as 2
// appears as it is.
std::string function_not_found(const std::string& id) {
    return "The required function is not found during the calculation of the expression, id: " +
           id;
}

// Special values reach the entries through get_from_float (and the library's
// texts nan and inf through get); nothing rejects them.
class SpecialValues : public ::testing::Test {
protected:
    using number = tree24::number_type;
    // These are static, as is value_of, so the captureless lambdas handed to throws_exactly can
    // use them without capturing the fixture.
    static constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    static constexpr double inf = std::numeric_limits<double>::infinity();

    // Builds a new tree on each call and evaluates it with double values through get_from_float,
    // so no decimal text is read for the variables.
    static number value_of(const std::string& expression, const float_values& values) {
        return tree24(expression).get_from_float(values);
    }
};

TEST_F(SpecialValues, NaNComparesFalseAndCountsAsTrue) {
    // Every comparison with a NaN operand yields 0, including x=x, whichever side of the operator
    // the NaN stands on.
    for (const char* expression : {"x=x", "x<1", "x>1", "1<x", "x>x"}) {
        EXPECT_EQ(value_of(expression, {{"x", nan}}), 0) << expression;
    }
    // For the logical operators NaN is nonzero, so it counts as true: x|0, x&1 and 0|x all give 1.
    for (const char* expression : {"x|0", "x&1", "0|x"}) {
        EXPECT_EQ(value_of(expression, {{"x", nan}}), 1) << expression;
    }
    EXPECT_TRUE(isnan(value_of("x", {{"x", nan}})));
    // The text nan read by get passes through a division and comes out as NaN rather than failing.
    EXPECT_TRUE(isnan(tree24("1/x").get({{"x", "nan"}})));
}

TEST_F(SpecialValues, InfinitiesCompareAndDivide) {
    // Infinities compare as ordered values: inf equals inf, is not greater than itself, and
    // exceeds any finite bound such as 1e300. For &, -inf is nonzero and so true.
    EXPECT_EQ(value_of("x=y", {{"x", inf}, {"y", inf}}), 1);
    EXPECT_EQ(value_of("x>y", {{"x", inf}, {"y", inf}}), 0);
    EXPECT_EQ(value_of("x<y", {{"x", -inf}, {"y", inf}}), 1);
    EXPECT_EQ(value_of("x>1e300", {{"x", inf}}), 1);
    EXPECT_EQ(value_of("x&1", {{"x", -inf}}), 1);
    // 1/inf gives exactly 0 rather than an error; only a zero divisor throws.
    EXPECT_EQ(tree24("1/x").get({{"x", "inf"}}), 0);
    const number infinity = value_of("x", {{"x", inf}});
    EXPECT_TRUE(isinf(infinity) && infinity > 0);
}

TEST_F(SpecialValues, SignAndAbsOfInfinities) {
    EXPECT_EQ(value_of("sign(x)", {{"x", inf}}), 1);
    EXPECT_EQ(value_of("sign(x)", {{"x", -inf}}), -1);
    const number absolute = value_of("abs(x)", {{"x", -inf}});
    EXPECT_TRUE(isinf(absolute) && absolute > 0);
}

// A divisor of -0.0 fails just as +0 does, and an infinite dividend does not change that.
// Elsewhere -0.0 behaves as zero: sign gives 0 and x|x is false.
TEST_F(SpecialValues, ZeroDivisorsFailWhateverTheirSignAndDividend) {
    EXPECT_TRUE(throws_exactly<std::invalid_argument>([] { value_of("1/x", {{"x", -0.0}}); },
                                                      division_by_zero));
    EXPECT_TRUE(throws_exactly<std::invalid_argument>([] { value_of("x/0", {{"x", inf}}); },
                                                      division_by_zero));
    EXPECT_EQ(value_of("sign(x)", {{"x", -0.0}}), 0);
    EXPECT_EQ(value_of("x|x", {{"x", -0.0}}), 0);
}

// One row of WalkFailure: the expression, the variable texts passed to get, and the exact message
// expected.
struct failure_case {
    const char* expression;
    text_values values;
    std::string message;
    // Lets googletest print a parameter as its expression in failure output instead of its raw
    // bytes.
    friend void PrintTo(const failure_case& c, std::ostream* out) { *out << c.expression; }
};

class WalkFailure : public ::testing::TestWithParam<failure_case> {};

TEST_P(WalkFailure, IsTheFirstInDepthFirstLeftToRightOrder) {
    const failure_case& c = GetParam();
    // The tree is const, so get must be callable on a const tree. Every row expects
    // std::invalid_argument, whether the cause is a missing value, a missing function or a zero
    // divisor.
    const tree16 tree(c.expression);
    EXPECT_TRUE(throws_exactly<std::invalid_argument>([&] { tree.get(c.values); }, c.message))
        << c.expression;
}

// Names match byte for byte and in whole: a value for X does not serve x, xy does not serve y, and
// pi does not serve pi2.
INSTANTIATE_TEST_SUITE_P(
    MissingValues, WalkFailure,
    ::testing::Values(failure_case{"x+1", {}, value_not_found("x")},
                      failure_case{"x", {{"X", "1"}}, value_not_found("x")},
                      failure_case{"X", {{"x", "1"}}, value_not_found("X")},
                      failure_case{"x+y", {{"x", "1"}, {"xy", "2"}}, value_not_found("y")},
                      failure_case{"pi*pi2", {{"pi", "1"}}, value_not_found("pi2")}));

// Function names are looked up exactly as well: SIN is not sin, and ln is unknown. A number
// followed by parentheses is a call with id 2, and sin with two arguments or pow with two is
// refused by its name.
INSTANTIATE_TEST_SUITE_P(
    MissingFunctions, WalkFailure,
    ::testing::Values(failure_case{"foo(2)", {}, function_not_found("foo")},
                      failure_case{"SIN(1)", {}, function_not_found("SIN")},
                      failure_case{"ln(1)", {}, function_not_found("ln")},
                      failure_case{"2(3)", {}, function_not_found("2")},
                      failure_case{"sin(1,2)", {}, function_not_found("sin")},
                      failure_case{"pow(2,3)", {}, function_not_found("pow")},
                      failure_case{"sin(1)+foo(2)", {}, function_not_found("foo")}));

// Children come before their node, left before right, and no operator skips
// an operand.
INSTANTIATE_TEST_SUITE_P(
    Order, WalkFailure,
    ::testing::Values(failure_case{"foo(x)", {}, value_not_found("x")},
                      failure_case{"foo(1/0)", {}, division_by_zero},
                      failure_case{"1/0+x", {}, division_by_zero},
                      failure_case{"x+1/0", {}, value_not_found("x")},
                      failure_case{"foo(1)+x", {}, function_not_found("foo")},
                      failure_case{"0&x", {}, value_not_found("x")},
                      failure_case{"0*x", {}, value_not_found("x")},
                      failure_case{"1|1/0", {}, division_by_zero},
                      failure_case{"0&(1/0)", {}, division_by_zero},
                      failure_case{"abs(1/0)", {}, division_by_zero},
                      failure_case{"f(x,y)", {{"y", "1"}}, value_not_found("x")},
                      failure_case{"f(x,y)", {{"x", "1"}}, value_not_found("y")}));

// One parsed tree serves several get calls, and each call sees only the values it is given.
TEST(Walk, EvaluatesTheSameTreeWithNewValues) {
    const tree16 tree("2*x+1");
    EXPECT_EQ(tree.get({{"x", "3"}}), 7);
    EXPECT_EQ(tree.get({{"x", "4"}}), 9);
    EXPECT_EQ(tree16("-x").get({{"x", "5"}}), -5);
    EXPECT_EQ(tree16("1+2").get({}), 3);
    EXPECT_EQ(tree16("1+2").get({{"y", "5"}, {"z", "6"}}), 3);  // unused values are ignored
    // calculate takes numeric values rather than texts.
    EXPECT_EQ(tree16("x*y").calculate({{"x", 6}, {"y", 7}}), 42);
}

// The message of the std::runtime_error for a node whose kind the walk does not know. The id is
// the node's token and kind is its kind character.
std::string unknown_kind(const std::string& id, const std::string& kind) {
    return "Unknown error during the calculation of the expression, id: " + id + ", kind: " + kind;
}

TEST(Walk, RefusesANodeOfAnUnknownKind) {
    tree16 unfinished("x");
    // Setting the public kind and token of the root makes a one-node tree of unknown kind; with
    // the token cleared, the id in the message is empty.
    unfinished.kind = 'e';
    unfinished.token.clear();
    EXPECT_TRUE(
        throws_exactly<std::runtime_error>([&] { unfinished.get({}); }, unknown_kind("", "e")));

    tree16 sum("y+x");
    // Only the right child gets the unknown kind. The error therefore comes after the left value y
    // has been read, and its id is that child's token, x.
    sum.right->kind = 'q';
    EXPECT_TRUE(throws_exactly<std::runtime_error>([&] { sum.get({{"x", "1"}, {"y", "2"}}); },
                                                   unknown_kind("x", "q")));
    // The left operand is met first.
    EXPECT_TRUE(throws_exactly<std::invalid_argument>([&] { sum.get({}); }, value_not_found("y")));
}

TEST(Walk, AnOperatorWithoutLeftOperandEvaluatesNothing) {
    tree16 sum("a+b");
    // With the left child removed, the + node is reported as a missing function named by its
    // token. The right operand b has no value, yet its error is never reached.
    sum.left.reset();
    EXPECT_TRUE(
        throws_exactly<std::invalid_argument>([&] { sum.get({}); }, function_not_found("+")));
    tree16 call("x");
    // A root turned into a call node named sin, with no arguments, is refused by name in the same
    // way rather than evaluated.
    call.kind = 'f';
    call.token = "sin";
    EXPECT_TRUE(
        throws_exactly<std::invalid_argument>([&] { call.get({}); }, function_not_found("sin")));
}

// The number type's message for a text it cannot read; get passes it on unchanged.
std::string unreadable(const std::string& text) {
    return "Unable to parse the string \"" + text + "\" as a floating point value.";
}

// Wraps throws_exactly for a std::runtime_error carrying unreadable(text), forwarding the action
// as given.
template <class Action>
::testing::AssertionResult fails_to_read(Action&& action, const std::string& text) {
    return throws_exactly<std::runtime_error>(std::forward<Action>(action), unreadable(text));
}

TEST(Get, ReadsEveryValueBeforeEvaluating) {
    // The message is the library's own for a text it cannot read.
    try {
        // A direct read of 1e5x by the number type confirms the reference message that the later
        // checks rely on.
        tree16::number_type number("1e5x");
        ADD_FAILURE() << "the library reads 1e5x";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), unreadable("1e5x"));
    }
    const tree16 tree("1/0");
    // Every value is read before the walk starts. An unused name with a bad text therefore fails
    // before 1/0 is reached, and the read error wins over division by zero.
    EXPECT_TRUE(fails_to_read([&] { tree.get({{"unused", "abc"}}); }, "abc"));
    EXPECT_TRUE(fails_to_read([&] { tree.get({{"unused", "1e5x"}}); }, "1e5x"));
    // In ascending byte order of the names: "B" comes before "a".
    const tree16 sum("a+B");
    // std::map orders names by byte, and uppercase letters sort before lowercase. With a and b, a
    // is read first and fails; with a and B, B is read first and its text is the one reported.
    EXPECT_TRUE(fails_to_read([&] { sum.get({{"a", "1e5x"}, {"b", "1e6y"}}); }, "1e5x"));
    EXPECT_TRUE(fails_to_read([&] { sum.get({{"a", "1e5x"}, {"B", "1e6y"}}); }, "1e6y"));
}

// A NUL inside a value text makes the read fail, whatever digits follow it.
TEST(Get, RefusesAValueTextWithANul) {
    EXPECT_THROW(tree16("x").get({{"x", std::string("5\0" "7", 3)}}), std::runtime_error);
}

TEST(Get, TextsAreReadInDecimalAndFloatsInBinary) {
    using number = tree24::number_type;
    const tree24 tree("x");
    const number tenth = tree.get({{"x", "0.1"}});
    // get reads 0.1 as the decimal number 0.1, so ten times it is exactly 1.
    EXPECT_EQ(tenth, number("0.1"));
    EXPECT_EQ(tree24("10*x").get({{"x", "0.1"}}), 1);

    // The double 0.1 is 0.1000000000000000055511151231257827021181583404541015625.
    const number from_float = tree.get_from_float({{"x", 0.1}});
    // get_from_float takes the double's binary value, which exceeds 0.1 by about 5.5511151e-18;
    // the two bounds pin that excess to eight digits.
    EXPECT_NE(from_float, tenth);
    const number excess = from_float - tenth;
    EXPECT_GT(excess, number("5.5511151e-18"));
    EXPECT_LT(excess, number("5.5511152e-18"));
    // 0.375 is 3/8, so the double holds it exactly and both entries agree.
    EXPECT_EQ(tree.get_from_float({{"x", 0.375}}), number("0.375"));  // exact in binary
}

// Takes the starting set by value, lets variables add to it, and returns it, so the test can check
// what happens to names a caller already had.
std::unordered_set<std::string> variables_of(const std::string& expression,
                                             std::unordered_set<std::string> names = {}) {
    tree16(expression).variables(names);
    return names;
}

TEST(Variables, AreTheNamesOfTheVariableNodes) {
    using names = std::unordered_set<std::string>;
    EXPECT_EQ(variables_of("x*y+x"), (names{"x", "y"}));
    // Only variable nodes count. Function names such as sin and the name pi are left out, while e
    // in foo(X,x)-e is kept, and a repeated name appears once.
    EXPECT_EQ(variables_of("sin(x)+pi"), (names{"x"}));
    EXPECT_EQ(variables_of("42"), names{});
    EXPECT_EQ(variables_of("foo(X,x)-e"), (names{"X", "x", "e"}));
    // Names already in the set stay, and a name found again is not added twice.
    EXPECT_EQ(variables_of("x", {"z", "x"}), (names{"x", "z"}));  // the caller's names stay
}

}  // namespace
