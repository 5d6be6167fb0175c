// Complex functions computed by GNU MPC on the library's complex numbers.
//
// The argument parts go to MPC exactly, MPC computes at the parts' bit count
// and rounds each part of the result correctly (to nearest), and the result
// comes back exactly. Every call runs in an mpfr_session, so MPFR's exponent
// range and flags are as other code in the process left them afterwards.
#pragma once

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include <mpc.h>

#include "../conversions/mpfr_session.hpp"
#include "../conversions/mpc_bridge.hpp"

namespace ostrel {

// Complex working variables and one integer that keep their memory from call
// to call, for every precision: a variable only grows when a larger precision
// asks for it. Calls come one at a time from the interpreter's thread.
class mpc_scratch {
public:
    static constexpr int count = 3;

    static mpc_scratch& instance() {
        static mpc_scratch scratch;
        return scratch;
    }

    // The variable at `index`, with precision `bits` in both parts (its value is lost).
    mpc_ptr at(int index, mpfr_prec_t bits) {
        mpc_set_prec(variables_[index], bits);
        return variables_[index];
    }
    mpz_ptr integer() { return integer_; }

    mpc_scratch(const mpc_scratch&) = delete;
    mpc_scratch& operator=(const mpc_scratch&) = delete;

private:
    mpc_scratch() {
        for (auto& variable : variables_) mpc_init2(variable, MPFR_PREC_MIN);
        mpz_init(integer_);
    }
    ~mpc_scratch() {
        for (auto& variable : variables_) mpc_clear(variable);
        mpz_clear(integer_);
        mpfr_free_cache();
    }

    mpc_t variables_[count];
    mpz_t integer_;
};

// MPC's time grows with the exponents of the parts: a part far smaller than
// the other makes MPC work at a precision that spans both, and a large part
// costs atan and "^" many rounds. The bounds, measured function by
// function, keep one call to about a second at most, at every precision.
// Reducing a trigonometric argument takes pi to as many bits as the
// argument's exponent: 6 s at 2^23 bits, 8192 digits. Values of everyday size
// never come near the bounds; finite arguments beyond them are refused.
struct mpc_bounds {
    long largest_exponent;  // of a part, in bits
    long widest_spread;     // between the exponents of the two parts
    long reduced_exponent;  // of the part that the function reduces by pi
    bool reduces_imaginary; // that part: the real one, or the imaginary one
};

inline constexpr long unbounded = std::numeric_limits<long>::max();
inline constexpr long max_reduced_exponent = 1L << 23;

// sin, cos and tan (closed forms from MPFR, complex_trigonometric.hpp), exp
// (complex_exponential.hpp), asin and acos (complex_arcsine.hpp), and MPC's
// log and sqrt, and division (complex_division.hpp): any size and spread.
inline constexpr mpc_bounds circular_bounds{unbounded, unbounded, max_reduced_exponent, false};
inline constexpr mpc_bounds exponential_bounds{unbounded, unbounded, max_reduced_exponent, true};
inline constexpr mpc_bounds unbounded_bounds{unbounded, unbounded, unbounded, false};
inline constexpr mpc_bounds arctangent_bounds{1L << 14, 1L << 17, unbounded, false};
// The base and the exponent of "^": the exponent multiplies the argument that
// the exponential function reduces, and an overflow costs MPC many rounds.
inline constexpr mpc_bounds power_base_bounds{1L << 16, 1L << 16, unbounded, false};
inline constexpr mpc_bounds power_exponent_bounds{1L << 10, 1L << 16, unbounded, false};

// The ValueError text for an argument of `function` beyond `bounds`.
inline std::string beyond_bounds_message(const char* function, const mpc_bounds& bounds) {
    const auto power = [](long exponent) {
        return "2^" + std::to_string(exponent) + " (about 1e" +
               std::to_string(static_cast<long>(static_cast<double>(exponent) * 0.30103)) + ")";
    };
    std::string limits;
    const auto add = [&limits](const std::string& limit) {
        limits += (limits.empty() ? "" : ", or ") + limit;
    };
    if (bounds.largest_exponent != unbounded) add("a part of " + power(bounds.largest_exponent) + " or more");
    if (bounds.widest_spread != unbounded) {
        add("parts more than about " + power(bounds.widest_spread) + " times apart");
    }
    if (bounds.reduced_exponent != unbounded) {
        add(std::string(bounds.reduces_imaginary ? "an imaginary" : "a real") + " part of " +
            power(bounds.reduced_exponent) + " or more");
    }
    return std::string("Complex ") + function + " is not computed for arguments with " + limits;
}

template <class Complex>
class mpc_evaluation {
public:
    using part_backend = typename Complex::value_type::backend_type;
    using bridge = part_bridge<part_backend>;
    using unary_function = int (*)(mpc_ptr, mpc_srcptr, mpc_rnd_t);
    using binary_function = int (*)(mpc_ptr, mpc_srcptr, mpc_srcptr, mpc_rnd_t);

    // Finite parts within `bounds` (see mpc_bounds).
    static bool serves(const Complex& z, const mpc_bounds& bounds) {
        const part_backend& real = z.backend().real_data();
        const part_backend& imag = z.backend().imag_data();
        if (!bridge::is_finite(real) || !bridge::is_finite(imag)) return false;
        const part_backend& reduced = bounds.reduces_imaginary ? imag : real;
        if (!is_zero(reduced) && reduced.exponent() >= bounds.reduced_exponent) return false;
        if (is_zero(real) || is_zero(imag)) {
            return (is_zero(real) && is_zero(imag)) ||
                   (is_zero(real) ? imag : real).exponent() < bounds.largest_exponent;
        }
        const long larger = std::max<long>(real.exponent(), imag.exponent());
        const long smaller = std::min<long>(real.exponent(), imag.exponent());
        return larger < bounds.largest_exponent && larger - smaller < bounds.widest_spread;
    }

    // Throws std::invalid_argument (ValueError) for finite parts beyond `bounds`.
    static void require_bounds(const char* function, const Complex& z, const mpc_bounds& bounds) {
        const part_backend& real = z.backend().real_data();
        const part_backend& imag = z.backend().imag_data();
        if (bridge::is_finite(real) && bridge::is_finite(imag) && !serves(z, bounds)) {
            throw std::invalid_argument(beyond_bounds_message(function, bounds));
        }
    }

    // `result` = function(z), when z `serves` and the result has finite parts
    // only; false otherwise, and `result` is then unspecified.
    static bool evaluate(unary_function function, const Complex& z, Complex& result,
                         const mpc_bounds& bounds) {
        if (!serves(z, bounds)) return false;
        mpfr_session session;
        auto& scratch = mpc_scratch::instance();
        mpc_ptr argument = scratch.at(0, bridge::bits);
        mpc_ptr value = scratch.at(2, bridge::bits);
        load(argument, z);
        function(value, argument, MPC_RNDNN);
        return store(result, value, scratch.integer());
    }

    static bool evaluate(binary_function function, const Complex& a, const mpc_bounds& a_bounds,
                         const Complex& b, const mpc_bounds& b_bounds, Complex& result) {
        if (!serves(a, a_bounds) || !serves(b, b_bounds)) return false;
        mpfr_session session;
        auto& scratch = mpc_scratch::instance();
        mpc_ptr first = scratch.at(0, bridge::bits);
        mpc_ptr second = scratch.at(1, bridge::bits);
        mpc_ptr value = scratch.at(2, bridge::bits);
        load(first, a);
        load(second, b);
        function(value, first, second, MPC_RNDNN);
        return store(result, value, scratch.integer());
    }

private:
    static bool is_zero(const part_backend& part) { return part.exponent() == part_backend::exponent_zero; }

    static void load(mpc_ptr out, const Complex& z) {
        bridge::to_mpfr(mpc_realref(out), z.backend().real_data());
        bridge::to_mpfr(mpc_imagref(out), z.backend().imag_data());
    }

    static bool store(Complex& result, mpc_srcptr value, mpz_ptr integer) {
        if (!mpfr_number_p(mpc_realref(value)) || !mpfr_number_p(mpc_imagref(value))) return false;
        bridge::from_mpfr(result.backend().real_data(), mpc_realref(value), integer);
        bridge::from_mpfr(result.backend().imag_data(), mpc_imagref(value), integer);
        return true;
    }
};

}  // namespace ostrel
