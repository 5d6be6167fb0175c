#include "arb_ball.hpp"

#include <algorithm>

#include "mp_scratch.hpp"

namespace ostrel {

arc_balls::arc_balls() {
    arb_init(other_part);
    arb_init(quotient);
    arb_init(short_angle);
    arb_init(sine);
    arb_init(cosine);
    arb_init(difference);
    arb_init(sum);
    arb_init(coefficient);
}

arc_balls::~arc_balls() {
    arb_clear(other_part);
    arb_clear(quotient);
    arb_clear(short_angle);
    arb_clear(sine);
    arb_clear(cosine);
    arb_clear(difference);
    arb_clear(sum);
    arb_clear(coefficient);
}

arb_balls::arb_balls() {
    arb_init(argument);
    arb_init(exponent);
    arb_init(result);
    arb_init(second_result);
    acb_init(complex_argument);
    acb_init(complex_exponent);
    acb_init(complex_result);
    arf_init(lower);
    arf_init(upper);
}

arb_balls::~arb_balls() {
    arb_clear(argument);
    arb_clear(exponent);
    arb_clear(result);
    arb_clear(second_result);
    acb_clear(complex_argument);
    acb_clear(complex_exponent);
    acb_clear(complex_result);
    arf_clear(lower);
    arf_clear(upper);
}

void set_ball(arb_ptr ball, mpfr_srcptr v, bool inexact) {
    arf_set_mpfr(arb_midref(ball), v);
    if (!inexact) {
        mag_zero(arb_radref(ball));
        return;
    }
    // |exact - v| <= 2^(EXP(v) - precision - 1)
    mag_set_ui_2exp_si(arb_radref(ball), 1, static_cast<slong>(mpfr_get_exp(v) - mpfr_get_prec(v) - 1));
}

bool is_roundable(arb_srcptr ball) {
    constexpr slong exponent_bound = slong{1} << 30;
    if (!arb_is_finite(ball) || arb_contains_zero(ball)) return false;
    const arf_struct* midpoint = arb_midref(ball);
    return arf_cmpabs_2exp_si(midpoint, exponent_bound) < 0 && arf_cmpabs_2exp_si(midpoint, -exponent_bound) > 0;
}

mpfr_prec_t midpoint_bits(arb_srcptr ball) {
    return std::max<mpfr_prec_t>(static_cast<mpfr_prec_t>(arf_bits(arb_midref(ball))), MPFR_PREC_MIN);
}

ball_error ball_midpoint(mpfr_ptr midpoint, arb_srcptr ball) {
    arf_get_mpfr(midpoint, arb_midref(ball), MPFR_RNDN);  // exact at midpoint_bits
    if (mag_is_zero(arb_radref(ball))) return {true, 0};
    arf_t radius;
    arf_init_set_mag_shallow(radius, arb_radref(ball));
    return {false, static_cast<long long>(arf_abs_bound_lt_2exp_si(radius))};
}

namespace {

// Bits beyond the variables' with which Arb computes the pair, and how far
// below a unit of the variables its radius must lie: half a unit for the
// rounding of the midpoint and 1/16 of one, twice over where the rounding
// crosses a power of two, stay below 0.63.
constexpr slong pair_guard_bits = 16;
constexpr slong radius_below_unit_bits = 4;

bool set_narrow(mpfr_ptr out, arb_srcptr ball) {
    if (!arb_is_finite(ball) || arb_contains_zero(ball)) return false;
    const slong unit_exponent = static_cast<slong>(arf_abs_bound_lt_2exp_si(arb_midref(ball))) -
                                static_cast<slong>(mpfr_get_prec(out));
    if (mag_cmp_2exp_si(arb_radref(ball), unit_exponent - radius_below_unit_bits) > 0) return false;
    arf_get_mpfr(out, arb_midref(ball), MPFR_RNDN);
    return true;
}

// `reduces`: an x above the window is reduced by 2 pi first.
template <class Pair>
bool ball_pair(mpfr_ptr odd, mpfr_ptr even, mpfr_srcptr x, Pair&& pair, bool reduces) {
    const bool above_window = is_above_arb_window(x);
    if (!mpfr_regular_p(x) || (!is_in_arb_window(x) && !(reduces && above_window))) return false;
    arb_balls& balls = thread_scratch().balls;
    set_ball(balls.argument, x, false);
    const slong bits = static_cast<slong>(mpfr_get_prec(odd)) + pair_guard_bits;
    if (above_window) reduce_by_two_pi(balls.argument, balls.argument, bits, balls.reduction);
    pair(balls.result, balls.second_result, balls.argument, bits);
    return set_narrow(odd, balls.result) && set_narrow(even, balls.second_result);
}

// Rounds of rising precision for the correctly rounded values.
constexpr int rounding_rounds = 4;

// Where the ball rounds one way at the precision of `out`: its midpoint so
// rounded into `out`.
bool set_rounded(mpfr_ptr out, arb_srcptr ball) {
    if (!arb_is_finite(ball) || arb_contains_zero(ball) ||
        arb_can_round_mpfr(ball, static_cast<slong>(mpfr_get_prec(out)), MPFR_RNDN) == 0) {
        return false;
    }
    arf_get_mpfr(out, arb_midref(ball), MPFR_RNDN);
    return true;
}

// `values(balls, reduced argument, bits)` computes the balls and rounds them
// into the variables, true where both round one way.
template <class Values>
bool rounded_reduced(mpfr_srcptr x, mpfr_prec_t precision, Values&& values) {
    if (!is_above_arb_window(x)) return false;
    arb_balls& balls = thread_scratch().balls;
    slong bits = static_cast<slong>(precision) + pair_guard_bits;
    for (int round = 0; round < rounding_rounds; ++round, bits += bits / 2) {
        set_ball(balls.argument, x, false);
        reduce_by_two_pi(balls.argument, balls.argument, bits, balls.reduction);
        if (values(balls, bits)) return true;
    }
    return false;
}

}  // namespace

bool rounded_sin_cos(mpfr_ptr sine, mpfr_ptr cosine, mpfr_srcptr x) {
    return rounded_reduced(x, std::max(mpfr_get_prec(sine), mpfr_get_prec(cosine)), [sine, cosine](arb_balls& balls, slong bits) {
        arb_sin_cos(balls.result, balls.second_result, balls.argument, bits);
        return set_rounded(sine, balls.result) && set_rounded(cosine, balls.second_result);
    });
}

bool rounded_tan(mpfr_ptr tangent, mpfr_srcptr x) {
    return rounded_reduced(x, mpfr_get_prec(tangent), [tangent](arb_balls& balls, slong bits) {
        arb_tan(balls.result, balls.argument, bits);
        return set_rounded(tangent, balls.result);
    });
}

bool ball_sin_cos(mpfr_ptr sine, mpfr_ptr cosine, mpfr_srcptr x) {
    return ball_pair(sine, cosine, x, arb_sin_cos, true);
}

bool ball_sinh_cosh(mpfr_ptr sinh, mpfr_ptr cosh, mpfr_srcptr x) {
    return ball_pair(sinh, cosh, x, arb_sinh_cosh, false);
}

}  // namespace ostrel
