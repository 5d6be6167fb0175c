#include "complex_power.hpp"

#include <algorithm>
#include <cmath>

#include "../conversions/mp_scratch.hpp"

namespace ostrel {

namespace {

constexpr mpfr_prec_t guard_bits = 40;
constexpr long max_numerator = 1L << 20;

// The odd numerator n of an exponent n/2 with a zero imaginary part, or 0.
long half_integer_numerator(mpc_srcptr b, mpfr_ptr twice) {
    if (!mpfr_zero_p(mpc_imagref(b)) || !mpfr_regular_p(mpc_realref(b))) return 0;
    mpfr_set_prec(twice, mpfr_get_prec(mpc_realref(b)) + 1);
    mpfr_mul_2ui(twice, mpc_realref(b), 1, MPFR_RNDN);
    if (!mpfr_integer_p(twice) || !mpfr_fits_slong_p(twice, MPFR_RNDN)) return 0;
    const long n = mpfr_get_si(twice, MPFR_RNDN);
    return (n % 2 != 0 && n <= max_numerator && n >= -max_numerator) ? n : 0;
}

// Each part is within `error_exponent` of the exact one: 2^error_exponent at most.
bool can_round(mpfr_srcptr part, mpfr_exp_t error_exponent, mpfr_prec_t bits) {
    return mpfr_regular_p(part) &&
           mpfr_can_round(part, mpfr_get_exp(part) - error_exponent, MPFR_RNDN, MPFR_RNDZ, bits + 1);
}

}  // namespace

int complex_power(mpc_ptr result, mpc_srcptr a, mpc_srcptr b, mpc_rnd_t rounding) {
    const mpfr_prec_t bits = mpfr_get_prec(mpc_realref(result));
    mp_scratch::complex_state& work = shared_scratch().complex;
    if (rounding != MPC_RNDNN || mpfr_get_prec(mpc_imagref(result)) != bits ||
        !mpfr_regular_p(mpc_realref(a)) || !mpfr_regular_p(mpc_imagref(a))) {
        return mpc_pow(result, a, b, rounding);
    }
    const long n = half_integer_numerator(b, work.twice[0]);
    if (n == 0) return mpc_pow(result, a, b, rounding);

    const mpfr_prec_t working = bits + guard_bits;
    mpc_ptr root = work.power.at(0, working);
    mpc_ptr power = work.power.at(1, working);
    mpc_sqrt(root, a, MPC_RNDNN);
    mpc_pow_si(power, root, n, MPC_RNDNN);

    // The root's parts are within half a unit each, so within 2^-working of
    // its modulus; the power multiplies that relative error by |n|, and its own
    // rounding adds half a unit of each part: a bound of (|n| + 2) 2^-working
    // times the larger part, twice over for the modulus.
    mpfr_srcptr real = mpc_realref(power);
    mpfr_srcptr imag = mpc_imagref(power);
    if (!mpfr_regular_p(real) || !mpfr_regular_p(imag)) return mpc_pow(result, a, b, rounding);
    const auto amplification = static_cast<mpfr_exp_t>(std::ceil(std::log2(static_cast<double>(std::labs(n)) + 2.0))) + 1;
    const mpfr_exp_t error_exponent =
        std::max(mpfr_get_exp(real), mpfr_get_exp(imag)) + amplification - working;
    if (!can_round(real, error_exponent, bits) || !can_round(imag, error_exponent, bits)) {
        return mpc_pow(result, a, b, rounding);
    }
    return mpc_set(result, power, MPC_RNDNN);
}

bool is_positive_real_power(mpc_srcptr a, mpc_srcptr b) {
    return mpfr_zero_p(mpc_imagref(a)) && mpfr_zero_p(mpc_imagref(b)) && mpfr_regular_p(mpc_realref(a)) &&
           mpfr_sgn(mpc_realref(a)) > 0 && mpfr_number_p(mpc_realref(b));
}

int positive_real_power(mpc_ptr result, mpc_srcptr a, mpc_srcptr b, mpc_rnd_t rounding) {
    if (!is_positive_real_power(a, b)) return mpc_pow(result, a, b, rounding);
    const int ternary = mpfr_pow(mpc_realref(result), mpc_realref(a), mpc_realref(b), MPC_RND_RE(rounding));
    mpfr_set_zero(mpc_imagref(result), 1);
    return MPC_INEX(ternary, 0);
}

}  // namespace ostrel
