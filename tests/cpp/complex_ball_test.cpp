// Arb's balls give MPC's own correctly rounded results, part for part, for
// every complex function with an Arb entry and for powers: random arguments
// with every bit filled, and the hard ones near the branch points, the unit
// circle, the poles and at large imaginary parts. Arguments on an axis are
// left to MPC, and an exact power comes out exact.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mpc.h>

#include "conversions/complex_ball.hpp"
#include "conversions/function_rows.hpp"
#include "complex_numbers.hpp"

namespace {

using ostrel::elementary_function;
using ostrel_test::complex_number;
using ostrel_test::same_parts;
using ostrel_test::set_random;
using ostrel_test::text;

// MPC's own function of each row that has an Arb entry.
struct library_function {
    elementary_function function;
    int (*mpc)(mpc_ptr, mpc_srcptr, mpc_rnd_t);
};
const library_function library_functions[] = {
    {elementary_function::sin, mpc_sin},   {elementary_function::asin, mpc_asin},
    {elementary_function::cos, mpc_cos},   {elementary_function::acos, mpc_acos},
    {elementary_function::tan, mpc_tan},   {elementary_function::atan, mpc_atan},
    {elementary_function::log, mpc_log},   {elementary_function::exp, mpc_exp},
};

// Bits of 16, 48, 1024 and 8192 decimal digits.
const mpfr_prec_t precisions[] = {54, 160, 3402, 27213};

// Arguments as "re im" texts with 2^k written p:k, read at the test's bits.
void set_text(mpfr_ptr part, const std::string& text) {
    mpfr_set_str(part, text.c_str(), 10, MPFR_RNDN);
}

struct hard_case {
    const char* real;
    const char* imag;
};
// Near +-1 and +-i (the branch points of the arcs and of atan), near the
// unit circle (log), near the poles of tan, at large and tiny imaginary
// parts, far-apart parts.
const hard_case hard_cases[] = {
    {"0.99999999999999", "1e-12"}, {"-1.0000000001", "3e-9"},  {"1e-9", "0.999999999"},
    {"-2e-11", "-1.00000000002"},  {"0.6", "0.8000000001"},    {"0.7071067811865", "0.7071067811866"},
    {"1.5707963267948966", "1e-10"}, {"1", "200"},             {"-3", "-150"},
    {"0.5", "1e-300"},             {"1e-300", "0.5"},          {"12345.678", "0.001"},
    {"-0.75", "40"},               {"2.5", "-1e-40"},
};

class ComplexBall : public ::testing::TestWithParam<mpfr_prec_t> {};

// Wherever the ball decides, it is MPC's result; on ordinary arguments it decides.
void expect_mpc_result(const library_function& entry, mpc_srcptr z, bool must_decide) {
    const mpfr_prec_t bits = mpfr_get_prec(mpc_realref(z));
    const ostrel::function_row& row = ostrel::row_of(entry.function);
    complex_number ours(bits);
    complex_number theirs(bits);
    const bool decided = ostrel::ball_rounded(ours.value, row.acb_entry, z);
    if (must_decide) {
        EXPECT_TRUE(decided) << row.name << " at " << text(z);
    }
    if (!decided) return;
    entry.mpc(theirs.value, z, MPC_RNDNN);
    EXPECT_TRUE(same_parts(ours.value, theirs.value))
        << row.name << " at " << text(z) << ": " << text(ours.value) << " but MPC gives " << text(theirs.value);
}

TEST_P(ComplexBall, FunctionsAtRandomArgumentsAreMpcs) {
    const mpfr_prec_t bits = GetParam();
    std::mt19937_64 random(static_cast<unsigned long>(bits));
    complex_number z(bits);
    const int count = bits > 4000 ? 3 : 12;
    for (const library_function& entry : library_functions) {
        for (int k = 0; k < count; ++k) {
            set_random(mpc_realref(z.value), random, static_cast<long>(random() % 9) - 4, random() % 2);
            set_random(mpc_imagref(z.value), random, static_cast<long>(random() % 9) - 4, random() % 2);
            expect_mpc_result(entry, z.value, true);
        }
    }
}

TEST_P(ComplexBall, FunctionsAtHardArgumentsAreMpcs) {
    const mpfr_prec_t bits = GetParam();
    if (bits > 4000) GTEST_SKIP() << "MPC alone takes seconds at some of these";
    complex_number z(bits);
    for (const library_function& entry : library_functions) {
        for (const hard_case& c : hard_cases) {
            set_text(mpc_realref(z.value), c.real);
            set_text(mpc_imagref(z.value), c.imag);
            expect_mpc_result(entry, z.value, false);
        }
    }
}

TEST_P(ComplexBall, PowersAreMpcs) {
    const mpfr_prec_t bits = GetParam();
    std::mt19937_64 random(static_cast<unsigned long>(bits) + 1);
    complex_number a(bits);
    complex_number b(bits);
    complex_number ours(bits);
    complex_number theirs(bits);
    const int count = bits > 4000 ? 3 : 12;
    for (int k = 0; k < count; ++k) {
        set_random(mpc_realref(a.value), random, static_cast<long>(random() % 9) - 4, random() % 2);
        // Half the bases are positive real numbers, half the exponents real.
        if (k % 2 == 0) {
            set_random(mpc_imagref(a.value), random, static_cast<long>(random() % 9) - 4, random() % 2);
        } else {
            mpfr_abs(mpc_realref(a.value), mpc_realref(a.value), MPFR_RNDN);
            mpfr_set_zero(mpc_imagref(a.value), 1);
        }
        set_random(mpc_realref(b.value), random, static_cast<long>(random() % 5) - 3, random() % 2);
        if (k % 3 == 0) {
            mpfr_set_zero(mpc_imagref(b.value), 1);
        } else {
            set_random(mpc_imagref(b.value), random, static_cast<long>(random() % 5) - 3, random() % 2);
        }
        const bool real_result = k % 2 == 1 && k % 3 == 0;  // its zero imaginary part is MPC's to sign
        const bool decided = ostrel::ball_rounded(ours.value, acb_pow, a.value, b.value);
        EXPECT_EQ(decided, !real_result) << text(a.value) << " ^ " << text(b.value);
        if (!decided) continue;
        mpc_pow(theirs.value, a.value, b.value, MPC_RNDNN);
        EXPECT_TRUE(same_parts(ours.value, theirs.value))
            << text(a.value) << " ^ " << text(b.value) << ": " << text(ours.value) << " but MPC gives "
            << text(theirs.value);
    }
}

TEST_P(ComplexBall, ExactPowersComeOutExact) {
    const mpfr_prec_t bits = GetParam();
    complex_number a(bits);
    complex_number b(bits);
    complex_number ours(bits);
    mpc_set_si_si(a.value, -7, 24, MPC_RNDNN);  // (2+i)^4
    mpc_set_d_d(b.value, 0.25, 0, MPC_RNDNN);
    ASSERT_TRUE(ostrel::ball_rounded(ours.value, acb_pow, a.value, b.value));
    EXPECT_EQ(mpfr_cmp_ui(mpc_realref(ours.value), 2), 0) << text(ours.value);
    EXPECT_EQ(mpfr_cmp_ui(mpc_imagref(ours.value), 1), 0) << text(ours.value);
}

TEST_P(ComplexBall, ArgumentsOnAnAxisAreLeftToMpc) {
    const mpfr_prec_t bits = GetParam();
    complex_number z(bits);
    complex_number ours(bits);
    const ostrel::function_row& sine = ostrel::row_of(elementary_function::sin);
    for (const auto& [real, imag] : {std::pair{1.5, 0.0}, {0.0, -2.0}, {-0.0, 0.0}}) {
        mpc_set_d_d(z.value, real, imag, MPC_RNDNN);
        EXPECT_FALSE(ostrel::ball_rounded(ours.value, sine.acb_entry, z.value)) << text(z.value);
    }
    // A negative real base: the zero's sign picks the side of the cut.
    complex_number exponent(bits);
    mpc_set_d_d(z.value, -2.0, -0.0, MPC_RNDNN);
    mpc_set_d_d(exponent.value, 0.3, 0.1, MPC_RNDNN);
    EXPECT_FALSE(ostrel::ball_rounded(ours.value, acb_pow, z.value, exponent.value));
}

INSTANTIATE_TEST_SUITE_P(Bits, ComplexBall, ::testing::ValuesIn(precisions),
                         [](const ::testing::TestParamInfo<mpfr_prec_t>& param) {
                             return "bits_" + std::to_string(param.param);
                         });

}  // namespace
