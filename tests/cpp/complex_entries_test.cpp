// The complex function entries and "^" against Boost's own functions where
// the argument has zero, infinite or NaN parts: the same zero parts with the
// same signs, the same branch sides, the same infinities and NaNs, and values
// that agree to the precision. Also: MPFR's settings made by other code stay,
// and the tables hold exactly the entries of their names.
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mpfr.h>

#include "eval_complex/treecalc_complex.hpp"
#include "table_entries.hpp"
#include "test_support.hpp"

namespace {

using ostrel_test::digits;
using ostrel_test::digits_name;

// Typed fixture for the complex entries at `Digits::value` decimal digits: `number_type` is the
// complex number, `part_type` its part, and `entries_type` holds the entries under test. Its
// helpers are static, so the typed tests reach them through `TestFixture`.
template <class Digits>
class ComplexEntries : public ::testing::Test {
protected:
    using number_type = ostrel::mp_complex_<Digits::value>;
    using part_type = typename number_type::value_type;
    using entries_type = ostrel::treecalc_complex<number_type>;

    static std::string text(const part_type& value) {
        // Both zeros would print alike, so the sign comes from the backend's flag, and a message
        // shows which zero differed.
        if (value == 0) return value.backend().sign() ? "-0" : "+0";
        return value.str(12);
    }
    static std::string text(const number_type& z) {
        return "(" + text(z.real()) + ", " + text(z.imag()) + ")";
    }

    // Parts agree: both NaN, equal infinities, zeros of the same sign, or
    // finite values within a few units of the precision of the larger part
    // (Boost's own value is the less accurate one). Where Boost leaves a tiny
    // error instead of an exact zero, MPC's zero agrees.
    static bool agree(const part_type& ours, const part_type& library, const part_type& scale) {
        // A NaN agrees only with a NaN, since `==` is false whenever a NaN is involved.
        if (isnan(ours) || isnan(library)) return isnan(ours) && isnan(library);
        if (isinf(ours) || isinf(library)) return ours == library;
        if (library == 0) return ours == 0 && ours.backend().sign() == library.backend().sign();
        // The tolerance is scale times 10^(5 - digits). At 16 digits and a scale of 2, that is
        // 2e-11, so parts that differ by up to 2e-11 agree.
        return abs(ours - library) <= scale * pow(part_type(10), 5 - static_cast<int>(Digits::value));
    }
    static ::testing::AssertionResult agree(const number_type& ours, const number_type& library) {
        // The larger magnitude of Boost's two parts sets the scale for both. For (1e10, 1e-3) at
        // 16 digits, the imaginary part may then differ by 0.1.
        part_type scale = abs(library.real()) > abs(library.imag()) ? part_type(abs(library.real()))
                                                               : part_type(abs(library.imag()));
        // An infinite or NaN part would give a scale that admits every finite difference or none.
        // With 1, a finite part next to it is compared absolutely.
        if (!isfinite(scale)) scale = 1;
        if (agree(ours.real(), library.real(), scale) && agree(ours.imag(), library.imag(), scale)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << text(ours) << " but Boost gives " << text(library);
    }

    // Fifteen parts: both signed zeros, the infinities, a NaN, and finite values inside, at and
    // just beyond -1 and 1.
    static std::vector<part_type> special_parts() {
        const part_type infinity = std::numeric_limits<part_type>::infinity();
        return {part_type(0),   -part_type(0),   part_type("0.5"), part_type("-0.5"), part_type(1),        part_type(-1),
                part_type(2),   part_type(-2),   part_type("0.999"), part_type("-1.001"), part_type("3.5"), part_type("-7.25"),
                infinity,  -infinity,  std::numeric_limits<part_type>::quiet_NaN()};
    }
    // Zero of either sign, an infinity or a NaN.
    static bool is_special(const part_type& value) { return value == 0 || !isfinite(value); }

    // Every argument with a zero, infinite or NaN part.
    static std::vector<number_type> special_arguments() {
        // Five of the fifteen parts are special, so 225 - 100 = 125 arguments are kept.
        std::vector<number_type> arguments;
        for (const part_type& x : special_parts()) {
            for (const part_type& y : special_parts()) {
                if (is_special(x) || is_special(y)) arguments.emplace_back(x, y);
            }
        }
        return arguments;
    }
};

using entry_precisions = ::testing::Types<digits<16>, digits<24>, digits<256>>;
TYPED_TEST_SUITE(ComplexEntries, entry_precisions, digits_name);

TYPED_TEST(ComplexEntries, TablesHoldExactlyTheEntriesOfTheirNames) {
    using entries = typename TestFixture::entries_type;
    // The table is compared as a whole map, so an added, missing or renamed entry fails as well.
    const std::map<std::string, typename entries::function_entry> functions{
        {"sin", &entries::fn_sin},   {"asin", &entries::fn_asin}, {"cos", &entries::fn_cos},
        {"acos", &entries::fn_acos}, {"tan", &entries::fn_tan},   {"atan", &entries::fn_atan},
        {"log", &entries::fn_log},   {"sqrt", &entries::fn_sqrt}, {"exp", &entries::fn_exp},
        {"abs", &entries::fn_abs}};
    // The left rules are the shared ones plus the rule for abs; the right rules are the shared
    // ones alone.
    auto left = ostrel_test::shared_left_rules<entries>();
    left.emplace("abs", &entries::derivative_rule_abs);
    EXPECT_EQ(entries::function_table, functions);
    EXPECT_EQ(entries::left_derivative_table, left);
    EXPECT_EQ(entries::right_derivative_table, ostrel_test::right_rules<entries>());
}

TYPED_TEST(ComplexEntries, FunctionsKeepTheLibrarysSpecialCases) {
    using number = typename TestFixture::number_type;
    using entries = typename TestFixture::entries_type;
    // Captureless lambdas convert to function pointers, so each row pairs an entry with Boost's
    // overload for this number type.
    const struct {
        const char* name;
        number (*entry)(number);
        number (*library)(const number&);
    } functions[] = {
        {"sin", &entries::fn_sin, [](const number& z) -> number { return sin(z); }},
        {"asin", &entries::fn_asin, [](const number& z) -> number { return asin(z); }},
        {"cos", &entries::fn_cos, [](const number& z) -> number { return cos(z); }},
        {"acos", &entries::fn_acos, [](const number& z) -> number { return acos(z); }},
        {"tan", &entries::fn_tan, [](const number& z) -> number { return tan(z); }},
        {"atan", &entries::fn_atan, [](const number& z) -> number { return atan(z); }},
        {"log", &entries::fn_log, [](const number& z) -> number { return log(z); }},
        {"sqrt", &entries::fn_sqrt, [](const number& z) -> number { return sqrt(z); }},
        {"exp", &entries::fn_exp, [](const number& z) -> number { return exp(z); }},
    };
    for (const auto& function : functions) {
        for (const number& z : TestFixture::special_arguments()) {
            EXPECT_TRUE(TestFixture::agree(function.entry(z), function.library(z)))
                << function.name << TestFixture::text(z);
        }
    }
}

TYPED_TEST(ComplexEntries, PowerKeepsTheLibrarysSpecialCases) {
    using number = typename TestFixture::number_type;
    using part = typename TestFixture::part_type;
    using entries = typename TestFixture::entries_type;
    // With the infinity and NaN added there are 11 parts, giving 11^4 = 14641 pairs. The 7^4 =
    // 2401 pairs built only of nonzero finite parts are skipped, which leaves 12240 checked.
    std::vector<part> parts = {part(0), -part(0), part(1), part(-1), part("0.5"),
                               part(-2), part("2.5"), part(3), part(-3)};
    parts.push_back(std::numeric_limits<part>::infinity());
    parts.push_back(std::numeric_limits<part>::quiet_NaN());
    for (const part& x : parts) {
        for (const part& y : parts) {
            for (const part& u : parts) {
                for (const part& v : parts) {
                    const number a(x, y), b(u, v);
                    if (!TestFixture::is_special(x) && !TestFixture::is_special(y) &&
                        !TestFixture::is_special(u) && !TestFixture::is_special(v)) {
                        continue;
                    }
                    EXPECT_TRUE(TestFixture::agree(entries::op_power(a, b), pow(a, b)))
                        << TestFixture::text(a) << "^" << TestFixture::text(b);
                }
            }
        }
    }
}

TYPED_TEST(ComplexEntries, ExactPowersOfNegativeBasesTakeTheSideOfTheirZero) {
    using number = typename TestFixture::number_type;
    using part = typename TestFixture::part_type;
    using entries = typename TestFixture::entries_type;
    // (-4 -+ 0i)^0.5 is -+2i: the negative zero is below the cut.
    const number above = entries::op_power(number(part(-4), part(0)), number(part("0.5"), part(0)));
    // Equality here is exact, not within tolerance, since the root of 4 is exact.
    const number below = entries::op_power(number(part(-4), -part(0)), number(part("0.5"), part(0)));
    EXPECT_EQ(above, number(part(0), part(2))) << TestFixture::text(above);
    EXPECT_EQ(below, number(part(0), part(-2))) << TestFixture::text(below);
}

TYPED_TEST(ComplexEntries, MpfrSettingsOfOtherCodeStay) {
    using number = typename TestFixture::number_type;
    using part = typename TestFixture::part_type;
    using entries = typename TestFixture::entries_type;
    // The reference is computed before the exponent range is narrowed.
    const number wide = entries::fn_exp(number(part(2000), part(1)));

    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    // A narrow range and a set divide-by-zero flag let the checks below see whether the entries
    // leave MPFR's range and flags as they found them.
    mpfr_set_emin(-100);
    mpfr_set_emax(100);
    mpfr_clear_flags();
    mpfr_set_divby0();
    // The saved flags hold divide-by-zero alone, so raising or clearing any flag inside the
    // entries would show as a difference.
    const mpfr_flags_t flags = mpfr_flags_save();
    // e^2000 is beyond 2^100: computed in a narrow range, it would overflow.
    const number narrow = entries::fn_exp(number(part(2000), part(1)));
    // |3+i|^700 = 10^350, far beyond 2^100, so a finite result needs a wider range than the one
    // set above.
    const number power = entries::op_power(number(part(3), part(1)), number(part(700), part(0)));
    EXPECT_EQ(mpfr_get_emin(), -100);
    EXPECT_EQ(mpfr_get_emax(), 100);
    EXPECT_EQ(mpfr_flags_save(), flags);
    // The original range is restored before the value checks, so a failure below cannot leave the
    // narrow range to later tests.
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    mpfr_clear_flags();

    // An exact match with the value computed under the default range shows that the narrow range
    // did not reach the computation.
    EXPECT_EQ(narrow, wide);
    EXPECT_TRUE(isfinite(power.real()) && isfinite(power.imag()));
}

}  // namespace
