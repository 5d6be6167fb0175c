// Complex powers against the linked MPC, part for part and zero sign for
// zero sign: integer powers of bases with every bit filled, next to the unit
// circle and with parts far apart (Arb's balls where the exact power is long,
// against mpc_pow_si), and the powers whose phase the base's turns decide:
// bases on an axis to integer exponents, bases of modulus 1 on an axis whose
// exponent's real part turns them by whole quarter turns, diagonal bases to
// even exponents (against mpc_pow).
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <mpc.h>

#include "conversions/complex_ball.hpp"
#include "conversions/mpfr_session.hpp"
#include "eval_complex/complex_power.hpp"
#include "complex_numbers.hpp"

namespace {

using ostrel_test::complex_number;
using ostrel_test::same_parts;
using ostrel_test::set_random;
using ostrel_test::text;

// Bits of 16, 48, 1024 and 8192 decimal digits.
const mpfr_prec_t precisions[] = {55, 161, 3403, 27214};

class ComplexPower : public ::testing::TestWithParam<mpfr_prec_t> {};

const long integer_exponents[] = {2, 3, 10, 100, -3, -37, 1001};

TEST_P(ComplexPower, IntegerPowersOfLongPartsAreMpcs) {
    const mpfr_prec_t bits = GetParam();
    ostrel::mpfr_session session;
    std::mt19937_64 random(static_cast<unsigned long>(bits));
    complex_number z(bits);
    complex_number ours(bits);
    complex_number theirs(bits);
    for (int kind = 0; kind < 3; ++kind) {
        set_random(mpc_realref(z.value), random, 1, random() % 2);
        set_random(mpc_imagref(z.value), random, kind == 2 ? -static_cast<long>(bits) - 50 : 0, random() % 2);
        if (kind == 1) {  // next to the unit circle: cos t + i sin t, each rounded
            mpfr_sin_cos(mpc_imagref(z.value), mpc_realref(z.value), mpc_realref(z.value), MPFR_RNDN);
        }
        for (const long n : integer_exponents) {
            ASSERT_TRUE(ostrel::ball_rounded_power(ours.value, z.value, n)) << text(z.value) << " ^ " << n;
            mpc_pow_si(theirs.value, z.value, n, MPC_RNDNN);
            EXPECT_TRUE(same_parts(ours.value, theirs.value, true))
                << text(z.value) << " ^ " << n << ": " << text(ours.value) << " but MPC gives " << text(theirs.value);
        }
    }
}

TEST_P(ComplexPower, ExactZeroPartsAreLeftByTheBall) {
    const mpfr_prec_t bits = GetParam();
    ostrel::mpfr_session session;
    complex_number z(bits);
    complex_number ours(bits);
    mpc_set_si_si(z.value, 1, 1, MPC_RNDNN);
    EXPECT_FALSE(ostrel::ball_rounded_power(ours.value, z.value, 4));  // -4 + 0i
}

// mpc_pow's result and ours for a, b given as (re, im) pairs of doubles,
// with signed zeros.
void expect_mpc_power(mpfr_prec_t bits, std::pair<double, double> a, std::pair<double, double> b) {
    complex_number base(bits);
    complex_number exponent(bits);
    complex_number ours(bits);
    complex_number theirs(bits);
    mpc_set_d_d(base.value, a.first, a.second, MPC_RNDNN);
    mpc_set_d_d(exponent.value, b.first, b.second, MPC_RNDNN);
    ostrel::complex_power(ours.value, base.value, exponent.value, MPC_RNDNN);
    mpc_pow(theirs.value, base.value, exponent.value, MPC_RNDNN);
    EXPECT_TRUE(same_parts(ours.value, theirs.value, true)) << text(base.value) << " ^ " << text(exponent.value) << ": "
                                                      << text(ours.value) << " but MPC gives " << text(theirs.value);
}

TEST_P(ComplexPower, ResultsOnAnAxisAreMpcs) {
    const mpfr_prec_t bits = GetParam();
    ostrel::mpfr_session session;
    const double parts[] = {1, -1, 2, -0.5, 1.5, -1.5, 1.3, -1.3};
    // Bases on an axis, with both signs of their zero part, to integer powers.
    for (const double part : parts) {
        for (const double zero : {0.0, -0.0}) {
            for (long n = -9; n <= 9; ++n) {
                if (n == 0) continue;
                const auto u = static_cast<double>(n);
                expect_mpc_power(bits, {zero, part}, {u, 0.0});
                expect_mpc_power(bits, {part, zero}, {u, 0.0});
            }
            expect_mpc_power(bits, {zero, part}, {1000001.0, 0.0});
            expect_mpc_power(bits, {zero, part}, {-1000002.0, 0.0});
        }
    }
    // Modulus 1 on an axis, turned by whole quarter turns, to non-real exponents.
    for (const auto& base : {std::pair{-1.0, 0.0}, {0.0, 1.0}, {0.0, -1.0}}) {
        for (const double u : {0.0, 1.0, -1.0, 2.0, -2.0, 3.0, -4.0}) {
            for (const double v : {0.7, -3.0, 1e-300}) expect_mpc_power(bits, base, {u, v});
        }
    }
    for (const double u : {0.5, -0.5, 1.5}) expect_mpc_power(bits, {-1.0, 0.0}, {u, 0.7});
    // Diagonal bases to even exponents beyond the exact powers: a real or
    // imaginary result.
    for (const auto& base : {std::pair{1.5, 1.5}, {-0.75, 0.75}, {3.0, -3.0}, {-1.0, -1.0}}) {
        for (const double u : {2147483650.0, -2147483652.0, 1e15}) expect_mpc_power(bits, base, {u, 0.0});
    }
}

INSTANTIATE_TEST_SUITE_P(Bits, ComplexPower, ::testing::ValuesIn(precisions),
                         [](const ::testing::TestParamInfo<mpfr_prec_t>& param) {
                             return "bits_" + std::to_string(param.param);
                         });

}  // namespace
