#include "complex_power.hpp"

#include <algorithm>
#include <cmath>

#include "../conversions/complex_ball.hpp"
#include "../conversions/mp_scratch.hpp"
#include "closed_form_rounding.hpp"
#include "integer_power.hpp"
#include "power_closed_form.hpp"

namespace ostrel {

namespace {

constexpr mpfr_prec_t guard_bits = 40;
constexpr long max_numerator = 1L << 20;
// Integer exponents below 2^32 in magnitude, as the real power takes them.
constexpr unsigned long max_integer_exponent = 0xFFFFFFFFUL;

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

// sqrt(a)^n from MPC at guard bits, where it rounds surely: exact roots
// such as sqrt(3+4i) = 2+i stay exact.
bool half_integer_power(mpc_ptr result, mpc_srcptr a, long n, int& ternary) {
    const mpfr_prec_t bits = mpfr_get_prec(mpc_realref(result));
    mp_scratch::complex_state& work = thread_scratch().complex;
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
    if (!mpfr_regular_p(real) || !mpfr_regular_p(imag)) return false;
    const auto amplification = static_cast<mpfr_exp_t>(std::ceil(std::log2(static_cast<double>(std::labs(n)) + 2.0))) + 1;
    const mpfr_exp_t error_exponent =
        std::max(mpfr_get_exp(real), mpfr_get_exp(imag)) + amplification - working;
    if (!can_round(real, error_exponent, bits) || !can_round(imag, error_exponent, bits)) return false;
    ternary = mpc_set(result, power, MPC_RNDNN);
    return true;
}

// The integer n of a real exponent n with |n| <= max_integer_exponent, or 0.
long integer_exponent(mpc_srcptr b) {
    mpfr_srcptr u = mpc_realref(b);
    if (!mpfr_zero_p(mpc_imagref(b)) || !mpfr_regular_p(u) || !mpfr_integer_p(u) ||
        mpfr_cmpabs_ui(u, max_integer_exponent) > 0 || !mpfr_fits_slong_p(u, MPFR_RNDN)) {
        return 0;
    }
    return mpfr_get_si(u, MPFR_RNDN);
}

// Exact powers of at most twice the result's bits and a word come first:
// squares of full parts and powers of short ones (1.5+2.5i) cost less than
// Arb's binary powering at the result's precision and its guard bits.
mpfr_prec_t short_power_bits(mpfr_prec_t bits) { return 2 * bits + 64; }

// z^n: exact where that is short, else Arb's ball where it rounds surely,
// else exact where that is not too long (parts far apart).
bool integer_power(mpc_ptr result, mpc_srcptr z, long n, int& ternary) {
    const mpfr_prec_t bits = mpfr_get_prec(mpc_realref(result));
    if (exact_integer_power(result, z, n, short_power_bits(bits), ternary)) return true;
    if (ball_rounded_power(result, z, n)) {
        ternary = 0;  // not known, and not asked for
        return true;
    }
    return exact_integer_power(result, z, n, max_exact_power_bits, ternary);
}

// Whether the parts' exponents are less than twice `bits` apart: only such a
// base has an exact square root of parts of `bits` bits (the parts of w^2 span
// twice the distance of w's), and MPC's integer power of parts far apart
// slows down with the distance.
bool parts_are_near(mpc_srcptr a, mpfr_prec_t bits) {
    return std::labs(mpfr_get_exp(mpc_realref(a)) - mpfr_get_exp(mpc_imagref(a))) < 2 * bits;
}

// One zero part and one finite non-zero one.
bool is_on_an_axis(mpc_srcptr a) {
    mpfr_srcptr x = mpc_realref(a);
    mpfr_srcptr y = mpc_imagref(a);
    return mpfr_zero_p(x) ? mpfr_regular_p(y) != 0 : (mpfr_zero_p(y) && mpfr_regular_p(x));
}

// The parts of a power on an axis whose phase is (u k) pi/2 exactly (a zero
// imaginary exponent, or a base of modulus 1): infinities, or zeros for an
// exponent that makes the modulus vanish, with the signs of cos and sin of
// that phase, and zero where the phase makes a part zero.
bool power_with_exact_phase_beyond_range(mpc_ptr result, mpc_srcptr a, mpc_srcptr b) {
    mpfr_srcptr x = mpc_realref(a);
    mpfr_srcptr y = mpc_imagref(a);
    mpfr_srcptr u = mpc_realref(b);
    mpfr_srcptr v = mpc_imagref(b);
    long eighths = 0;
    argument_eighth_turns(a, eighths);
    const long k = eighths / 2;
    const bool unit_modulus = has_unit_modulus_on_an_axis(a);
    if (!mpfr_zero_p(v) && !unit_modulus) return false;
    // The modulus's sign of log: u log|a| - v k pi/2, of which one term is zero.
    const int growth = unit_modulus ? -mpfr_sgn(v) * (k > 0 ? 1 : (k < 0 ? -1 : 0))
                                    : mpfr_sgn(u) * mpfr_cmpabs_ui(mpfr_zero_p(y) ? x : y, 1);
    if (growth == 0) return false;
    mpfr_ptr fraction = thread_scratch().complex.power_terms.at(0, mpfr_get_prec(u) + 4);
    const long q = reduce_quarter_turns(fraction, u, eighths);
    int cosine_sign = 0;
    int sine_sign = 0;
    quarter_turn_signs(q, mpfr_sgn(fraction), cosine_sign, sine_sign);
    const auto set_part = [growth](mpfr_ptr part, int sign) {
        if (growth > 0 && sign != 0) {
            mpfr_set_inf(part, sign);
        } else {
            mpfr_set_zero(part, sign < 0 ? -1 : 1);
        }
    };
    set_part(mpc_realref(result), cosine_sign);
    set_part(mpc_imagref(result), sine_sign);
    return true;
}

}  // namespace

int complex_power(mpc_ptr result, mpc_srcptr a, mpc_srcptr b, mpc_rnd_t rounding) {
    if (!closed_form::rounds_as_closed_forms(result, rounding) || !mpfr_number_p(mpc_realref(b)) || !mpfr_number_p(mpc_imagref(b)) ||
        (mpfr_zero_p(mpc_realref(b)) && mpfr_zero_p(mpc_imagref(b)))) {
        return mpc_pow(result, a, b, rounding);
    }
    int ternary = 0;
    if (is_on_an_axis(a)) {
        if (mpfr_zero_p(mpc_realref(a)) && mpfr_zero_p(mpc_imagref(b)) && mpfr_integer_p(mpc_realref(b))) {
            return imaginary_integer_power(result, a, mpc_realref(b));
        }
        // The closed form declines the exact cases and signed zeros that MPC
        // keeps; MPC's time grows with a tiny exponent's size (it takes
        // log a to as many bits), the closed form's does not.
        if (closed_form_power(result, a, b, ternary)) return ternary;
        return mpc_pow(result, a, b, rounding);
    }
    if (!mpfr_regular_p(mpc_realref(a)) || !mpfr_regular_p(mpc_imagref(a))) return mpc_pow(result, a, b, rounding);
    const long n = integer_exponent(b);
    if (n != 0 && integer_power(result, a, n, ternary)) return ternary;
    const long numerator = n != 0 ? 0 : half_integer_numerator(b, thread_scratch().complex.twice[0]);
    if (numerator != 0 && parts_are_near(a, mpfr_get_prec(mpc_realref(result))) &&
        half_integer_power(result, a, numerator, ternary)) {
        return ternary;
    }
    if (closed_form_power(result, a, b, ternary)) return ternary;
    return mpc_pow(result, a, b, rounding);
}

int complex_power_beyond_range(mpc_ptr result, mpc_srcptr a, mpc_srcptr b, mpc_rnd_t rounding) {
    const bool closed_form_serves = closed_form::rounds_as_closed_forms(result, rounding) &&
        (is_on_an_axis(a) || (mpfr_regular_p(mpc_realref(a)) && mpfr_regular_p(mpc_imagref(a)))) &&
        mpfr_number_p(mpc_realref(b)) && mpfr_number_p(mpc_imagref(b));
    int ternary = 0;
    if (closed_form_serves && is_on_an_axis(a) && power_with_exact_phase_beyond_range(result, a, b)) return 0;
    if (closed_form_serves && closed_form_power(result, a, b, ternary)) return ternary;
    mpfr_set_nan(mpc_realref(result));
    mpfr_set_nan(mpc_imagref(result));
    return 0;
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
