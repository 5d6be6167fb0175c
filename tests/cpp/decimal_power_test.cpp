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
    static constexpr int exponent_bound = 67108864;  // the largest finite number is 10^exponent_bound

    static number_type infinity(bool negative) {
        const number_type value = std::numeric_limits<number_type>::infinity();
        return negative ? -value : value;
    }

    // The library's pow of x to |n|, with a power above 10^bound an infinity
    // (the library keeps it finite where a product carries into the largest
    // exponent); for a negative n the correctly rounded reciprocal of that
    // power, an infinity of the result's sign where the power lies below
    // 10^-bound.
    static number_type expected_power(const number_type& x, int n) {
        number_type power = pow(x, number_type(std::abs(n)));
        if (boost::multiprecision::isfinite(power) &&
            abs(power) > number_type("1e" + std::to_string(exponent_bound))) {
            power = infinity(power < 0);
        }
        if (n > 0) return power;
        if (power == 0) return infinity(x < 0 && n % 2 != 0);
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

    // Random digits in the first `digits` held ones, one before the point.
    static number_type random_number(std::mt19937& random, int digits, int exponent) {
        std::string text(1, static_cast<char>('1' + random() % 9));
        text += '.';
        while (static_cast<int>(text.size()) <= digits) text += static_cast<char>('0' + random() % 10);
        return number_type(text + "e" + std::to_string(exponent));
    }

    // The held number just below 10^k: every held digit a nine.
    static number_type just_below_power(int k) {
        return number_type("0." + std::string(held_digits, '9') + "e" + std::to_string(k));
    }
};

TYPED_TEST_SUITE(PowerAtEveryPrecision, ostrel_test::all_real_trees, ostrel_test::precision_name);

TYPED_TEST(PowerAtEveryPrecision, RandomAndShortBases) {
    using number = typename TestFixture::number_type;
    std::mt19937 random(static_cast<unsigned>(TestFixture::held_digits));
    std::vector<number> bases;
    for (int exponent : {0, 0, -1, 3, -7}) bases.push_back(TestFixture::random_number(random, TestFixture::held_digits, exponent));
    bases.push_back(TestFixture::random_number(random, TestFixture::held_digits / 4, 0));
    for (const char* text : {"1.5", "2", "0.5", "1.00000001", "3e-5", "7"}) bases.emplace_back(text);
    TestFixture::expect_library_powers(TestFixture::with_signs(bases));
}

TYPED_TEST(PowerAtEveryPrecision, EveryLimbANine) {
    using number = typename TestFixture::number_type;
    const int held = TestFixture::held_digits;
    TestFixture::expect_library_powers(TestFixture::with_signs(
        {number(std::string(static_cast<std::size_t>(held), '9')),
         number("9." + std::string(static_cast<std::size_t>(held - 1), '9')), TestFixture::just_below_power(0),
         number("99999999"), number("0.99999999")}));
}

TYPED_TEST(PowerAtEveryPrecision, PowersOfTenAndJustBelowForEveryResidue) {
    using number = typename TestFixture::number_type;
    std::vector<number> bases;
    for (int k = -8; k <= 8; ++k) {
        bases.push_back(number("1e" + std::to_string(k)));
        bases.push_back(TestFixture::just_below_power(k));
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
            bases.push_back(TestFixture::just_below_power(side * order));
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
    for (const number& x : {TestFixture::random_number(random, TestFixture::held_digits, 0), number("-1.5"),
                            TestFixture::just_below_power(3)}) {
        for (int n : {3, 11, 38, -2}) {
            EXPECT_EQ(fields_of(tree::derivative_rule_power_left(x, number(n))),
                      fields_of(tree::op_multiply(TestFixture::expected_power(x, n - 1), number(n))))
                << x.str() << " ^ " << n;
        }
    }
}

}  // namespace
