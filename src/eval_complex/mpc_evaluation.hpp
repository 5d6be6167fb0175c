// Complex functions computed by Arb or GNU MPC on the library's complex numbers.
//
// The argument parts go to Arb or MPC exactly; Arb's ball answers where it
// rounds one way (conversions/complex_ball.hpp), MPC otherwise, at the parts'
// bit count, each part of the result rounded correctly (to nearest); the
// result comes back exactly. Every call runs in an mpfr_session, so MPFR's exponent
// range and flags are as other code in the process left them afterwards.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>

#include <mpc.h>

#include "../conversions/complex_ball.hpp"
#include "../conversions/mp_scratch.hpp"
#include "../conversions/mpfr_session.hpp"
#include "../conversions/mpc_bounds.hpp"
#include "../conversions/mpc_bridge.hpp"

namespace ostrel {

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
        if (!bridge::is_zero(reduced) && reduced.exponent() >= bounds.reduced_exponent) return false;
        if (bridge::is_zero(real) || bridge::is_zero(imag)) {
            return (bridge::is_zero(real) && bridge::is_zero(imag)) ||
                   (bridge::is_zero(real) ? imag : real).exponent() < bounds.largest_exponent;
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
    // only; false otherwise, and `result` is then unspecified. `ball`, where
    // given, is Arb's function of the same value, tried first.
    static bool evaluate(unary_function function, const Complex& z, Complex& result,
                         const mpc_bounds& bounds, acb_kernel ball = nullptr) {
        if (!serves(z, bounds)) return false;
        mpfr_session session;
        mp_scratch::complex_state& scratch = session.scratch().complex;
        mpc_ptr argument = scratch.variables.first.at(bridge::bits);
        mpc_ptr value = scratch.variables.result.at(bridge::bits);
        load(argument, z);
        if (ball == nullptr || !ball_rounded(value, ball, argument)) {
            function(value, argument, MPC_RNDNN);
        }
        return store(result, value, scratch.integer[0]);
    }

    // With `infinite_parts`, infinite parts of the result are kept too. `ball`
    // as for one argument.
    static bool evaluate(binary_function function, const Complex& a, const mpc_bounds& a_bounds,
                         const Complex& b, const mpc_bounds& b_bounds, Complex& result,
                         bool infinite_parts = false, acb_binary_kernel ball = nullptr) {
        if (!serves(a, a_bounds) || !serves(b, b_bounds)) return false;
        mpfr_session session;
        mp_scratch::complex_state& scratch = session.scratch().complex;
        mpc_ptr first = scratch.variables.first.at(bridge::bits);
        mpc_ptr second = scratch.variables.second.at(bridge::bits);
        mpc_ptr value = scratch.variables.result.at(bridge::bits);
        load(first, a);
        load(second, b);
        if (ball == nullptr || !ball_rounded(value, ball, first, second)) {
            function(value, first, second, MPC_RNDNN);
        }
        return store(result, value, scratch.integer[0], infinite_parts);
    }

private:
    static void load(mpc_ptr out, const Complex& z) {
        bridge::to_mpfr(mpc_realref(out), z.backend().real_data());
        bridge::to_mpfr(mpc_imagref(out), z.backend().imag_data());
    }

    static bool store(Complex& result, mpc_srcptr value, mpz_ptr integer, bool infinite_parts = false) {
        const auto kept = [infinite_parts](mpfr_srcptr part) {
            return infinite_parts ? !mpfr_nan_p(part) : mpfr_number_p(part) != 0;
        };
        if (!kept(mpc_realref(value)) || !kept(mpc_imagref(value))) return false;
        bridge::from_mpfr(result.backend().real_data(), mpc_realref(value), integer);
        bridge::from_mpfr(result.backend().imag_data(), mpc_imagref(value), integer);
        return true;
    }
};

}  // namespace ostrel
