#include "pi_reduction.hpp"

#include <algorithm>

namespace ostrel {

namespace {

// Bits beyond those asked for, against the roundings of the product and the
// difference.
constexpr slong reduction_guard_bits = 16;

// The largest exponent reduced: beyond the bounds of every caller (real
// arguments below 10^1500000, complex parts below 2^4194304), so that no
// argument sets pi's precision; beyond it the ball is indeterminate and
// rounds nowhere.
constexpr slong max_reduced_magnitude = slong{1} << 24;

// Pi is asked for at a precision rounded up by at most 1/16, so that the
// next, slightly larger argument or the next round of rising precision finds
// it in Arb's cache instead of computing it again.
slong cached_pi_bits(slong bits) {
    slong step = 1;
    while (step * 32 <= bits) step *= 2;
    return (bits + step - 1) / step * step;
}

}  // namespace

reduction_balls::reduction_balls() {
    arb_init(two_pi);
    arb_init(quotient);
    fmpz_init(turns);
}

reduction_balls::~reduction_balls() {
    arb_clear(two_pi);
    arb_clear(quotient);
    fmpz_clear(turns);
}

void reduce_by_two_pi(arb_ptr reduced, arb_srcptr x, slong bits, reduction_balls& balls) {
    // 2^(magnitude - 1) <= |x| < 2^magnitude
    const slong magnitude = std::max<slong>(arf_abs_bound_lt_2exp_si(arb_midref(x)), 0);
    if (magnitude > max_reduced_magnitude) {
        arb_indeterminate(reduced);
        return;
    }
    const slong pi_bits = cached_pi_bits(magnitude + bits + reduction_guard_bits);
    arb_const_pi(balls.two_pi, pi_bits);
    arb_mul_2exp_si(balls.two_pi, balls.two_pi, 1);
    // k to within a unit suffices: any integer gives an exact difference.
    arb_div(balls.quotient, x, balls.two_pi, magnitude + reduction_guard_bits);
    arf_get_fmpz(balls.turns, arb_midref(balls.quotient), ARF_RND_NEAR);
    // k's rounding of pi costs 2^(magnitude - pi_bits) <= 2^-(bits + guard);
    // the difference, below 4, is rounded to as many bits again.
    if (reduced != x) arb_set(reduced, x);
    arb_submul_fmpz(reduced, balls.two_pi, balls.turns, bits + reduction_guard_bits);
}

}  // namespace ostrel
