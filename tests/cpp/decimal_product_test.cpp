// The real product entry against the number library's own operator*, field
// for field (every limb, the exponent, the sign, the class and the
// precision), at every precision: random operands, short ones, every limb a
// nine, powers of ten and the numbers just below them for every residue of
// the exponent mod 8, the ends of the exponent range, signs, zeros and the
// other special values.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace {

using ostrel_test::fields_of;

template <class Tree>
class ProductAtEveryPrecision : public ::testing::Test {
protected:
    using number_type = typename Tree::number_type;
    static constexpr int held_digits = std::numeric_limits<number_type>::max_digits10;

    // The entry's product and the library's, field for field, but that a
    // product above 10^bound, which the library keeps finite where it carries
    // into the largest exponent, is an infinity.
    static void expect_library_product(const number_type& x, const number_type& y) {
        EXPECT_EQ(fields_of(Tree::op_multiply(x, y)), fields_of(ostrel_test::infinite_above_range(x * y)))
            << x.str() << " * " << y.str();
    }

    static void expect_library_products(const std::vector<number_type>& factors) {
        for (const number_type& x : factors) {
            for (const number_type& y : factors) expect_library_product(x, y);
        }
    }

};

TYPED_TEST_SUITE(ProductAtEveryPrecision, ostrel_test::all_real_trees, ostrel_test::precision_name);

TYPED_TEST(ProductAtEveryPrecision, RandomFullAndShortOperands) {
    using number = typename TestFixture::number_type;
    std::mt19937 random(static_cast<unsigned>(TestFixture::held_digits));
    std::vector<number> factors;
    for (int k = 0; k < 12; ++k) {
        const int digits = k < 6 ? TestFixture::held_digits : 1 + static_cast<int>(random() % TestFixture::held_digits);
        const int lead = 1 + static_cast<int>(random() % 8);
        const number x = ostrel_test::random_decimal<number>(random, digits, lead, static_cast<int>(random() % 41) - 20);
        factors.push_back(k % 2 == 0 ? x : -x);
    }
    factors.push_back(number("1.5"));
    factors.push_back(number("-100000000"));
    factors.push_back(number("1e-8"));
    TestFixture::expect_library_products(factors);
}

TYPED_TEST(ProductAtEveryPrecision, EveryLimbANineCarriesThroughEveryLimb) {
    using number = typename TestFixture::number_type;
    const int held = TestFixture::held_digits;
    TestFixture::expect_library_products({number(std::string(held, '9')), number("9." + std::string(held - 1, '9')),
                                          -number("0." + std::string(held, '9')), number("1.00000001"),
                                          number("99999999"), number("0.99999999")});
}

TYPED_TEST(ProductAtEveryPrecision, PowersOfTenAndJustBelowForEveryResidue) {
    using number = typename TestFixture::number_type;
    std::vector<number> factors;
    for (int k = -9; k <= 9; ++k) {
        factors.push_back(number("1e" + std::to_string(k)));
        factors.push_back(ostrel_test::just_below_power<number>(k));
        factors.push_back(number("0." + std::string(static_cast<std::size_t>(k + 12), '9') + "e" + std::to_string(k)));
    }
    TestFixture::expect_library_products(factors);
}

TYPED_TEST(ProductAtEveryPrecision, EndsOfTheExponentRange) {
    using number = typename TestFixture::number_type;
    std::mt19937 random(7);
    const int half = 33554432;  // half the largest exponent, 2^26
    const int held = TestFixture::held_digits;
    std::vector<number> factors;
    for (int offset : {-17, -16, -9, -8, -1, 0, 1, 8}) {
        for (int sign : {1, -1}) {
            factors.push_back(sign * number("1e" + std::to_string(sign * (half + offset))));
            factors.push_back(sign * ostrel_test::just_below_power<number>(sign * (half + offset)));
            factors.push_back(ostrel_test::random_decimal<number>(random, held, 1 + offset % 8 + (offset < 0 ? 8 : 0),
                                                         sign * (half + offset)));
        }
    }
    factors.push_back(number("1e67108864"));
    factors.push_back(number("1e-67108864"));
    factors.push_back(ostrel_test::just_below_power<number>(67108864));
    // Leading limbs whose product carries into the largest exponent.
    factors.push_back(number("9.9999999e67108855"));
    factors.push_back(-number("1.1e8"));
    TestFixture::expect_library_products(factors);
}

TYPED_TEST(ProductAtEveryPrecision, SpecialValuesAndZeros) {
    using number = typename TestFixture::number_type;
    const number infinity = std::numeric_limits<number>::infinity();
    TestFixture::expect_library_products({number(0), -number(0), infinity, -infinity,
                                          std::numeric_limits<number>::quiet_NaN(), number("2.5"),
                                          -number("3e-40")});
}

TYPED_TEST(ProductAtEveryPrecision, FactorOfFewerLimbsThanItHolds) {
    // The library's own Newton steps multiply at a lower precision; such a
    // factor is left to the library.
    using number = typename TestFixture::number_type;
    std::mt19937 random(3);
    number x = ostrel_test::random_decimal<number>(random, TestFixture::held_digits, 3, 0);
    const number y = ostrel_test::random_decimal<number>(random, TestFixture::held_digits, 5, 0);
    x.backend().precision(16);
    TestFixture::expect_library_product(x, y);
    TestFixture::expect_library_product(y, x);
}

}  // namespace
