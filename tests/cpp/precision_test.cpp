// The operator, function and derivative tables, truth values and exact arithmetic at
// every supported precision.
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <boost/math/constants/constants.hpp>
#include <gtest/gtest.h>

#include "table_entries.hpp"
#include "test_support.hpp"

namespace {

using ostrel_test::division_by_zero;
using ostrel_test::throws_exactly;
using text_values = std::map<std::string, std::string>;

// One fixture per real tree type. value_of parses the expression and evaluates it, with each
// variable's value given as text.
template <class Tree>
class EveryPrecision : public ::testing::Test {
protected:
    using number = typename Tree::number_type;

    static number value_of(const std::string& expression, const text_values& values = {}) {
        return Tree(expression).get(values);
    }
};

// Runs every test once per supported precision, and precision_name names each instance "digits_N"
// rather than by an index.
TYPED_TEST_SUITE(EveryPrecision, ostrel_test::all_real_trees, ostrel_test::precision_name);

// The tables are compared with maps written out by name. std::map equality compares every key and
// member pointer, so an extra, missing or swapped entry fails.
TYPED_TEST(EveryPrecision, TablesHoldExactlyTheEntriesOfTheirNames) {
    using tree = TypeParam;
    const std::map<std::string, typename tree::operator_entry> operators{
        {"|", &tree::op_or},         {"&", &tree::op_and},      {"=", &tree::op_equal},
        {">", &tree::op_greater},    {"<", &tree::op_less},     {"+", &tree::op_add},
        {"-", &tree::op_subtract},   {"/", &tree::op_divide},   {"*", &tree::op_multiply},
        {"^", &tree::op_power}};
    const std::map<std::string, typename tree::function_entry> functions{
        {"sin", &tree::fn_sin},   {"asin", &tree::fn_asin}, {"cos", &tree::fn_cos},
        {"acos", &tree::fn_acos}, {"tan", &tree::fn_tan},   {"atan", &tree::fn_atan},
        {"log", &tree::fn_log},   {"sqrt", &tree::fn_sqrt}, {"exp", &tree::fn_exp},
        {"sign", &tree::fn_sign}, {"abs", &tree::fn_abs}};
    EXPECT_EQ(tree::operator_table, operators);
    EXPECT_EQ(tree::function_table, functions);
    EXPECT_EQ(tree::zero_constant, 0);
    EXPECT_EQ(tree::one_constant, 1);
}

// The left table is the shared rules plus two more. sign's derivative is the zero rule, and abs's
// is fn_sign used as a rule. The right table covers only the binary operators.
TYPED_TEST(EveryPrecision, DerivativeTablesHoldExactlyTheRulesOfTheirNames) {
    using tree = TypeParam;
    auto left = ostrel_test::shared_left_rules<tree>();
    left.emplace("sign", &tree::derivative_rule_zero);
    left.emplace("abs", &ostrel::function_as_rule<typename tree::number_type, &tree::fn_sign>);
    EXPECT_EQ(tree::left_derivative_table, left);
    EXPECT_EQ(tree::right_derivative_table, ostrel_test::right_rules<tree>());
}

// Comparisons and logic give exactly 1 or 0. Any nonzero operand, negative too, counts as true,
// while -0 and 0.0 count as false. "(3>2)+(3>2)" giving 2 shows that truth values are numbers to
// compute with.
TYPED_TEST(EveryPrecision, TruthValuesAreExactlyOneAndZero) {
    const std::vector<std::pair<const char*, int>> cases{
        {"3>2", 1},         {"2>3", 0},      {"2=2", 1},       {"2<2", 0},
        {"1<2", 1},         {"(3>2)+(3>2)", 2}, {"0&5", 0},    {"2&-3", 1},
        {"0|0", 0},         {"0|-4", 1},     {"-0|0", 0},      {"0.0&1", 0},
        {"sign(0)", 0},     {"sign(-2)", -1}, {"sign(5)", 1},  {"abs(-2)", 2},
        {"abs(0)", 0},      {"2^10", 1024},  {"7-10", -3},     {"6*7", 42}};
    for (const auto& [expression, expected] : cases) {
        EXPECT_EQ(this->value_of(expression), expected) << expression;
    }
    EXPECT_EQ(this->value_of("1/4"), typename TestFixture::number("0.25"));
    EXPECT_EQ(this->value_of("x+1", {{"x", "0.125"}}), typename TestFixture::number("1.125"));
}

// Every case has a zero divisor: a literal, 0/0, nan over zero, a negative zero given as a value,
// and a computed zero. Each must throw invalid_argument with exactly the division-by-zero message.
TYPED_TEST(EveryPrecision, DivisionByZeroFails) {
    for (const auto& [expression, values] :
         std::vector<std::pair<const char*, text_values>>{{"1/0", {}},
                                                          {"0/0", {}},
                                                          {"x/0", {{"x", "nan"}}},
                                                          {"x/y", {{"x", "1"}, {"y", "-0"}}},
                                                          {"1/(2-2)", {}}}) {
        // Structured bindings cannot be captured implicitly in C++17, so the lambda binds them by
        // reference through init-captures.
        EXPECT_TRUE(throws_exactly<std::invalid_argument>(
            [&, &expression = expression, &values = values] { this->value_of(expression, values); },
            division_by_zero))
            << expression;
    }
}

// Pi against the library's own constant, at the smallest, a middle and the
// largest precision (the constant is costly to compile for every type).
template <class Tree>
void expect_pi_at_tree_precision() {
    using real = typename Tree::number_type;
    const real pi = Tree("pi").get({});
    // The tolerance is 10^-(P-1); for P=16 that is 1e-15.
    const real tolerance("1e-" + std::to_string(ostrel_test::precision_of<Tree>::value - 1));
    EXPECT_LT(abs(pi - boost::math::constants::pi<real>()), tolerance);
    // A value given for "pi" leaves the result unchanged, so "pi" is read as the constant and
    // never looked up.
    EXPECT_EQ(Tree("pi").get({{"pi", "3"}}), pi);  // the constant, not a variable
}

TEST(Pi, IsReadAtTheTreePrecision) {
    // Three precisions (16, 1024 and 8192) stand in for every precision.
    expect_pi_at_tree_precision<ostrel_test::tree16>();
    expect_pi_at_tree_precision<ostrel_test::real_tree<1024>>();
    expect_pi_at_tree_precision<ostrel_test::tree8192>();
}

}  // namespace
