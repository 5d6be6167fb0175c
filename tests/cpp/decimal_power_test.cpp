// The real power with an integer exponent against the number library's own
// pow, field for field (every limb, the exponent, the sign, the class and the
// precision), at every precision: random bases, short ones, every limb a
// nine, powers of ten and the numbers just below them for every residue of
// the exponent mod 8, and bases whose powers reach the ends of the range,
// each with either sign, to the exponents 2, 3, 4, 5, 7, 10, 16, 37, 100,
// 1001, -1, -3 and -37; and the derivative rule of the power beside them.
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace {

using ostrel_test::fields_of;

constexpr int exponents[] = {2, 3, 4, 5, 7, 10, 16, 37, 100, 1001, -1, -3, -37};

template <class Tree>
class PowerAtEveryPrecision : public ::testing::Test {
protected:
    using number_type = typename Tree::number_type;
    static constexpr int held_digits = std::numeric_limits<number_type>::max_digits10;

    // The library's pow of x to |n|, with a power above the largest finite
    // number an infinity; for a negative n the correctly rounded reciprocal
    // of that power, an infinity of the result's sign where the power lies
    // below the smallest.
    static number_type expected_power(const number_type& x, int n) {
        const number_type power = ostrel_test::infinite_above_range(number_type(pow(x, number_type(std::abs(n)))));
        if (n > 0) return power;
        if (power == 0) return ostrel_test::infinity<number_type>(x < 0 && n % 2 != 0);
        return Tree::quotient(number_type(1), power);
    }

    static void expect_library_powers(const std::vector<number_type>& bases) {
        for (const number_type& x : bases) {
            for (int n : exponents) {
                EXPECT_EQ(fields_of(Tree::op_power(x, number_type(n))), fields_of(expected_power(x, n)))
                    << x.str() << " ^ " << n;
            }
        }
    }

    // Each base and its negative.
    static std::vector<number_type> with_signs(const std::vector<number_type>& bases) {
        std::vector<number_type> both;
        for (const number_type& x : bases) {
            both.push_back(x);
            both.push_back(-x);
        }
        return both;
    }

};

TYPED_TEST_SUITE(PowerAtEveryPrecision, ostrel_test::all_real_trees, ostrel_test::precision_name);

TYPED_TEST(PowerAtEveryPrecision, RandomAndShortBases) {
    using number = typename TestFixture::number_type;
    std::mt19937 random(static_cast<unsigned>(TestFixture::held_digits));
    std::vector<number> bases;
    for (int exponent : {0, 0, -1, 3, -7}) bases.push_back(ostrel_test::random_decimal<number>(random, TestFixture::held_digits, 1, exponent));
    bases.push_back(ostrel_test::random_decimal<number>(random, TestFixture::held_digits / 4, 1, 0));
    for (const char* text : {"1.5", "2", "0.5", "1.00000001", "3e-5", "7"}) bases.emplace_back(text);
    TestFixture::expect_library_powers(TestFixture::with_signs(bases));
}

TYPED_TEST(PowerAtEveryPrecision, EveryLimbANine) {
    using number = typename TestFixture::number_type;
    const int held = TestFixture::held_digits;
    TestFixture::expect_library_powers(TestFixture::with_signs(
        {number(std::string(static_cast<std::size_t>(held), '9')),
         number("9." + std::string(static_cast<std::size_t>(held - 1), '9')), ostrel_test::just_below_power<number>(0),
         number("99999999"), number("0.99999999")}));
}

TYPED_TEST(PowerAtEveryPrecision, PowersOfTenAndJustBelowForEveryResidue) {
    using number = typename TestFixture::number_type;
    std::vector<number> bases;
    for (int k = -8; k <= 8; ++k) {
        bases.push_back(number("1e" + std::to_string(k)));
        bases.push_back(ostrel_test::just_below_power<number>(k));
    }
    TestFixture::expect_library_powers(TestFixture::with_signs(bases));
}

TYPED_TEST(PowerAtEveryPrecision, PowersThatReachTheEndsOfTheRange) {
    using number = typename TestFixture::number_type;
    // 10^(bound/2) squared is the largest finite number, 10^(-bound/2)
    // squared the smallest; their neighbours and the ends themselves lie
    // just inside or beyond, and a base of 10^(bound/3) or 10^(bound/37)
    // reaches beyond with the higher exponents.
    std::vector<number> bases;
    for (int order : {33554432, 22369622, 22369621, 1813753, 67108864}) {
        for (int side : {1, -1}) {
            bases.push_back(number("1e" + std::to_string(side * order)));
            bases.push_back(ostrel_test::just_below_power<number>(side * order));
            bases.push_back(number("1.00000001e" + std::to_string(side * order)));
        }
    }
    bases.push_back(number("9.9999999e33554431"));
    bases.push_back(number("-527566.521273992424649346837337602e-408"));
    TestFixture::expect_library_powers(TestFixture::with_signs(bases));
}

TYPED_TEST(PowerAtEveryPrecision, DerivativeRuleTakesTheSamePower) {
    // d(x^n)/dx = x^(n-1) * n, with the power as above.
    using number = typename TestFixture::number_type;
    using tree = TypeParam;
    std::mt19937 random(5);
    for (const number& x : {ostrel_test::random_decimal<number>(random, TestFixture::held_digits, 1, 0), number("-1.5"),
                            ostrel_test::just_below_power<number>(3)}) {
        for (int n : {3, 11, 38, -2}) {
            EXPECT_EQ(fields_of(tree::derivative_rule_power_left(x, number(n))),
                      fields_of(tree::op_multiply(TestFixture::expected_power(x, n - 1), number(n))))
                << x.str() << " ^ " << n;
        }
    }
}

}  // namespace

// An infinite or NaN exponent of a finite base other than 0 and 1 is decided
// from the base's side of 1, field for field as the library's pow gives it;
// the library's own takes seconds from 1024 digits up, so the precisions
// here are the short ones, where the rule is the same.
template <class Tree>
class SpecialExponent : public PowerAtEveryPrecision<Tree> {};

using short_real_trees = ::testing::Types<ostrel_test::real_tree<16>, ostrel_test::real_tree<24>,
                                          ostrel_test::real_tree<64>, ostrel_test::real_tree<256>>;
TYPED_TEST_SUITE(SpecialExponent, short_real_trees, ostrel_test::precision_name);

TYPED_TEST(SpecialExponent, InfiniteAndNaNExponentsAsTheLibrarysPow) {
    using number = typename TestFixture::number_type;
    using tree = TypeParam;
    std::mt19937 random(7);
    std::vector<number> bases;
    for (const char* text : {"1e67108863", "9.9999999e67108863", "2", "1.00000001", "1.5", "0.99999999", "0.95", "0.7",
                             "0.5", "0.3", "1e-67108863", "1e-67108864"}) {
        bases.emplace_back(text);
    }
    bases.push_back(ostrel_test::just_below_power<number>(0));
    bases.push_back(ostrel_test::random_decimal<number>(random, TestFixture::held_digits, 1, 0));
    const number infinity = std::numeric_limits<number>::infinity();
    for (const number& x : TestFixture::with_signs(bases)) {
        for (const number& n : {infinity, number(-infinity), std::numeric_limits<number>::quiet_NaN()}) {
            number base = x;
            number exponent = n;
            const number expected = pow(base, exponent);
            EXPECT_EQ(fields_of(tree::op_power(x, n)), fields_of(expected)) << x.str() << " ^ " << n.str();
        }
    }
    // -1 goes the same way: 1 for either infinity, NaN for NaN.
    for (const number& n : {infinity, number(-infinity), std::numeric_limits<number>::quiet_NaN()}) {
        EXPECT_EQ(fields_of(tree::op_power(number(-1), n)), fields_of(number(pow(number(-1), n)))) << n.str();
    }
}
