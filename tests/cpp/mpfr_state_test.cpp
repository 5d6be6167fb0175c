// The elementary functions run MPFR in a range and with flags of their own:
// whatever another user of MPFR in the process has set stays as it was.
#include <mpfr.h>

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace {

using ostrel_test::real_tree;
using T = ostrel::mp_real_<64>;

class NarrowMpfrRange : public ::testing::Test {
protected:
    void SetUp() override {
        saved_emin_ = mpfr_get_emin();
        saved_emax_ = mpfr_get_emax();
        ASSERT_EQ(mpfr_set_emin(-100), 0);
        ASSERT_EQ(mpfr_set_emax(100), 0);
        mpfr_flags_clear(MPFR_FLAGS_ALL);
        mpfr_flags_set(MPFR_FLAGS_ERANGE);
    }
    void TearDown() override {
        mpfr_set_emin(saved_emin_);
        mpfr_set_emax(saved_emax_);
        mpfr_flags_clear(MPFR_FLAGS_ALL);
    }

private:
    mpfr_exp_t saved_emin_ = 0;
    mpfr_exp_t saved_emax_ = 0;
};

TEST_F(NarrowMpfrRange, IsGivenBackWithItsFlags) {
    const T x("1000.25");
    const T value = real_tree<64>::fn_exp(x);  // about 2^1443, far outside the range set
    EXPECT_EQ(mpfr_get_emin(), -100);
    EXPECT_EQ(mpfr_get_emax(), 100);
    EXPECT_EQ(mpfr_flags_save(), MPFR_FLAGS_ERANGE);

    const T reference = exp(x);  // the number library's own, good to about 60 digits
    EXPECT_LT(abs(value / reference - 1), T("1e-55"));
}

TEST_F(NarrowMpfrRange, DoesNotNarrowThePower) {
    const T base("1.5");
    const T exponent("2000.5");
    const T value = real_tree<64>::op_power(base, exponent);
    EXPECT_EQ(mpfr_get_emax(), 100);
    EXPECT_LT(abs(value / pow(base, exponent) - 1), T("1e-55"));
}

}  // namespace
