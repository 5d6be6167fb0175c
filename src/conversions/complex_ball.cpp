#include "complex_ball.hpp"

#include <algorithm>
#include <cstdlib>

#include "arb_ball.hpp"
#include "mp_scratch.hpp"

namespace ostrel {

namespace {

// Rounds of rising precision before the caller's MPC path takes over, and
// the guard bits of the first. Each later round adds what the ball lost to
// cancellation or to Arb's own error bounds, at least doubling the guard, up
// to a working precision of the part's and a margin more. A loss of more than
// half the part's bits beyond the argument's spread (below) is left to the
// MPC path at once: its closed forms cancel in exact arithmetic (log|z| next
// to the unit circle). So is a part whose ball holds zero, most likely an
// exact zero (log|z| on the circle), which no precision decides and which
// needs MPC's signs, unless the argument's parts are far apart: then the tiny
// part of the result (the imaginary part of asin(0.5 + 1e-600i)) may need
// that spread more.
constexpr int ball_rounds = 3;
constexpr slong first_guard_bits = 32;
constexpr slong guard_margin_bits = 4096;

void set_exact(acb_ptr ball, mpc_srcptr z) {
    set_ball(acb_realref(ball), mpc_realref(z), false);
    set_ball(acb_imagref(ball), mpc_imagref(z), false);
}

// `out` = the part rounded to nearest at out's precision, where both ends of
// its ball round to the same regular number: rounding is monotone, so every
// point between does, an exact value that `out` holds among them. The ends
// are taken outwards at the working precision.
bool set_rounded(mpfr_ptr out, arb_srcptr part, slong work, arb_balls& balls) {
    const auto bits = static_cast<slong>(mpfr_get_prec(out));
    arb_get_interval_arf(balls.lower, balls.upper, part, work);
    arf_set_round(balls.lower, balls.lower, bits, ARF_RND_NEAR);
    arf_set_round(balls.upper, balls.upper, bits, ARF_RND_NEAR);
    if (!arf_equal(balls.lower, balls.upper)) return false;
    arf_get_mpfr(out, balls.lower, MPFR_RNDN);  // exact
    return mpfr_regular_p(out) != 0;          // not beyond MPFR's exponent range
}

// The distance between the binary exponents of z's parts, 0 for a zero part.
slong spread_of(mpc_srcptr z) {
    if (!mpfr_regular_p(mpc_realref(z)) || !mpfr_regular_p(mpc_imagref(z))) return 0;
    return std::labs(static_cast<slong>(mpfr_get_exp(mpc_realref(z)) - mpfr_get_exp(mpc_imagref(z))));
}

// `evaluate(ball, bits)` sets the ball of the result at a working precision;
// `spread` is that of the argument.
template <class Evaluate>
bool rounded(mpc_ptr result, slong spread, Evaluate&& evaluate) {
    const mpfr_prec_t bits = mpfr_get_prec(mpc_realref(result));
    const slong wanted = static_cast<slong>(bits) + first_guard_bits;
    const slong max_guard = static_cast<slong>(bits) + guard_margin_bits;
    arb_balls& balls = thread_scratch().balls;
    acb_ptr ball = balls.complex_result;
    slong guard = first_guard_bits;
    for (int round = 0; round < ball_rounds; ++round) {
        const slong work = static_cast<slong>(bits) + guard;
        evaluate(ball, work);
        arb_srcptr real = acb_realref(ball);
        arb_srcptr imag = acb_imagref(ball);
        if (!arb_is_finite(real) || !arb_is_finite(imag)) return false;
        if (arb_contains_zero(real) || arb_contains_zero(imag)) {
            if (spread <= guard) return false;
            guard = 2 * guard + spread;
        } else {
            if (set_rounded(mpc_realref(result), real, work, balls) &&
                set_rounded(mpc_imagref(result), imag, work, balls)) {
                return true;
            }
            const slong lost = wanted - std::min(arb_rel_accuracy_bits(real), arb_rel_accuracy_bits(imag));
            if (lost - spread > static_cast<slong>(bits) / 2) return false;
            guard = std::max(2 * guard, guard + lost);
        }
        if (guard > max_guard) return false;
    }
    return false;
}

bool is_served(mpfr_srcptr part) { return mpfr_regular_p(part) && is_in_arb_window(part); }

bool has_regular_parts(mpc_srcptr z) { return is_served(mpc_realref(z)) && is_served(mpc_imagref(z)); }

bool is_positive_real(mpc_srcptr z) {
    return is_served(mpc_realref(z)) && mpfr_sgn(mpc_realref(z)) > 0 && mpfr_zero_p(mpc_imagref(z));
}

bool has_served_or_zero_parts(mpc_srcptr z) {
    const auto part_served = [](mpfr_srcptr part) { return mpfr_zero_p(part) || is_served(part); };
    return part_served(mpc_realref(z)) && part_served(mpc_imagref(z));
}

// `kernel(ball, z, bits)` sets the ball of f(z) for the exact z.
template <class Kernel>
bool rounded_of(mpc_ptr result, mpc_srcptr z, Kernel&& kernel) {
    arb_balls& balls = thread_scratch().balls;
    set_exact(balls.complex_argument, z);
    return rounded(result, spread_of(z), [&](acb_ptr ball, slong bits) { kernel(ball, balls.complex_argument, bits); });
}

}  // namespace

bool ball_rounded(mpc_ptr result, acb_kernel f, mpc_srcptr z) {
    return has_regular_parts(z) && rounded_of(result, z, f);
}

bool ball_rounded_power(mpc_ptr result, mpc_srcptr z, long n) {
    if (!mpfr_regular_p(mpc_realref(z)) || !mpfr_regular_p(mpc_imagref(z))) return false;
    return rounded_of(result, z, [n](acb_ptr ball, acb_srcptr base, slong bits) {
        acb_pow_si(ball, base, static_cast<slong>(n), bits);
    });
}

bool ball_rounded(mpc_ptr result, acb_binary_kernel f, mpc_srcptr a, mpc_srcptr b) {
    if (!(has_regular_parts(a) || is_positive_real(a)) || !has_served_or_zero_parts(b)) return false;
    arb_balls& balls = thread_scratch().balls;
    set_exact(balls.complex_argument, a);
    set_exact(balls.complex_exponent, b);
    return rounded(result, spread_of(a), [&](acb_ptr ball, slong bits) {
        f(ball, balls.complex_argument, balls.complex_exponent, bits);
    });
}

}  // namespace ostrel
