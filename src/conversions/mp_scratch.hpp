// The one object that holds every GMP, MPFR and MPC variable and buffer that
// ostrel keeps between calls.
//
// Lifetime: shared_scratch() makes it on first use and it lives until the
// process exits, when its members are cleared and, last of all, MPFR's
// caches (of pi, log 2 and the like) are freed with mpfr_free_cache. Those
// caches are the exiting thread's: every other thread frees its own when it
// ends (thread_caches.hpp). Nothing else owns GMP, MPFR or MPC memory beyond
// one call but the thread's Arb balls (arb_ball.hpp).
//
// What it holds between calls: memory, so that a variable only grows when a
// larger precision asks for it, and a few values that depend on nothing but
// their own arguments, so that the next call asking for the same one can use
// it: the powers of five and of ten (cached_power). No other value of one call
// is read by the next; each computation sets every variable before it reads it.
//
// Calls come one at a time, on the interpreter's thread, which holds the GIL
// through every entry into the evaluators; no computation starts inside another
// one that uses the same member.
//
// MPFR's exponent range and flags are process-wide: every computation that
// uses these variables runs inside an mpfr_session (mpfr_session.hpp), which
// widens the range and gives back the range and flags it found.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <mpfr.h>

#include "decimal_conversion.hpp"
#include "mp_variables.hpp"

namespace ostrel {

class mp_scratch {
public:
    // The first member, so that it is destroyed last: the members' variables
    // are cleared before MPFR frees its caches.
    struct mpfr_caches {
        mpfr_caches() = default;
        ~mpfr_caches() { mpfr_free_cache(); }
        mpfr_caches(const mpfr_caches&) = delete;
        mpfr_caches& operator=(const mpfr_caches&) = delete;
    } caches;

    // The real elementary functions and powers (eval_real/mpfr_real.cpp).
    struct real_state {
        mpfr_variables<6> variables;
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
        mpc_variables<3> variables;  // arguments and result of one MPC call
        mpz_variables<1> integer;    // a part's mantissa on its way back
        mpfr_variables<2> closed_form_parts;   // the approximated parts (closed_form_rounding.hpp)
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

    mp_scratch() = default;
    mp_scratch(const mp_scratch&) = delete;
    mp_scratch& operator=(const mp_scratch&) = delete;
};

// The one scratch object (see above).
mp_scratch& shared_scratch();

}  // namespace ostrel
