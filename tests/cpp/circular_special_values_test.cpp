// The real sin, cos, tan, asin, acos and atan at the arguments that MPFR
// leaves to the number library give what the library's own functions give:
// the same NaN with the same sign flag, the same signed zero, the same 1, and
// pi/2 with every digit that the number holds.
#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversions/decimal_fields.hpp"
#include "eval_real/circular_special_values.hpp"

namespace {

using ostrel::elementary_function;

template <class T>
T library_value(elementary_function f, const T& x) {
    switch (f) {
        case elementary_function::sin: return sin(x);
        case elementary_function::cos: return cos(x);
        case elementary_function::tan: return tan(x);
        case elementary_function::asin: return asin(x);
        case elementary_function::acos: return acos(x);
        default: return atan(x);
    }
}

// Every field of the number: its class, sign, exponent and every limb.
template <class T>
bool same_number(T a, T b) {
    if (isnan(a) || isnan(b)) return isnan(a) && isnan(b) && a.backend().isneg() == b.backend().isneg();
    const ostrel::decimal_fields x = ostrel::decimal_fields_of(a);
    const ostrel::decimal_fields y = ostrel::decimal_fields_of(b);
    return isinf(a) == isinf(b) && *x.negative == *y.negative && *x.exponent == *y.exponent &&
           std::equal(x.limbs, x.limbs + x.count, y.limbs, y.limbs + y.count);
}

template <class T>
std::vector<T> special_arguments() {
    const T nan = std::numeric_limits<T>::quiet_NaN();
    const T inf = std::numeric_limits<T>::infinity();
    // A zero with its sign flag set, as the library's arithmetic can leave one.
    T negative_zero(0);
    *ostrel::decimal_fields_of(negative_zero).negative = true;
    return {nan, -nan, inf, -inf, T(0), negative_zero, T(1), T(-1), T(2), T(-2), T("1.0000001"),
            T("-1e30")};
}

template <class T>
class CircularSpecialValues : public ::testing::Test {};

using Precisions = ::testing::Types<ostrel::mp_real_<16>, ostrel::mp_real_<48>, ostrel::mp_real_<1024>>;
TYPED_TEST_SUITE(CircularSpecialValues, Precisions, );  // the default names: clang -Wpedantic wants the third argument

TYPED_TEST(CircularSpecialValues, MatchTheLibrary) {
    using T = TypeParam;
    for (const elementary_function f :
         {elementary_function::sin, elementary_function::cos, elementary_function::tan,
          elementary_function::asin, elementary_function::acos, elementary_function::atan}) {
        for (const T& x : special_arguments<T>()) {
            const bool arc = f == elementary_function::asin || f == elementary_function::acos;
            const bool special = !isfinite(x) || x.is_zero() || (arc && abs(x) > 1) ||
                                 (f == elementary_function::acos && abs(x) == 1);
            if (!special) continue;
            const T expected = library_value(f, x);
            const T got = ostrel::circular_special_value(f, x);
            EXPECT_TRUE(same_number(got, expected))
                << ostrel::row_of(f).name << "(" << x.str(0, std::ios_base::scientific) << "): "
                << got.str(0, std::ios_base::scientific) << " against "
                << expected.str(0, std::ios_base::scientific);
        }
    }
}

TYPED_TEST(CircularSpecialValues, RefuseWhatMpfrAnswers) {
    EXPECT_THROW(ostrel::circular_special_value(elementary_function::sin, TypeParam("0.5")),
                 std::logic_error);
    EXPECT_THROW(ostrel::circular_special_value(elementary_function::asin, TypeParam(1)),
                 std::logic_error);
}

}  // namespace
