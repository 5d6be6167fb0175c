// One row per elementary function of one argument, holding all that the real
// entries (eval_real/real_functions.hpp, mpfr_real.cpp) and the complex
// entries (eval_complex/treecalc_complex_impl.hpp) know of it: its Arb, MPFR
// and MPC kernels, how far it amplifies the rounding of its argument, the
// arguments it refuses or declines, the number library's real values where
// MPFR declines, and how its complex argument's zero parts
// are read. A row is made by make_row, which takes every field, so a row
// without one does not compile; the table has a row for every function, in
// the order of elementary_function, and its length is the functions' count.
// What an evaluator writes of each function, its entry and its derivative
// rule, is listed once for both evaluators in function_list.hpp.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <limits>

#include <mpc.h>
#include <mpfr.h>

#include "arb_header.hpp"
#include "complex_ball.hpp"
#include "function_kernels.hpp"
#include "mpc_bounds.hpp"

namespace ostrel {

enum class elementary_function { sin, asin, cos, acos, tan, atan, log, exp, sqrt };

// How the complex entry reads the zero parts of an argument so that MPC's
// result has the number library's signed zeros and branch sides
// (eval_complex/library_zero_parts.hpp has one rule of each kind, in this order).
enum class zero_sign_rule { as_given, exp, log, sqrt, arcsine, atan };
inline constexpr std::size_t zero_sign_rule_count = 6;

using mpfr_kernel = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
using mpc_kernel = int (*)(mpc_ptr, mpc_srcptr, mpc_rnd_t);
// log2 of a bound on the condition number |x f'(x) / f(x)|: the bits that
// rounding the argument x into binary may cost in the result y, from both
// (`distance` is a variable to work in).
// Arb's ball of f(x) at a precision: the ball holds the exact value.
using arb_kernel = void (*)(arb_ptr y, arb_srcptr x, slong bits);
using amplification_bound = mpfr_exp_t (*)(mpfr_srcptr x, mpfr_srcptr y, mpfr_ptr distance);
// The same bound as far as the argument alone tells it before any work: the
// precision that the argument gets from the start.
using known_amplification_bound = mpfr_exp_t (*)(mpfr_srcptr x, mpfr_ptr distance);

// The number library's value of a circular function or its inverse at an
// argument that MPFR leaves to it (eval_real/circular_special_values.hpp).
enum class special_value {
    ordinary,        // MPFR answers the argument
    argument,        // x itself, its sign and NaN kept
    not_a_number,    // a quiet NaN
    positive_zero,   // +0 whatever the sign of x (the library's tan is sin/cos)
    one,
    half_pi,
    signed_half_pi,  // pi/2 with the sign of x
    pi_or_zero,      // pi for -1, 0 for 1
};

// The library's values of one function at a NaN, an infinity, a zero, an
// argument beyond [-1, 1] and at +-1.
struct special_values {
    special_value nan, infinity, zero, beyond_one, at_one;
};
inline constexpr special_value ordinary = special_value::ordinary;
inline constexpr special_values library_special_values{ordinary, ordinary, ordinary, ordinary, ordinary};

struct function_row {
    elementary_function function;
    const char* name;
    mpfr_kernel mpfr_entry;
    // Arb's ball, tried first (it is the faster at every precision): Arb's
    // own function or one from Arb's parts (function_kernels.hpp);
    // nullptr: MPFR alone.
    arb_kernel arb_entry;
    amplification_bound amplification;
    known_amplification_bound known_amplification;
    // Real arguments of this decimal order of magnitude or more raise ValueError.
    long long refused_order;
    // Real arguments of this binary exponent or more have results beyond the
    // decimal range: an infinity for a positive one, 0 for a negative one, the
    // library's values, decided at once (its own exp of 9.9e9 takes seconds).
    mpfr_exp_t overflow_exponent;
    bool computes_zero;      // f(0) is not exact and goes to MPFR
    bool exact_zero_result;  // a result of +0 is exact and written at once
    special_values real_special_values;  // library_special_values: the library's own function
    // Arb's complex ball, tried first at arguments of two non-zero parts;
    // then MPC's interface.
    acb_kernel acb_entry;
    mpc_kernel mpc_entry;
    mpc_bounds complex_bounds;
    zero_sign_rule zero_rule;
};

// Every field, in the order of function_row.
constexpr function_row make_row(elementary_function function, const char* name, mpfr_kernel mpfr_entry,
                                arb_kernel arb_entry,
                                amplification_bound amplification,
                                known_amplification_bound known_amplification, long long refused_order,
                                mpfr_exp_t overflow_exponent, bool computes_zero, bool exact_zero_result,
                                special_values real_special_values, acb_kernel acb_entry,
                                mpc_kernel mpc_entry, mpc_bounds complex_bounds, zero_sign_rule zero_rule) {
    return {function,      name,          mpfr_entry,    arb_entry,
            amplification,  known_amplification,
            refused_order, overflow_exponent, computes_zero, exact_zero_result, real_special_values,
            acb_entry,     mpc_entry,     complex_bounds, zero_rule};
}

// sin, cos and tan take real arguments below 10^max_reduction_order in
// magnitude: their reduction takes pi to as many bits as the argument's
// exponent, about a second at this bound (Arb's pi, pi_reduction.hpp) and
// minutes at the top of the decimal range.
inline constexpr long long max_reduction_order = 1500000;
inline constexpr long long any_order = std::numeric_limits<long long>::max();

// The functions that reduce their argument by pi: those with that bound.
constexpr bool reduces_by_pi(const function_row& row) { return row.refused_order == max_reduction_order; }

// exp of an argument of 2^28 or more in magnitude (binary exponent 29 and
// up) leaves the decimal type's range, which ends near 10^(2^26).
inline constexpr mpfr_exp_t max_exp_argument_exponent = 28;
inline constexpr mpfr_exp_t any_exponent = std::numeric_limits<mpfr_exp_t>::max();

namespace amplification {

// The binary exponent of 1 - |x|, for the arc sine and cosine near +-1; a
// distance that the argument's rounding has wiped out asks for twice its bits.
// It is at most 1: 1 - |x| lies in [0, 1] inside the domain, and beyond it
// (|x| > 1, a NaN) the argument costs nothing; a larger exponent would lower
// the argument's bits below the result's, and below MPFR's least precision.
inline mpfr_exp_t distance_to_one_exponent(mpfr_srcptr x, mpfr_ptr distance) {
    // 1 - |x| in one rounding: 2 - (1 - x) would round 1 - x to 2 first near -1.
    if (mpfr_sgn(x) < 0) {
        mpfr_add_ui(distance, x, 1, MPFR_RNDN);
    } else {
        mpfr_ui_sub(distance, 1, x, MPFR_RNDN);
    }
    if (!mpfr_regular_p(distance)) return -static_cast<mpfr_exp_t>(2 * mpfr_get_prec(x));
    return std::min<mpfr_exp_t>(mpfr_get_exp(distance), 1);
}

inline mpfr_exp_t none(mpfr_srcptr, mpfr_srcptr, mpfr_ptr) { return 0; }
inline mpfr_exp_t argument(mpfr_srcptr x, mpfr_srcptr, mpfr_ptr) { return mpfr_get_exp(x); }  // |x|
inline mpfr_exp_t inverse_result(mpfr_srcptr, mpfr_srcptr y, mpfr_ptr) { return 1 - mpfr_get_exp(y); }  // 1/|y|
inline mpfr_exp_t argument_over_result(mpfr_srcptr x, mpfr_srcptr y, mpfr_ptr) {  // <= |x| / |y|
    return mpfr_get_exp(x) - mpfr_get_exp(y) + 1;
}
inline mpfr_exp_t tangent(mpfr_srcptr x, mpfr_srcptr y, mpfr_ptr) {  // |x| (1/|t| + |t|)
    return mpfr_get_exp(x) + std::max<mpfr_exp_t>(1 - mpfr_get_exp(y), mpfr_get_exp(y));
}
inline mpfr_exp_t arc_sine_known(mpfr_srcptr x, mpfr_ptr distance) {  // <= 1 / sqrt(1 - |x|)
    return (1 - distance_to_one_exponent(x, distance) + 1) / 2;
}
inline mpfr_exp_t arc_sine(mpfr_srcptr x, mpfr_srcptr, mpfr_ptr distance) { return arc_sine_known(x, distance); }
inline mpfr_exp_t arc_cosine(mpfr_srcptr x, mpfr_srcptr y, mpfr_ptr distance) {  // and 1 / acos(x)
    return arc_sine_known(x, distance) + std::max<mpfr_exp_t>(1 - mpfr_get_exp(y), 0);
}
// Before the result: near 1, acos x >= sqrt(1 - x) bounds 1 / acos(x) by the
// arc sine's bound again; for x <= 0, acos x >= pi/2.
inline mpfr_exp_t arc_cosine_known(mpfr_srcptr x, mpfr_ptr distance) {
    const mpfr_exp_t arc_sine_bound = arc_sine_known(x, distance);
    return mpfr_sgn(x) > 0 ? 2 * arc_sine_bound : arc_sine_bound;
}

inline mpfr_exp_t none_known(mpfr_srcptr, mpfr_ptr) { return 0; }
inline mpfr_exp_t argument_known(mpfr_srcptr x, mpfr_ptr) { return std::max<mpfr_exp_t>(mpfr_get_exp(x), 0) + 1; }

}  // namespace amplification

namespace rows {

namespace a = amplification;
using f = elementary_function;
using z = zero_sign_rule;
using v = special_value;

// sin, cos, tan, exp and log have closed forms in MPFR for complex arguments
// (eval_complex/complex_trigonometric.hpp, complex_exponential.hpp,
// complex_logarithm.hpp), where Arb's balls do not answer.
inline constexpr function_row table[] = {
    //       function name    MPFR       Arb
    //       amplification           before any work
    //       refused_order        overflow_exponent          zero   exact 0
    //       special values: at NaN, infinity, zero, beyond [-1, 1], +-1
    //       Arb      MPC              bounds              zeros
    make_row(f::sin,  "sin",  mpfr_sin,  arb_sin,
             a::argument_over_result, a::argument_known,
             max_reduction_order, any_exponent,              false, false,
             {v::not_a_number, v::not_a_number, v::argument, ordinary, ordinary},
             acb_sin, complex_sine,    circular_bounds,    z::as_given),
    make_row(f::asin, "asin", mpfr_asin, arc_sine_ball,
             a::arc_sine,             a::arc_sine_known,
             any_order,           any_exponent,              false, false,
             {v::not_a_number, v::not_a_number, v::argument, v::not_a_number, ordinary},
             acb_asin, complex_arcsine, unbounded_bounds,   z::arcsine),
    make_row(f::cos,  "cos",  mpfr_cos,  arb_cos,
             a::argument_over_result, a::argument_known,
             max_reduction_order, any_exponent,              false, false,
             {v::not_a_number, v::not_a_number, v::one, ordinary, ordinary},
             acb_cos, complex_cosine,  circular_bounds,    z::as_given),
    make_row(f::acos, "acos", mpfr_acos, arc_cosine_ball,
             a::arc_cosine,           a::arc_cosine_known,
             any_order,           any_exponent,              true,  false,
             {v::not_a_number, v::not_a_number, v::half_pi, v::not_a_number, v::pi_or_zero},
             acb_acos, complex_arccosine, unbounded_bounds, z::arcsine),
    make_row(f::tan,  "tan",  mpfr_tan,  arb_tan,
             a::tangent,              a::argument_known,
             max_reduction_order, any_exponent,              false, false,
             {v::not_a_number, v::not_a_number, v::positive_zero, ordinary, ordinary},
             acb_tan, complex_tangent, circular_bounds,    z::as_given),
    make_row(f::atan, "atan", mpfr_atan, arb_atan,
             a::none,                 a::none_known,
             any_order,           any_exponent,              false, false,
             {v::argument, v::signed_half_pi, v::argument, ordinary, ordinary},
             acb_atan, complex_arctangent, arctangent_bounds,  z::atan),
    make_row(f::log,  "log",  mpfr_log,  arb_log,
             a::inverse_result,       a::none_known,
             any_order,           any_exponent,              false, true,    library_special_values,
             acb_log, complex_logarithm, unbounded_bounds, z::log),
    make_row(f::exp,  "exp",  mpfr_exp,  arb_exp,
             a::argument,             a::argument_known,
             any_order,           max_exp_argument_exponent + 1, false, false, library_special_values,
             acb_exp, complex_exponential, exponential_bounds, z::exp),
    make_row(f::sqrt, "sqrt", mpfr_sqrt,  nullptr,
             a::none,                 a::none_known,
             any_order,           any_exponent,              false, false,   library_special_values,
             nullptr, mpc_sqrt,        unbounded_bounds,   z::sqrt),
};

constexpr bool in_order() {
    for (std::size_t k = 0; k < std::size(table); ++k) {
        if (static_cast<std::size_t>(table[k].function) != k) return false;
    }
    return true;
}
static_assert(in_order(), "the rows in the order of elementary_function");

}  // namespace rows

inline constexpr std::size_t elementary_function_count = std::size(rows::table);

constexpr const function_row& row_of(elementary_function f) { return rows::table[static_cast<std::size_t>(f)]; }

}  // namespace ostrel
