// product_by_unit (and the real product by zero) against the number
// library's own product, bit for bit:
// every limb or bit, the exponent, the sign (of a zero and of a NaN too) and
// the class, for the derivative walk's units 1 and -1 on either side, and
// operands of every class: zeros of both signs, infinities, NaN, the ends of
// the range and numbers that fill every limb.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversions/decimal_fields.hpp"
#include "derivative/unit_products.hpp"
#include "eval_complex/treecalc_complex.hpp"
#include "eval_real/treecalc.hpp"
#include "test_support.hpp"

namespace {

using ostrel_test::digits;
using ostrel_test::digits_name;

template <class T>
::testing::AssertionResult same_decimal(T ours, T library) {
    const ostrel::decimal_fields a = ostrel::decimal_fields_of(ours);
    const ostrel::decimal_fields b = ostrel::decimal_fields_of(library);
    bool same = isnan(ours) == isnan(library) && isinf(ours) == isinf(library) &&
                *a.exponent == *b.exponent && *a.negative == *b.negative && a.count == b.count;
    for (int k = 0; same && k < a.count; ++k) same = a.limbs[k] == b.limbs[k];
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ours.str(20) << (*a.negative ? " (negative)" : "") << " vs "
                                         << library.str(20) << (*b.negative ? " (negative)" : "");
}

template <class Part>
bool same_part(const Part& a, const Part& b) {
    return a.exponent() == b.exponent() && a.sign() == b.sign() && a.bits().compare(b.bits()) == 0;
}

template <class T>
::testing::AssertionResult same_complex(const T& ours, const T& library) {
    if (same_part(ours.backend().real_data(), library.backend().real_data()) &&
        same_part(ours.backend().imag_data(), library.backend().imag_data())) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << ours.str(20) << " vs " << library.str(20);
}

template <class Real>
std::vector<Real> operands() {
    using limits = std::numeric_limits<Real>;
    Real negative_zero("-0");
    std::vector<Real> values = {Real(0),           negative_zero,      Real(1),           Real(-1),
                                Real("3.75"),      Real("-1e-30"),     Real(1) / 3,       Real(-2) / 3,
                                limits::max(),     -limits::max(),     limits::min(),     -limits::min(),
                                limits::infinity(), -limits::infinity(), limits::quiet_NaN()};
    return values;
}

template <class Digits>
class UnitProduct : public ::testing::Test {};

using unit_precisions = ::testing::Types<digits<16>, digits<64>, digits<1024>, digits<8192>>;
TYPED_TEST_SUITE(UnitProduct, unit_precisions, digits_name);

TYPED_TEST(UnitProduct, RealAsTheLibrary) {
    using T = ostrel::mp_real_<TypeParam::value>;
    using node = ostrel::treecalc<T>;
    const T units[] = {node::one_constant, node::derivative_rule_minus_one(node::zero_constant, node::zero_constant)};
    for (const T& unit : units) {
        for (const T& other : operands<T>()) {
            SCOPED_TRACE(unit.str(3) + " and " + other.str(20));
            EXPECT_TRUE(same_decimal(ostrel::product_by_unit(unit, true, other), T(unit * other)));
            EXPECT_TRUE(same_decimal(ostrel::product_by_unit(other, false, unit), T(other * unit)));
        }
    }
}

// Where the walk hands the other factor on for its product by 1, that is
// the product, on either side.
TYPED_TEST(UnitProduct, RealProductByOneKeptAsItIs) {
    using T = ostrel::mp_real_<TypeParam::value>;
    using node = ostrel::treecalc<T>;
    for (const T& other : operands<T>()) {
        SCOPED_TRACE(other.str(20));
        if (!ostrel::product_by_one_is_itself(other)) continue;
        EXPECT_TRUE(same_decimal(other, ostrel::product_by_unit(node::one_constant, true, other)));
        EXPECT_TRUE(same_decimal(other, ostrel::product_by_unit(other, false, node::one_constant)));
    }
    EXPECT_TRUE(ostrel::product_by_one_is_itself(T("-3.75")));
}

TYPED_TEST(UnitProduct, ComplexProductByOneKeptAsItIs) {
    using T = ostrel::mp_complex_<TypeParam::value>;
    using part = typename T::value_type;
    using node = ostrel::treecalc_complex<T>;
    const std::vector<part> parts = operands<part>();
    for (const part& re : parts) {
        for (const part& im : parts) {
            const T other(re, im);
            SCOPED_TRACE(other.str(20));
            if (!ostrel::product_by_one_is_itself(other)) continue;
            EXPECT_TRUE(same_complex(other, ostrel::product_by_unit(node::one_constant, true, other)));
            EXPECT_TRUE(same_complex(other, ostrel::product_by_unit(other, false, node::one_constant)));
        }
    }
    // the values of a real argument in complex mode take the short way
    EXPECT_TRUE(ostrel::product_by_one_is_itself(T(part("0.75"), part(0))));
    EXPECT_TRUE(ostrel::product_by_one_is_itself(T(part("-0.75"), part("-0"))));
}

// The walk's product by an exact zero, taken without multiplying, is the
// expression's own product of the same factors, on either side.
TYPED_TEST(UnitProduct, RealZeroAsTheExpressionsProduct) {
    using T = ostrel::mp_real_<TypeParam::value>;
    using node = ostrel::treecalc<T>;
    for (const T& other : operands<T>()) {
        SCOPED_TRACE(other.str(20));
        const T* known = ostrel::known_product_by_zero(other);
        EXPECT_EQ(known != nullptr, static_cast<bool>(isfinite(other)));
        if (!known) continue;
        EXPECT_TRUE(same_decimal(*known, node::op_multiply(other, node::zero_constant)));
        EXPECT_TRUE(same_decimal(*known, node::op_multiply(node::zero_constant, other)));
    }
}

TYPED_TEST(UnitProduct, ComplexAsTheLibrary) {
    using T = ostrel::mp_complex_<TypeParam::value>;
    using part = typename T::value_type;
    using node = ostrel::treecalc_complex<T>;
    const T units[] = {node::one_constant, node::derivative_rule_minus_one(node::zero_constant, node::zero_constant)};
    const std::vector<part> parts = operands<part>();
    for (const T& unit : units) {
        for (const part& re : parts) {
            for (const part& im : parts) {
                const T other(re, im);
                SCOPED_TRACE(unit.str(3) + " and " + other.str(20));
                EXPECT_TRUE(same_complex(ostrel::product_by_unit(unit, true, other), T(unit * other)));
                EXPECT_TRUE(same_complex(ostrel::product_by_unit(other, false, unit), T(other * unit)));
            }
        }
    }
}

}  // namespace
