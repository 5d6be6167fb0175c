#include "power_closed_form.hpp"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "../conversions/mp_scratch.hpp"
#include "closed_form_rounding.hpp"
#include "log_modulus.hpp"

namespace ostrel {

namespace {

// Guard bits above the phase's size: up to 4096, and beyond that up to four
// times the largest exponent of an operand's part. A result within a tiny
// relative distance d of a short binary number (1 + 1e-19700 i)^2.5, whose
// imaginary part is 2.5y (1 - O(y^2)), asks for log2(1/d) bits, and the
// functions of such tiny arguments converge in a term or two.
constexpr mpfr_prec_t least_max_guard_bits = 4096;

mpfr_prec_t max_guard_bits(mpc_srcptr z, mpc_srcptr w) {
    mpfr_exp_t largest = 0;
    for (mpfr_srcptr part : {mpc_realref(z), mpc_imagref(z), mpc_realref(w), mpc_imagref(w)}) {
        if (mpfr_regular_p(part)) largest = std::max<mpfr_exp_t>(largest, std::labs(mpfr_get_exp(part)));
    }
    return std::max<mpfr_prec_t>(least_max_guard_bits, static_cast<mpfr_prec_t>(4 * largest));
}

// The exponent of a term that is zero: below every other one.
constexpr mpfr_exp_t no_term = std::numeric_limits<mpfr_exp_t>::min() / 4;

mpfr_exp_t exponent_of(mpfr_srcptr value) { return mpfr_regular_p(value) ? mpfr_get_exp(value) : no_term; }

// The exponent of a product's bound |a| |b| < 2^(EXP a + EXP b).
mpfr_exp_t product_exponent(mpfr_srcptr a, mpfr_srcptr b) {
    return (mpfr_regular_p(a) && mpfr_regular_p(b)) ? mpfr_get_exp(a) + mpfr_get_exp(b) : no_term;
}

// The bits of |log|z||'s integer part at most, from the parts' exponents.
// A zero part (a base on an axis) has no exponent and adds nothing.
mpfr_exp_t log_modulus_exponent(mpc_srcptr z) {
    mpfr_exp_t largest = 0;
    for (mpfr_srcptr part : {mpc_realref(z), mpc_imagref(z)}) {
        if (mpfr_regular_p(part)) largest = std::max<mpfr_exp_t>(largest, std::labs(mpfr_get_exp(part)));
    }
    largest += 2;
    mpfr_exp_t bits = 1;
    while ((mpfr_exp_t{1} << bits) <= largest) ++bits;
    return bits;
}

struct power_terms {
    mpfr_ptr larger, smaller, minus, plus;  // |parts| of the base, and p - 1, p + 1
    mpfr_ptr log_modulus, argument, modulus, phase, cosine, sine;
};

power_terms terms_at(mpfr_prec_t work) {
    auto& v = thread_scratch().complex.power_terms;
    return {v.at(0, work), v.at(1, work), v.at(2, work), v.at(3, work), v.at(4, work),
            v.at(5, work), v.at(6, work), v.at(7, work), v.at(8, work), v.at(9, work)};
}

// The bits lost by a part modulus * trigonometric, relative to `work`, or
// none if the trigonometric value is not known to a quarter of itself.
bool part_lost_bits(mpfr_srcptr trigonometric, mpfr_exp_t phase_lost, mpfr_exp_t modulus_lost,
                    mpfr_prec_t work, mpfr_exp_t& lost) {
    if (!mpfr_regular_p(trigonometric) || phase_lost - work > mpfr_get_exp(trigonometric) - 3) return false;
    const mpfr_exp_t trigonometric_lost = std::max<mpfr_exp_t>(phase_lost - mpfr_get_exp(trigonometric) + 2, 0) + 1;
    lost = std::max(modulus_lost, trigonometric_lost) + 2;
    return true;
}

bool is_sure(mpfr_srcptr part, mpfr_prec_t work, mpfr_exp_t lost, mpfr_prec_t bits) {
    return work - lost > bits + 2 && closed_form::is_sure(part, work, lost, bits);
}

// (c, s) turned by q quarter turns: (c, s), (-s, c), (-c, -s), (s, -c).
void turn(mpfr_ptr cosine, mpfr_ptr sine, long q) {
    if (q % 2 != 0) {
        mpfr_swap(cosine, sine);
        mpfr_neg(cosine, cosine, MPFR_RNDN);
    }
    if (q >= 2) {
        mpfr_neg(cosine, cosine, MPFR_RNDN);
        mpfr_neg(sine, sine, MPFR_RNDN);
    }
}

// The slot of the exact fraction of a quarter turn, beside the terms.
constexpr std::size_t fraction_slot = 10;

bool is_half(mpfr_srcptr fraction) {
    return mpfr_cmp_ui_2exp(fraction, 1, -1) == 0 || mpfr_cmp_si_2exp(fraction, -1, -1) == 0;
}

// z^w = M i^q where the phase is exactly q quarter turns: a diagonal base
// with a real exponent, M = |z|^u = (2 x^2)^(u/2) by MPFR's power of the
// exact square, or a base of modulus 1 on an axis, M = exp(-v arg z),
// transcendental for v != 0. The other part is zero, signed as MPC signs it.
bool power_on_an_axis(mpc_ptr result, mpc_srcptr z, mpc_srcptr w, long eighths, long q, int& ternary) {
    mpfr_srcptr x = mpc_realref(z);
    mpfr_srcptr u = mpc_realref(w);
    mpfr_srcptr v = mpc_imagref(w);
    const bool real_result = q % 2 == 0;
    const int sign = q >= 2 ? -1 : 1;
    const bool negative_zero = real_result && !mpfr_zero_p(v) && mpfr_signbit(mpc_imagref(z)) != mpfr_signbit(u);
    auto& terms = thread_scratch().complex.power_terms;
    if (mpfr_zero_p(v)) {
        mpfr_ptr value = real_result ? mpc_realref(result) : mpc_imagref(result);
        mpfr_ptr square = terms.at(0, 2 * mpfr_get_prec(x) + 1);
        mpfr_ptr half = terms.at(1, mpfr_get_prec(u));
        mpfr_sqr(square, x, MPFR_RNDN);  // exact, and so are the halvings
        mpfr_mul_2ui(square, square, 1, MPFR_RNDN);
        mpfr_div_2ui(half, u, 1, MPFR_RNDN);
        const int inexact = sign * mpfr_pow(value, square, half, MPFR_RNDN);
        if (sign < 0) mpfr_neg(value, value, MPFR_RNDN);
        mpfr_set_zero(real_result ? mpc_imagref(result) : mpc_realref(result), 1);
        ternary = real_result ? MPC_INEX(inexact, 0) : MPC_INEX(0, inexact);
        return true;
    }
    // |v arg z| < 4 |v|: the rounding of pi and of the product by v, and the
    // exponential's, leave M within 2^(lost - work) relatively.
    const mpfr_prec_t lost = std::max<mpfr_exp_t>(mpfr_get_exp(v) + 2, 0) + 4;
    return closed_form::round_parts(result, lost, [&](mpfr_ptr real, mpfr_ptr imag, mpfr_prec_t) {
        mpfr_ptr value = real_result ? real : imag;
        mpfr_const_pi(value, MPFR_RNDN);
        mpfr_mul(value, value, v, MPFR_RNDN);
        mpfr_mul_si(value, value, -eighths, MPFR_RNDN);  // exact: a power of two
        mpfr_div_2ui(value, value, 2, MPFR_RNDN);
        mpfr_exp(value, value, MPFR_RNDN);
        if (sign < 0) mpfr_neg(value, value, MPFR_RNDN);
        mpfr_set_zero(real_result ? imag : real, negative_zero ? -1 : 1);
        return true;
    }, ternary);
}

}  // namespace

bool argument_eighth_turns(mpc_srcptr z, long& eighths) {
    mpfr_srcptr x = mpc_realref(z);
    mpfr_srcptr y = mpc_imagref(z);
    if (mpfr_zero_p(y) && mpfr_regular_p(x)) {
        eighths = mpfr_sgn(x) > 0 ? 0 : (mpfr_signbit(y) ? -4 : 4);
        return true;
    }
    if (mpfr_zero_p(x) && mpfr_regular_p(y)) {
        eighths = mpfr_sgn(y) > 0 ? 2 : -2;
        return true;
    }
    if (mpfr_regular_p(x) && mpfr_regular_p(y) && mpfr_cmpabs(x, y) == 0) {
        const long turns = mpfr_sgn(x) > 0 ? 1 : 3;
        eighths = mpfr_sgn(y) > 0 ? turns : -turns;
        return true;
    }
    return false;
}

bool has_unit_modulus_on_an_axis(mpc_srcptr z) {
    return mpfr_cmpabs_ui(mpfr_zero_p(mpc_imagref(z)) ? mpc_realref(z) : mpc_imagref(z), 1) == 0;
}

long reduce_quarter_turns(mpfr_ptr fraction, mpfr_srcptr u, long eighths) {
    // Each step is exact: the product adds two bits at most, the remainder
    // and the distance to the nearest integer none.
    mpfr_mul_si(fraction, u, eighths, MPFR_RNDN);
    mpfr_div_2ui(fraction, fraction, 1, MPFR_RNDN);
    mpfr_fmod_ui(fraction, fraction, 4, MPFR_RNDN);       // in (-4, 4)
    const long whole = mpfr_get_si(fraction, MPFR_RNDN);  // the nearest integer
    mpfr_sub_si(fraction, fraction, whole, MPFR_RNDN);
    return (whole % 4 + 4) % 4;
}

void quarter_turn_signs(long q, int fraction_sign, int& cosine_sign, int& sine_sign) {
    // cos and sin of f pi/2 have the signs + and that of f, turned by q
    // quarter turns: (c, s), (-s, c), (-c, -s), (s, -c).
    const int cosines[] = {1, -fraction_sign, -1, fraction_sign};
    const int sines[] = {fraction_sign, 1, -fraction_sign, -1};
    cosine_sign = cosines[q];
    sine_sign = sines[q];
}

bool closed_form_power(mpc_ptr result, mpc_srcptr z, mpc_srcptr w, int& ternary) {
    const mpfr_prec_t bits = mpfr_get_prec(mpc_realref(result));
    mpfr_srcptr u = mpc_realref(w);
    mpfr_srcptr v = mpc_imagref(w);
    long eighths = 0;
    const bool turned = argument_eighth_turns(z, eighths);
    mpfr_ptr fraction = nullptr;  // of u arg z in quarter turns, beside their whole number
    long quarter_turns = 0;
    if (turned) {
        fraction = thread_scratch().complex.power_terms.at(fraction_slot, mpfr_get_prec(u) + 4);
        quarter_turns = reduce_quarter_turns(fraction, u, eighths);
        const bool on_an_axis = eighths % 2 == 0;
        const bool whole_turns = mpfr_zero_p(fraction) != 0;
        if (mpfr_zero_p(v) && on_an_axis && (whole_turns || is_half(fraction))) return false;
        if (whole_turns && (mpfr_zero_p(v) || (on_an_axis && has_unit_modulus_on_an_axis(z)))) {
            return power_on_an_axis(result, z, w, eighths, quarter_turns, ternary);
        }
    }
    // The phase's integer bits, at most: |u arg z| < 4 |u|, |v log|z||.
    const mpfr_exp_t phase_size = std::max<mpfr_exp_t>(
        {0, exponent_of(u) + 2, exponent_of(v) + log_modulus_exponent(z) + 1});
    const mpfr_prec_t max_guard = max_guard_bits(z, w);
    for (mpfr_prec_t guard = closed_form::first_guard_bits; guard <= max_guard; guard *= 2) {
        const mpfr_prec_t work = bits + static_cast<mpfr_prec_t>(phase_size) + guard;
        const power_terms t = terms_at(work);
        log_modulus(t.log_modulus, z, {t.larger, t.smaller, t.minus, t.plus});
        mpfr_atan2(t.argument, mpc_imagref(z), mpc_realref(z), MPFR_RNDN);
        // log|z| within 2^(2 - work) and arg z within 2^-work relatively, then
        // a rounding or two: the absolute errors are below 2^(lost - work).
        mpfr_fmms(t.modulus, u, t.log_modulus, v, t.argument, MPFR_RNDN);
        const mpfr_exp_t exponent_lost =
            std::max({product_exponent(u, t.log_modulus) + 3, product_exponent(v, t.argument),
                      exponent_of(t.modulus)}) + 2;
        mpfr_exp_t turned_exponent = product_exponent(u, t.argument);
        if (turned) {
            // u arg z = (q + f) pi/2: f pi/2 within 2^(2 - work) relatively.
            mpfr_const_pi(t.minus, MPFR_RNDN);
            mpfr_mul(t.minus, t.minus, fraction, MPFR_RNDN);
            mpfr_div_2ui(t.minus, t.minus, 1, MPFR_RNDN);
            mpfr_mul(t.phase, v, t.log_modulus, MPFR_RNDN);
            mpfr_add(t.phase, t.phase, t.minus, MPFR_RNDN);
            turned_exponent = exponent_of(t.minus) + 2;
        } else {
            mpfr_fmma(t.phase, v, t.log_modulus, u, t.argument, MPFR_RNDN);
        }
        const mpfr_exp_t phase_lost =
            std::max({product_exponent(v, t.log_modulus) + 3, turned_exponent, exponent_of(t.phase)}) + 2;
        mpfr_exp(t.modulus, t.modulus, MPFR_RNDN);
        mpfr_sin_cos(t.sine, t.cosine, t.phase, MPFR_RNDN);
        turn(t.cosine, t.sine, quarter_turns);
        // |e^d - 1| <= 2 |d| for |d| <= 1/2, and exp's own rounding.
        const bool beyond_range = !mpfr_regular_p(t.modulus);
        if (!beyond_range && exponent_lost - work > -1) continue;
        const mpfr_exp_t modulus_lost = std::max<mpfr_exp_t>(exponent_lost + 1, 0) + 1;
        mpfr_exp_t real_lost = 0;
        mpfr_exp_t imag_lost = 0;
        if (!part_lost_bits(t.cosine, phase_lost, modulus_lost, work, real_lost) ||
            !part_lost_bits(t.sine, phase_lost, modulus_lost, work, imag_lost)) {
            continue;
        }
        if (beyond_range) {  // the signs are sure: infinities or zeros
            const bool infinite = mpfr_inf_p(t.modulus) != 0;
            for (auto [part, trigonometric] : {std::pair{mpc_realref(result), t.cosine}, std::pair{mpc_imagref(result), t.sine}}) {
                const int sign = mpfr_sgn(trigonometric);
                if (infinite) {
                    mpfr_set_inf(part, sign);
                } else {
                    mpfr_set_zero(part, sign);
                }
            }
            ternary = 0;
            return true;
        }
        mpfr_mul(t.cosine, t.cosine, t.modulus, MPFR_RNDN);
        mpfr_mul(t.sine, t.sine, t.modulus, MPFR_RNDN);
        if (is_sure(t.cosine, work, real_lost, bits) && is_sure(t.sine, work, imag_lost, bits)) {
            ternary = MPC_INEX(mpfr_set(mpc_realref(result), t.cosine, MPFR_RNDN),
                               mpfr_set(mpc_imagref(result), t.sine, MPFR_RNDN));
            return true;
        }
    }
    return false;
}

}  // namespace ostrel
