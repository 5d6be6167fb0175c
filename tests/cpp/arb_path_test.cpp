// The real functions and powers give the same number, limb for limb, whether
// Arb's ball answers first or MPFR's loop alone: both round the exact value
// to nearest on the decimal grid. Random arguments with every digit filled,
// and the hard ones: near the poles, the branch points, 1 and the ends of
// Arb's argument range.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversions/decimal_fields.hpp"
#include "eval_real/mpfr_real.hpp"
#include "test_support.hpp"

namespace {

using ostrel::elementary_function;
using ostrel::mpfr_result;

// One evaluation: the status the call returned and the number that was its argument, read after
// the call, since the call received that number's own fields.
template <class T>
struct outcome {
    mpfr_result result;
    T value;
};

// Equal only when status, sign, exponent and every limb match, so two values that print alike but
// differ in a trailing limb count as different.
template <class T>
bool same(const outcome<T>& a, const outcome<T>& b) {
    if (a.result != b.result) return false;
    T x = a.value;
    T y = b.value;
    const ostrel::decimal_fields p = ostrel::decimal_fields_of(x);
    const ostrel::decimal_fields q = ostrel::decimal_fields_of(y);
    return *p.negative == *q.negative && *p.exponent == *q.exponent &&
           std::equal(p.limbs, p.limbs + p.count, q.limbs, q.limbs + q.count);
}

// A row whose arb_entry is null gives the MPFR-only path; any other row may let Arb answer first.
template <class T>
outcome<T> by_row(const ostrel::function_row& row, const std::string& text) {
    T x(text);
    const mpfr_result result = ostrel::mpfr_evaluate(row, ostrel::decimal_fields_of(x));
    return {result, x};
}

// The outcome holds b, the base, after the call: the power is compared through its fields, not
// through e.
template <class T>
outcome<T> power(const std::string& base, const std::string& exponent, ostrel::arb_use use) {
    T b(base);
    T e(exponent);
    const mpfr_result result = ostrel::mpfr_power(ostrel::decimal_fields_of(b), ostrel::decimal_fields_of(e), use);
    return {result, b};
}

// A text of `digits` random digits, d.ddd... times 10^order, negative where asked.
std::string random_text(std::mt19937_64& random, unsigned digits, int order, bool negative) {
    std::string text = negative ? "-" : "";
    for (unsigned k = 0; k < digits; ++k) {
        text += static_cast<char>('0' + (k == 0 ? 1 + random() % 9 : random() % 10));
        if (k == 0) text += '.';
    }
    return text + "e" + std::to_string(order);
}

template <class T>
std::vector<std::string> arguments(elementary_function f, unsigned digits, std::mt19937_64& random) {
    // nines makes 0.999... filling every digit, just below 1; zeros makes 1.000...1, above 1 by
    // one unit at half the precision.
    const std::string nines(digits - 1, '9');
    const std::string zeros(digits / 2, '0');
    std::vector<std::string> texts = {"1e-30", "1.5707963267948966192313216916397514", "3.14159265358979",
                                      "0." + nines, "1." + zeros + "1", "0.5", "1e-1233",
                                      "1.8e19", "-7.25", "2", "1e-1300"};
    const bool arc = f == elementary_function::asin || f == elementary_function::acos;
    if (arc) {  // near -1, 1/sqrt(2) where the parts' quotient turns over, where small quotients switch
        texts.insert(texts.end(), {"-0." + nines, "-0." + std::string(digits / 3, '9'), "0." + std::string(digits / 2, '9'),
                                   "0." + std::string(digits / 10 + 1, '9'), "-0." + std::string(digits / 10 + 1, '9'),
                                   "0.707106781186547524400844362104849039284835937688474036588339868995366239231",
                                   "-0.7071067811865475244008443621048490392848359376884740365883398689953662392",
                                   "1e-" + std::to_string(std::max(digits / 20, 1u)),
                                   "-4.4e-" + std::to_string(std::max(digits / 20, 1u))});
    }
    for (int k = 0; k < 6; ++k) {
        // Arc functions get orders -1 to -3, so their random arguments stay inside (-1, 1); the
        // rest spread over orders -3 to 3.
        const int order = arc ? -1 - static_cast<int>(random() % 3) : static_cast<int>(random() % 7) - 3;
        texts.push_back(random_text(random, digits, order, random() % 2 == 0));
    }
    // The sign is stripped from every argument of log and sqrt, fixed or random, so none is
    // negative.
    if (f == elementary_function::log || f == elementary_function::sqrt) {
        for (std::string& text : texts) {
            if (text[0] == '-') text.erase(0, 1);
        }
    }
    // Any arc argument not strictly inside (-1, 1) is dropped, such as 1.8e19, -7.25, 2 and the
    // fixed texts near pi and pi/2.
    if (arc) {
        texts.erase(std::remove_if(texts.begin(), texts.end(),
                                   [](const std::string& t) { return !(abs(T(t)) < 1); }),
                    texts.end());
    }
    return texts;
}

template <class Digits>
class ArbPath : public ::testing::Test {};

using Precisions = ::testing::Types<ostrel_test::digits<16>, ostrel_test::digits<64>, ostrel_test::digits<256>,
                                    ostrel_test::digits<1024>, ostrel_test::digits<4096>,
                                    ostrel_test::digits<8192>>;
TYPED_TEST_SUITE(ArbPath, Precisions, ostrel_test::digits_name);

TYPED_TEST(ArbPath, FunctionsAgreeWithMpfrAlone) {
    using T = ostrel::mp_real_<TypeParam::value>;
    // Seeded with the digit count, so runs repeat and each precision draws its own arguments.
    std::mt19937_64 random(TypeParam::value);
    // Every row of the table is tried; the copy with arb_entry cleared is the MPFR-only reference
    // for the same function.
    for (std::size_t k = 0; k < ostrel::elementary_function_count; ++k) {
        const ostrel::function_row& row = ostrel::rows::table[k];
        ostrel::function_row mpfr_alone = row;
        mpfr_alone.arb_entry = nullptr;
        // One generator feeds every function in turn, so a function's random arguments depend on
        // how many were drawn before it.
        for (const std::string& text : arguments<T>(row.function, TypeParam::value, random)) {
            const outcome<T> both = by_row<T>(row, text);
            const outcome<T> alone = by_row<T>(mpfr_alone, text);
            EXPECT_TRUE(same(both, alone)) << row.name << "(" << text << "): " << both.value.str(0, std::ios_base::scientific)
                                           << " against " << alone.value.str(0, std::ios_base::scientific);
        }
    }
}

TYPED_TEST(ArbPath, PowersAgreeWithMpfrAlone) {
    using T = ostrel::mp_real_<TypeParam::value>;
    // Seeded one above the function test, so it draws a different sequence.
    std::mt19937_64 random(TypeParam::value + 1);
    std::vector<std::pair<std::string, std::string>> cases = {
        {"1.7", "0.3"}, {"2", "0.5"}, {"10", "-1.5"}, {"1.000000001", "12345.678"}, {"1e-300", "1.25"},
        {"7", "-0.333333333333333333"}, {"2", "1e-25"}, {"4", "0.5"}, {"1e10", "0.1"}};
    // Four random cases: positive bases of order -2 to 2, exponents of order -1 to 1, negative on
    // even k.
    for (int k = 0; k < 4; ++k) {
        cases.emplace_back(random_text(random, TypeParam::value, static_cast<int>(random() % 5) - 2, false),
                           random_text(random, TypeParam::value, static_cast<int>(random() % 3) - 1, k % 2 == 0));
    }
    for (const auto& [base, exponent] : cases) {
        // where_faster lets the Arb path answer where it is chosen; never is the reference, MPFR
        // alone.
        const outcome<T> both = power<T>(base, exponent, ostrel::arb_use::where_faster);
        const outcome<T> alone = power<T>(base, exponent, ostrel::arb_use::never);
        EXPECT_TRUE(same(both, alone)) << base << "^" << exponent << ": " << both.value.str(0, std::ios_base::scientific)
                                       << " against " << alone.value.str(0, std::ios_base::scientific);
    }
}

}  // namespace
