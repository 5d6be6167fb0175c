// The exact conversions between a part of a complex number and an mpfr_t, at
// precisions whose mantissa is one 64-bit integer, one 128-bit integer and an
// array of limbs.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>
#include <mpfr.h>

#include "conversions/mpc_bridge.hpp"
#include "conversions/mpfr_session.hpp"
#include "numbers/numbers.hpp"
#include "test_support.hpp"

namespace {

using ostrel_test::digits;
using ostrel_test::digits_name;

// Each test gets fresh mpfr values at the part's own bit count, so a part fits in them without
// rounding. It also gets an mpz that the bridge uses when reading back.
template <class Digits>
class PartBridge : public ::testing::Test {
protected:
    using part_type = ostrel::mp_complex_part_<Digits::value>;
    using backend_type = typename part_type::backend_type;
    using bridge_type = ostrel::part_bridge<backend_type>;
    // The mantissa width the bridge reports for this part type; the mpfr values and the edge cases
    // below are all sized by it.
    static constexpr long bits = bridge_type::bits;

    // Members are built in declaration order, so session_ exists before these init calls and is
    // destroyed only after the destructor body has cleared them.
    PartBridge() {
        mpfr_init2(value_, bits);
        mpfr_init2(expected_, bits);
        mpz_init(scratch_);
    }
    ~PartBridge() override {
        mpfr_clear(value_);
        mpfr_clear(expected_);
        mpz_clear(scratch_);
    }

    // Writes the part into value_ and reads it back into a fresh part, passing scratch_ as the
    // working integer; both steps go through the bridge alone.
    part_type round_trip(const part_type& original) {
        bridge_type::to_mpfr(value_, original.backend());
        part_type back;
        bridge_type::from_mpfr(back.backend(), value_, scratch_);
        return back;
    }

    // Stricter than ==: signs must match, so 0 and -0 differ, while NaN matches NaN. For the zero,
    // infinity and NaN exponent codes only the code and sign are compared; otherwise every
    // mantissa bit is compared too.
    static bool identical(const part_type& a, const part_type& b) {
        const backend_type& x = a.backend();
        const backend_type& y = b.backend();
        if (x.exponent() != y.exponent() || x.sign() != y.sign()) return false;
        if (x.exponent() == backend_type::exponent_zero || x.exponent() == backend_type::exponent_infinity ||
            x.exponent() == backend_type::exponent_nan) {
            return true;
        }
        return x.bits().compare(y.bits()) == 0;
    }

    // With the leading bit at 2^0, the lowest mantissa bit sits at 2^(1-bits); with 64 bits this
    // value is 1 + 2^-63.
    static part_type one_plus_last_bit() { return part_type(1) + ldexp(part_type(1), static_cast<int>(1 - bits)); }

    ostrel::mpfr_session session_;
    mpfr_t value_;
    mpfr_t expected_;
    // Passed to from_mpfr as its working integer and reused by every read in a test.
    mpz_t scratch_;
};

using bridged_precisions = ::testing::Types<digits<16>, digits<32>, digits<64>, digits<1024>,
                                            digits<8192>>;
TYPED_TEST_SUITE(PartBridge, bridged_precisions, digits_name);

TYPED_TEST(PartBridge, PartsGoToMpfrAndBackUnchanged) {
    using part = typename TestFixture::part_type;
    using backend = typename TestFixture::backend_type;
    const part third = part(1) / 3;
    // 2 - 2^(1-bits) has every mantissa bit set; with 4 bits it would be 1.111 in binary, which is
    // 1.875.
    const part all_bits = part(2) - ldexp(part(1), static_cast<int>(1 - TestFixture::bits));
    // Covers both signs, full and sparse mantissas, values near the top and bottom of the exponent
    // range, both zeros, both infinities and NaN.
    const part cases[] = {part(1),
                          part(-1),
                          TestFixture::one_plus_last_bit(),
                          -all_bits,
                          third,
                          -third * 1000,
                          ldexp(third, backend::max_exponent),
                          -ldexp(third, backend::min_exponent + 3),
                          part(0),
                          -part(0),
                          std::numeric_limits<part>::infinity(),
                          -std::numeric_limits<part>::infinity(),
                          std::numeric_limits<part>::quiet_NaN()};
    for (const part& value : cases) {
        EXPECT_TRUE(TestFixture::identical(this->round_trip(value), value)) << value.str(20);
    }
}

TYPED_TEST(PartBridge, MpfrGetsTheSameValue) {
    using part = typename TestFixture::part_type;
    // 1 + 2^(1-bits): the lowest mantissa bit set.
    TestFixture::bridge_type::to_mpfr(this->value_, TestFixture::one_plus_last_bit().backend());
    mpfr_set_ui(this->expected_, 1, MPFR_RNDN);
    // At precision bits, the next number above 1 is 1 + 2^(1-bits), the same value
    // one_plus_last_bit builds.
    mpfr_nextabove(this->expected_);
    EXPECT_TRUE(mpfr_equal_p(this->value_, this->expected_));

    // -1/3 * 2^-5000, both correctly rounded to nearest.
    TestFixture::bridge_type::to_mpfr(this->value_, (-ldexp(part(1) / 3, -5000)).backend());
    mpfr_set_si(this->expected_, -1, MPFR_RNDN);
    mpfr_div_ui(this->expected_, this->expected_, 3, MPFR_RNDN);
    // Only the division by 3 rounds; dividing by 2^5000 shifts the exponent.
    mpfr_div_2ui(this->expected_, this->expected_, 5000, MPFR_RNDN);
    EXPECT_TRUE(mpfr_equal_p(this->value_, this->expected_));

    TestFixture::bridge_type::to_mpfr(this->value_, (-part(0)).backend());
    // A negative zero keeps its sign on the way into mpfr.
    EXPECT_TRUE(mpfr_zero_p(this->value_) && mpfr_signbit(this->value_));
}

TYPED_TEST(PartBridge, MpfrValuesComeBackExactly) {
    using part = typename TestFixture::part_type;
    // Random mantissas with the top and the lowest bit set, at several exponents.
    gmp_randstate_t random;
    gmp_randinit_default(random);
    // A fixed seed gives the same mantissas on every run.
    gmp_randseed_ui(random, 20240601);
    mpz_t mantissa;
    mpz_init(mantissa);
    for (const long exponent : {0L, 1L, -1L, 100000L, -100000L}) {
        // Draws bits-2 random bits, shifts them up by one, then sets bit 0 and bit bits-1. The
        // result is a bits-bit integer whose lowest and top bits are both 1, so no trailing zero
        // bit can hide a lost low bit.
        mpz_urandomb(mantissa, random, static_cast<mp_bitcnt_t>(TestFixture::bits - 2));
        mpz_mul_2exp(mantissa, mantissa, 1);
        mpz_setbit(mantissa, 0);
        mpz_setbit(mantissa, static_cast<mp_bitcnt_t>(TestFixture::bits - 1));
        // Negative exponents also flip the sign, so both signs are covered without another loop.
        if (exponent < 0) mpz_neg(mantissa, mantissa);
        // Scaling by 2^(exponent-bits+1) puts the magnitude in [2^exponent, 2^(exponent+1)). The
        // part stores that as its exponent, which the check below confirms.
        mpfr_set_z_2exp(this->expected_, mantissa, exponent - (TestFixture::bits - 1), MPFR_RNDN);
        part value;
        TestFixture::bridge_type::from_mpfr(value.backend(), this->expected_, this->scratch_);
        TestFixture::bridge_type::to_mpfr(this->value_, value.backend());
        EXPECT_TRUE(mpfr_equal_p(this->value_, this->expected_)) << exponent;
        EXPECT_EQ(value.backend().exponent(), exponent);
        // sign() is true for a negative value, here exactly when the exponent is negative.
        EXPECT_EQ(value.backend().sign(), exponent < 0);
    }
    mpz_clear(mantissa);
    gmp_randclear(random);
}

TYPED_TEST(PartBridge, BeyondThePartsRangeComeItsInfinityAndZero) {
    using part = typename TestFixture::part_type;
    using backend = typename TestFixture::backend_type;
    // Each row builds 1.5*2^exponent in mpfr. At the part's limits the value stays finite; one
    // step above the maximum it becomes an infinity of its sign, and one step below the minimum a
    // zero of its sign.
    const struct {
        long exponent;  // of the value 2^exponent * 1.5
        bool negative;
        part expected;
    } cases[] = {
        {backend::max_exponent, false, ldexp(part(3), backend::max_exponent - 1)},
        {backend::max_exponent + 1L, false, std::numeric_limits<part>::infinity()},
        {backend::max_exponent + 1L, true, -std::numeric_limits<part>::infinity()},
        {backend::min_exponent, true, -ldexp(part(3), backend::min_exponent - 1)},
        {backend::min_exponent - 1L, false, part(0)},
        {backend::min_exponent - 1L, true, -part(0)},
    };
    for (const auto& c : cases) {
        // Builds 3*2^(exponent-1), which is 1.5*2^exponent; a two-bit mantissa, so it is exact at
        // any precision here.
        mpfr_set_ui_2exp(this->expected_, 3, c.exponent - 1, MPFR_RNDN);
        // Negation is exact, so only the sign changes.
        if (c.negative) mpfr_neg(this->expected_, this->expected_, MPFR_RNDN);
        part value;
        TestFixture::bridge_type::from_mpfr(value.backend(), this->expected_, this->scratch_);
        // identical tells -0 from 0, which == would not.
        EXPECT_TRUE(TestFixture::identical(value, c.expected)) << c.exponent << " " << value.str(5);
    }
}

}  // namespace
