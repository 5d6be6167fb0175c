/*
 * Computes complex asin and acos. Moderate arguments, non-finite parts and any rounding other than
 * to nearest on equal precisions go to MPC's functions; the rest run arc_parts on |Re z| and |Im
 * z| inside round_parts, restore the signs, and fall back to MPC where no round settles. arc_parts
 * reuses nine per-thread scratch slots, so its steps rely on the order written.
 */
#include "complex_arcsine.hpp"

#include <algorithm>

#include "closed_form_rounding.hpp"

namespace ostrel {

namespace {

// MPC serves parts below 2^4096 that are less than 2^2048 apart.
constexpr mpfr_exp_t mpc_largest_exponent = mpfr_exp_t{1} << 12;
constexpr mpfr_exp_t mpc_widest_spread = mpfr_exp_t{1} << 11;

// Each part comes from about twenty correctly rounded steps on positive
// numbers and one function of condition number below 1.5.
constexpr mpfr_prec_t lost_bits = 8;

// Above it, asin B loses accuracy to the rounding of B (Hull et al.).
constexpr double b_crossover = 0.6417;

// True where MPC keeps the argument: z = 2^5000 + i has exponents 5001 and 1, so the larger
// exceeds 4096 and the closed form takes it.
bool mpc_serves(mpc_srcptr z) {
    mpfr_srcptr x = mpc_realref(z);
    mpfr_srcptr y = mpc_imagref(z);
    if (!mpfr_number_p(x) || !mpfr_number_p(y)) return true;
    if (mpfr_zero_p(x) || mpfr_zero_p(y)) {
        // A zero part has no exponent, so only the other part's size decides; two zeros always
        // stay with MPC.
        return (mpfr_zero_p(x) && mpfr_zero_p(y)) || mpfr_get_exp(mpfr_zero_p(x) ? y : x) <= mpc_largest_exponent;
    }
    const mpfr_exp_t larger = std::max(mpfr_get_exp(x), mpfr_get_exp(y));
    const mpfr_exp_t smaller = std::min(mpfr_get_exp(x), mpfr_get_exp(y));
    return larger <= mpc_largest_exponent && larger - smaller < mpc_widest_spread;
}

enum class arc_function { sine, cosine };

// Both parts of asin z or acos z for |Re z|, |Im z| (signs applied below).
void arc_parts(mpfr_ptr real, mpfr_ptr imag, mpc_srcptr z, mpfr_prec_t work, arc_function function) {
    // Scratch values at `work` bits; r and s are reused below for the denominators, t and u as
    // temporaries.
    auto& scratch = thread_scratch().complex.arcs;
    mpfr_ptr x = scratch.at(0, work);
    mpfr_ptr y = scratch.at(1, work);
    mpfr_ptr x_plus_1 = scratch.at(2, work);
    mpfr_ptr x_minus_1 = scratch.at(3, work);
    mpfr_ptr r = scratch.at(4, work);
    mpfr_ptr s = scratch.at(5, work);
    mpfr_ptr a = scratch.at(6, work);
    mpfr_ptr t = scratch.at(7, work);
    mpfr_ptr u = scratch.at(8, work);
    mpfr_abs(x, mpc_realref(z), MPFR_RNDN);  // exact: work exceeds the parts' bits
    mpfr_abs(y, mpc_imagref(z), MPFR_RNDN);
    mpfr_add_ui(x_plus_1, x, 1, MPFR_RNDN);
    mpfr_sub_ui(x_minus_1, x, 1, MPFR_RNDN);
    mpfr_hypot(r, x_plus_1, y, MPFR_RNDN);
    mpfr_hypot(s, x_minus_1, y, MPFR_RNDN);
    mpfr_add(a, r, s, MPFR_RNDN);
    mpfr_div_2ui(a, a, 1, MPFR_RNDN);
    // Chooses which sum gives S - |x-1| without a subtraction; x = 1 takes the x <= 1 forms.
    const bool x_above_1 = mpfr_cmp_ui(x, 1) > 0;
    // r + x + 1 and s + |x - 1|, the denominators of both small-y forms
    mpfr_add(r, r, x_plus_1, MPFR_RNDN);
    if (x_above_1) {
        mpfr_add(s, s, x_minus_1, MPFR_RNDN);
    } else {
        mpfr_sub(s, s, x_minus_1, MPFR_RNDN);
    }

    // The imaginary part.
    if (mpfr_cmp_d(a, 1.5) <= 0) {
        mpfr_sqr(u, y, MPFR_RNDN);
        mpfr_div(t, u, r, MPFR_RNDN);  // y^2/(R+x+1)
        if (x_above_1) {
            mpfr_add(t, t, s, MPFR_RNDN);
        } else {
            mpfr_div(u, u, s, MPFR_RNDN);
            mpfr_add(t, t, u, MPFR_RNDN);
        }
        // t now holds A-1, and u becomes sqrt((A-1)(A+1)).
        mpfr_div_2ui(t, t, 1, MPFR_RNDN);
        mpfr_add_ui(u, a, 1, MPFR_RNDN);
        mpfr_mul(u, u, t, MPFR_RNDN);
        mpfr_sqrt(u, u, MPFR_RNDN);
        mpfr_add(t, t, u, MPFR_RNDN);
        mpfr_log1p(imag, t, MPFR_RNDN);
    } else {
        mpfr_acosh(imag, a, MPFR_RNDN);
    }

    // The real part.
    mpfr_div(t, x, a, MPFR_RNDN);  // B
    // For a small B the real part is asin B or acos B directly; above the crossover it comes from
    // atan2 with D.
    if (mpfr_cmp_d(t, b_crossover) <= 0) {
        if (function == arc_function::sine) {
            mpfr_asin(real, t, MPFR_RNDN);
        } else {
            mpfr_acos(real, t, MPFR_RNDN);
        }
        return;
    }
    mpfr_add(t, a, x, MPFR_RNDN);  // A+x
    if (x_above_1) {
        mpfr_div(u, t, r, MPFR_RNDN);
        mpfr_div(t, t, s, MPFR_RNDN);
        mpfr_add(t, t, u, MPFR_RNDN);
        mpfr_div_2ui(t, t, 1, MPFR_RNDN);
        mpfr_sqrt(t, t, MPFR_RNDN);
        mpfr_mul(t, t, y, MPFR_RNDN);
    } else {
        // For x <= 1, D^2 is (A+x)/2 times the positive sum y^2/(R+x+1) + S+1-x.
        mpfr_sqr(u, y, MPFR_RNDN);
        mpfr_div(u, u, r, MPFR_RNDN);
        mpfr_add(u, u, s, MPFR_RNDN);
        mpfr_mul(t, t, u, MPFR_RNDN);
        mpfr_div_2ui(t, t, 1, MPFR_RNDN);
        mpfr_sqrt(t, t, MPFR_RNDN);
    }
    // t now holds D; asin takes atan2(x, D) and acos takes the swapped arguments.
    if (function == arc_function::sine) {
        mpfr_atan2(real, x, t, MPFR_RNDN);
    } else {
        mpfr_atan2(real, t, x, MPFR_RNDN);
    }
}

int arc_function_of(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding, arc_function function) {
    const auto mpc_function = function == arc_function::sine ? mpc_asin : mpc_acos;
    // Roundings the closed forms don't give, and arguments MPC keeps, never reach the scratch
    // computation.
    if (!closed_form::rounds_as_closed_forms(result, rounding) || mpc_serves(z)) {
        return mpc_function(result, z, rounding);
    }
    // Signs are read from z once, since arc_parts works on magnitudes and the lambda may run up to
    // eight times.
    const bool negative_x = mpfr_signbit(mpc_realref(z)) != 0;
    const bool negative_y = mpfr_signbit(mpc_imagref(z)) != 0;
    int ternary = 0;
    const bool rounded = closed_form::round_parts(
        result, lost_bits,
        [&](mpfr_ptr real, mpfr_ptr imag, mpfr_prec_t work) {
            arc_parts(real, imag, z, work, function);
            if (function == arc_function::sine) {
                mpfr_setsign(real, real, negative_x, MPFR_RNDN);
                mpfr_setsign(imag, imag, negative_y, MPFR_RNDN);
            } else {
                // acos(-z) = pi - acos z, with pi at the working precision from its own scratch
                // slot.
                if (negative_x) {
                    mpfr_ptr value = thread_scratch().complex.pi.at(0, work);
                    mpfr_const_pi(value, MPFR_RNDN);
                    mpfr_sub(real, value, real, MPFR_RNDN);
                }
                // Im acos z has the sign opposite to y's: acos(2+3i) has a negative imaginary
                // part.
                mpfr_setsign(imag, imag, !negative_y, MPFR_RNDN);
            }
            return true;
        },
        ternary);
    // Where eight rounds of guard bits leave either part undecided, MPC's function computes the
    // result.
    return rounded ? ternary : mpc_function(result, z, rounding);
}

}  // namespace

int complex_arcsine(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding) {
    return arc_function_of(result, z, rounding, arc_function::sine);
}

int complex_arccosine(mpc_ptr result, mpc_srcptr z, mpc_rnd_t rounding) {
    return arc_function_of(result, z, rounding, arc_function::cosine);
}

}  // namespace ostrel
