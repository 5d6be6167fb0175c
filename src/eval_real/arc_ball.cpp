// The arc sine and cosine as Arb's balls. Arb's own take the arc tangent of
// x / sqrt(1 - x^2), by a reciprocal square root (slower than the root) and a
// product, and the arc cosine as pi/2 less it, which cancels near 1. Here the
// angle is that of the point (p, q) = (x, sqrt(1 - x^2)) of the unit circle,
// or (sqrt(1 - x^2), x) for the arc cosine, by the arc tangent of whichever
// quotient of the two lies within [-1, 1]. From the precision where Arb's arc
// tangent turns to correcting a short angle by its sine and cosine, the
// correction is made here on p and q directly: for a short angle t near the
// angle a, sin(a - t) = p cos t - q sin t, and a = t + asin(sin(a - t)) by a
// series of a few terms. That spares the arc tangent's quotient and its series
// at full precision.
//
// Every step is Arb's ball arithmetic on balls that hold p and q for every x
// of the argument's ball, so the result holds every asin x or acos x; the
// series' tail enters as the ball's error.
#include <cstddef>
#include <iterator>

#include "../conversions/arb_ball.hpp"
#include "../conversions/function_kernels.hpp"
#include "../conversions/mp_scratch.hpp"

namespace ostrel {

namespace {

// Bits beyond the caller's precision in the parts and the correction.
constexpr slong guard_bits = 10;

// Arb's arc tangent turns to Newton's method from this precision on
// (ARB_ATAN_NEWTON_PREC in Arb 2.23 and FLINT 3); below it, its tables and
// series make one quotient's arc tangent the quicker.
constexpr slong correction_bits = 3400;

// The short angle has this fraction of the working precision, plus some
// bits: the arc sine's series then needs about half as many terms. 7 costs
// the fewest instructions from 1024 to 8192 digits (5, 6 and 8 within 3%).
constexpr slong short_angle_fraction = 7;
constexpr slong short_angle_extra_bits = 10;

// Quotients below 2^-(precision / 20), near 0 and near +-1, stay with the
// quotient's arc tangent, whose series Arb takes at once for such arguments
// (as its own Newton step does).
constexpr slong small_quotient_fraction = 20;

// The series asin u = sum a_k u^(2k+1), a_k = (2k)! / (4^k (k!)^2 (2k+1)):
// each a_k at most 1, so the tail from k = n on is below |u|^(2n+1) / (1 - |u|).
struct fraction {
    ulong numerator;
    ulong denominator;
};
constexpr fraction arc_sine_coefficients[] = {
    {1, 1},          {1, 6},          {3, 40},          {5, 112},        {35, 1152},      {63, 2816},
    {231, 13312},    {143, 10240},    {6435, 557056},   {12155, 1245184}, {46189, 5505024}, {88179, 12058624},
};
constexpr slong max_terms = static_cast<slong>(std::size(arc_sine_coefficients));

// The precision of a term of the series that needs `bits` relative bits, at
// least 32.
slong term_bits(slong bits) { return bits < 32 ? 32 : bits; }

// The angle of (p, q), p^2 + q^2 = 1, with q >= 0 (within (-pi/2, pi/2]) or
// p >= 0 (within [0, pi]), by one arc tangent of a quotient in [-1, 1]:
// atan(p / q), plus pi where q < 0, or +-pi/2 - atan(q / p). Neither sum
// cancels: the arc tangent is at most pi/4 where pi/2 or pi is added.
void angle_by_quotient(arb_ptr angle, arb_srcptr p, arb_srcptr q, slong bits, arc_balls& work) {
    if (arf_cmpabs(arb_midref(p), arb_midref(q)) <= 0) {
        arb_div(work.quotient, p, q, bits);
        arb_atan(angle, work.quotient, bits);
        if (arf_sgn(arb_midref(q)) < 0) {
            arb_const_pi(work.quotient, bits);
            arb_add(angle, angle, work.quotient, bits);
        }
        return;
    }
    arb_div(work.quotient, q, p, bits);
    arb_atan(work.quotient, work.quotient, bits);
    arb_const_pi(angle, bits);
    arb_mul_2exp_si(angle, angle, -1);
    if (arf_sgn(arb_midref(p)) < 0) arb_neg(angle, angle);
    arb_sub(angle, angle, work.quotient, bits);
}

// The bound exponent of a mag: m < 2^mag_exponent(m).
slong mag_exponent(const mag_t m) { return fmpz_get_si(MAG_EXPREF(m)); }

// asin u into work.sum for a ball u of |u| < 2^exponent_bound <= 1/4, to
// within 2^goal_exponent: the first terms of the series, each at the bits
// that its size leaves, and the tail as the ball's error. False where the
// series would need more terms than the table holds.
bool small_arc_sine(arb_srcptr u, slong exponent_bound, slong goal_exponent, const mag_t bound, arc_balls& work) {
    slong terms = 1;
    while ((2 * terms + 1) * exponent_bound > goal_exponent) {
        if (++terms > max_terms) return false;
    }
    if (terms == 1) {
        arb_set(work.sum, u);
    } else {
        // u + u^3 Q(u^2), Q = a_1 + a_2 u^2 + ...: Q to the bits below the goal
        // that u^3 leaves, its inner terms to fewer by 2 |exponent_bound| each.
        const slong q_bits = -goal_exponent + 3 * exponent_bound + 8;
        arb_ptr square = work.quotient;
        arb_mul(square, u, u, term_bits(q_bits));
        for (slong k = terms - 1; k >= 1; --k) {
            const slong bits = term_bits(q_bits + 2 * (k - 1) * exponent_bound);
            const fraction& a = arc_sine_coefficients[k];
            arb_set_ui(work.coefficient, a.numerator);
            arb_div_ui(work.coefficient, work.coefficient, a.denominator, bits);
            if (k == terms - 1) {
                arb_swap(work.sum, work.coefficient);
            } else {
                arb_mul(work.sum, work.sum, square, bits);
                arb_add(work.sum, work.sum, work.coefficient, bits);
            }
        }
        arb_mul(work.sum, work.sum, square, term_bits(q_bits));
        arb_mul(work.sum, work.sum, u, term_bits(q_bits));
        arb_add(work.sum, work.sum, u, term_bits(-goal_exponent + exponent_bound + 8));
    }
    mag_t tail;
    mag_init(tail);
    mag_geom_series(tail, bound, static_cast<ulong>(2 * terms + 1));
    arb_add_error_mag(work.sum, tail);
    mag_clear(tail);
    return true;
}

// The angle of (p, q) as angle_by_quotient, from a short angle t: sin t and
// cos t at the working precision, then t + asin(p cos t - q sin t). False
// where the quotient is small or t is not within 1/4 of the angle, and
// `angle` is then unspecified.
bool angle_by_correction(arb_ptr angle, arb_srcptr p, arb_srcptr q, slong bits, slong working_bits,
                         arc_balls& work) {
    // The smaller part, of the quotient's size: the larger is at least 1/sqrt(2).
    arb_srcptr smaller = arf_cmpabs(arb_midref(p), arb_midref(q)) <= 0 ? p : q;
    if (arf_abs_bound_lt_2exp_si(arb_midref(smaller)) < -(working_bits / small_quotient_fraction)) return false;
    const slong short_bits = working_bits / short_angle_fraction + short_angle_extra_bits;
    arb_ptr t = work.short_angle;
    angle_by_quotient(t, p, q, short_bits, work);
    arb_set_round(t, t, short_bits);
    // |angle - t| < 1/4 < pi/2 for every angle in the ball: asin(sin(angle - t)) = angle - t.
    if (!arb_is_finite(t) || arf_is_zero(arb_midref(t)) || mag_cmp_2exp_si(arb_radref(t), -2) >= 0) return false;
    const slong angle_exponent = arf_abs_bound_lt_2exp_si(arb_midref(t));
    mag_zero(arb_radref(t));

    // Arb's sine of a small t is within 2^-bits of it, not of its size.
    const slong trigonometric_bits = working_bits + (angle_exponent < 0 ? -angle_exponent : 0);
    arb_sin_cos(work.sine, work.cosine, t, trigonometric_bits);
    arb_mul(work.difference, p, work.cosine, trigonometric_bits);
    arb_submul(work.difference, q, work.sine, trigonometric_bits);

    mag_t bound;
    mag_init(bound);
    arb_get_mag(bound, work.difference);
    const slong exponent_bound = mag_exponent(bound);
    const bool summed = exponent_bound <= -2 &&
                        small_arc_sine(work.difference, exponent_bound, angle_exponent - working_bits, bound, work);
    mag_clear(bound);
    if (!summed) return false;
    arb_add(angle, t, work.sum, bits);
    return true;
}

enum class arc { sine, cosine };

void arc_ball(arb_ptr angle, arb_srcptr x, slong bits, arc f) {
    arc_balls& work = thread_scratch().balls.arc;
    const slong working_bits = bits + guard_bits;
    arb_ptr other = work.other_part;
    arb_one(other);
    arb_submul(other, x, x, working_bits);
    // 0, +-1 and arguments beyond: Arb's own values.
    if (arb_is_zero(x) || !arb_is_positive(other)) {
        if (f == arc::sine) {
            arb_asin(angle, x, bits);
        } else {
            arb_acos(angle, x, bits);
        }
        return;
    }
    arb_sqrt(other, other, working_bits);
    arb_srcptr p = f == arc::sine ? x : other;
    arb_srcptr q = f == arc::sine ? other : x;
    if (bits >= correction_bits && angle_by_correction(angle, p, q, bits, working_bits, work)) return;
    angle_by_quotient(angle, p, q, bits, work);
}

}  // namespace

void arc_sine_ball(arb_ptr y, arb_srcptr x, slong bits) { arc_ball(y, x, bits, arc::sine); }

void arc_cosine_ball(arb_ptr y, arb_srcptr x, slong bits) { arc_ball(y, x, bits, arc::cosine); }

}  // namespace ostrel
