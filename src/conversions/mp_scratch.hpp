// The one object per thread that holds every GMP, MPFR, MPC and Arb variable
// and buffer that ostrel keeps between calls, and the guard of the thread's
// library caches. Nothing else owns such memory beyond one call.
//
// Lifetime: thread_scratch() makes the calling thread's on first use (every
// mpfr_session does), and it lives until the thread ends, or for the main
// thread until the process exits: its members are cleared and, last of all,
// the guard frees the thread's caches (thread_caches.hpp).
//
// What it holds between calls: memory, so that a variable only grows when a
// larger precision asks for it, and a few values that depend on nothing but
// their own arguments, so that the next call asking for the same one can use
// it: the powers of five and of ten (cached_power). No other value of one call
// is read by the next; each computation sets every variable before it reads it.
//
// A thread's calls come one at a time; no computation starts inside another
// one that uses the same member. A kernel takes the member it uses by
// reference from its entry point, which reaches thread_scratch() once.
//
// MPFR's exponent range and flags are process-wide: every computation that
// uses these variables runs inside an mpfr_session (mpfr_session.hpp), which
// widens the range and gives back the range and flags it found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <mpfr.h>

#include "arb_ball.hpp"
#include "decimal_conversion.hpp"
#include "mp_variables.hpp"
#include "thread_caches.hpp"

namespace ostrel {

class mp_scratch {
public:
    // The first member, so that it is destroyed last: the members' variables
    // are cleared before the libraries free their caches.
    thread_caches caches;

    // The real elementary functions and powers (eval_real/mpfr_real.cpp).
    struct real_state {
        struct {
            mpfr_variable argument;  // the argument's reading, or a power's base
            mpfr_variable exponent;  // a power's exponent
            mpfr_variable result;    // the result, or the midpoint of its ball
            mpfr_variable distance;  // what bounds an error: a distance, a unit, twice an exponent
            mpfr_variable low;       // the ends of a result's error interval, where MPFR
            mpfr_variable high;      // converts it (orders far beyond the digits)
        } variables;
        exact_decimal argument;  // the base, for a power
        exact_decimal exponent;
        std::string argument_text;  // the same, spelled for MPFR's reader where it serves
        std::string exponent_text;
        std::string limb_digits;  // the limbs of a long number, on their way into GMP
        mpz_variables<1> integer;
        mpz_variables<6> midpoint;  // whether a power is exactly halfway (eval_real/exact_power.cpp)
        mpz_variables<3> midpoint_operands;  // its base, exponent and doubled midpoint
        std::vector<char> digits;  // of a result, on its way into the decimal type
        std::vector<char> low_digits;   // of the ends of a result's error interval, where MPFR
        std::vector<char> high_digits;  // converts it (orders far beyond the digits)
        decimal_conversion conversion;
    } real;

    // The correctly rounded decimal quotient (eval_real/decimal_division.cpp).
    struct division_state {
        mpz_ptr dividend() { return integers[0]; }  // then the quotient
        mpz_ptr divisor() { return integers[1]; }
        mpz_ptr remainder() { return integers[2]; }
        mpz_variables<3> integers;
        cached_power scale{10};  // 10^(8 (count - 1))
        std::string digits;
    } division;

    // The decimal product (eval_real/decimal_product.cpp): each factor's limbs
    // a word each, the least significant first, and their product.
    struct product_state {
        std::vector<mp_limb_t> left;
        std::vector<mp_limb_t> right;
        std::vector<mp_limb_t> product;
    } product;

    // Floats read onto the decimal grid (float_reading.cpp): the digits of
    // a float's value down to the grid.
    struct float_state {
        std::string digits;
        decimal_conversion conversion;
    } floats;

    // The complex functions (eval_complex/) and the complex parts' texts.
    struct complex_state {
        struct {
            mpc_variable first;  // the argument of one MPC call, or its first one
            mpc_variable second;
            mpc_variable result;
        } variables;
        mpz_variables<1> integer;  // a part's mantissa on its way back
        struct {
            mpfr_variable real;
            mpfr_variable imag;
        } closed_form_parts;                   // the approximated parts (closed_form_rounding.hpp)
        mpfr_variables<4> closed_form_values;  // the real functions of the parts that a closed form combines
        mpc_variables<2> power;                // sqrt(a) and sqrt(a)^n (complex_power.cpp)
        mpfr_variables<1> twice;               // twice the exponent of a power
        mpfr_variables<11> power_terms;        // the closed form of a power (power_closed_form.cpp)
        mpfr_variables<1> squares;             // c^2 + d^2 of a divisor (complex_division.cpp)
        mpfr_variables<9> arcs;                // the closed forms of asin, acos and atan
        mpfr_variables<1> pi;                  // acos of a negative real part
        std::string part_digits;               // of a part's text, read through GMP
        decimal_conversion conversion;         // part texts, both ways
    } complex;

    // Arb's balls, real and complex (arb_ball.hpp, complex_ball.hpp).
    arb_balls balls;

    mp_scratch() = default;
    mp_scratch(const mp_scratch&) = delete;
    mp_scratch& operator=(const mp_scratch&) = delete;
};

// The calling thread's scratch (see above).
mp_scratch& thread_scratch();

}  // namespace ostrel
