// The complex functions and "^" at the arguments that MPC leaves to the number
// library (treecalc_complex_impl.hpp): a part that is infinite or NaN, a zero
// base or exponent of "^", and log(0) and atan(+-i), whose results are
// infinite. The results are the library's: its formulas for the complex
// functions, with its own arithmetic on the parts, written out here. Only the
// real functions of a part come from part_functions: the library's special
// values at a NaN, an infinity or a zero, and MPFR's correctly rounded value at
// any other part, where the library's own is within a few units in the last
// place, so that the classes and signs of the results are the library's. No
// precision's unit compiles the library's series.
//
// sqrt is not here: the library's complex sqrt takes no real function but the
// square root, and serves as it is.
#pragma once

#include <limits>
#include <stdexcept>
#include <tuple>

#include <mpfr.h>

#include "../conversions/arb_ball.hpp"
#include "../conversions/function_rows.hpp"
#include "../conversions/mp_scratch.hpp"
#include "../conversions/mpc_bounds.hpp"
#include "../conversions/mpc_bridge.hpp"
#include "../conversions/mpfr_session.hpp"
#include "../numbers/numbers.hpp"

namespace ostrel {

// The real functions of one part (a cpp_bin_float number), with the library's
// results at a NaN, an infinity or a zero.
template <class Part>
class part_functions {
public:
    using backend = typename Part::backend_type;
    using bridge = part_bridge<backend>;

    static bool is_nan(const Part& x) { return bridge::is_nan(x.backend()); }
    static bool is_infinite(const Part& x) { return bridge::is_infinite(x.backend()); }
    static bool is_zero(const Part& x) { return bridge::is_zero(x.backend()); }
    static bool is_regular(const Part& x) { return bridge::is_finite(x.backend()) && !is_zero(x); }
    // The sign flag, which a NaN has too.
    static bool is_negative(const Part& x) { return x.backend().sign(); }

    static Part nan() { return std::numeric_limits<Part>::quiet_NaN(); }
    static Part infinity() { return std::numeric_limits<Part>::infinity(); }
    static Part pi() { return library_pi<Part>(); }
    static Part with_sign_of(const Part& sign, Part value) {
        return is_negative(sign) ? Part(-value) : value;
    }

    // sin, cos and tan reduce a regular part by pi, as the complex function of
    // `row` does; a part beyond its bound takes require_reducible first. The
    // library gives a new NaN at a NaN.
    static Part sin(const Part& x, const function_row& row) {
        return is_regular(x) ? reduced(mpfr_sin, x, row) : is_zero(x) ? x : nan();
    }
    static Part cos(const Part& x, const function_row& row) {
        return is_regular(x) ? reduced(mpfr_cos, x, row) : is_zero(x) ? Part(1u) : nan();
    }
    static Part tan(const Part& x, const function_row& row) {
        return is_regular(x) ? reduced(mpfr_tan, x, row) : is_zero(x) ? x : nan();
    }

    // A part beyond the bound of `row` raises ValueError, as a finite argument
    // beyond it does, unless the other part is NaN: then every product with
    // the circular function of that part is the NaN.
    static void require_reducible(const Part& reduced_part, const Part& other, const function_row& row) {
        if (is_beyond(reduced_part, row) && !is_nan(other)) {
            throw std::invalid_argument(beyond_bounds_message(row.name, row.complex_bounds));
        }
    }

    // The others keep a NaN as it is.
    static Part sinh(const Part& x) { return is_regular(x) ? by_mpfr(mpfr_sinh, x) : x; }
    static Part cosh(const Part& x) {
        if (is_regular(x)) return by_mpfr(mpfr_cosh, x);
        if (is_nan(x)) return x;
        return is_zero(x) ? Part(1u) : infinity();
    }
    static Part exp(const Part& x) {
        if (is_regular(x)) return by_mpfr(mpfr_exp, x);
        if (is_nan(x)) return x;
        if (is_zero(x)) return Part(1u);
        return is_negative(x) ? Part() : x;
    }
    static Part log(const Part& x) {
        if (is_nan(x)) return x;
        if (is_zero(x)) return -infinity();
        if (is_negative(x)) return nan();
        return is_infinite(x) ? x : by_mpfr(mpfr_log, x);
    }

    // The library's atan2 takes the sign flags of zeros and of NaN: atan2(0, x)
    // is +-pi for x with the flag set and y itself otherwise, atan2(+-inf, x) is
    // +-pi/2 for a finite or NaN x.
    static Part atan2(const Part& y, const Part& x) {
        if (is_nan(y)) return y;
        if (is_zero(y)) return is_negative(x) ? with_sign_of(y, pi()) : y;
        if (is_infinite(y)) {
            if (!is_infinite(x)) return with_sign_of(y, ldexp(pi(), -1));
            // 3pi/4 as the library makes it, from pi/4 - pi.
            return with_sign_of(y, is_negative(x) ? Part(-(ldexp(pi(), -2) - pi())) : ldexp(pi(), -2));
        }
        if (is_nan(x)) return x;
        if (is_zero(x)) return with_sign_of(y, ldexp(pi(), -1));
        if (is_infinite(x)) return with_sign_of(y, is_negative(x) ? pi() : Part());
        mpfr_session session;
        mp_scratch::complex_state& scratch = session.scratch().complex;
        mpc_ptr arguments = scratch.variables.first.at(bridge::bits);
        mpc_ptr value = scratch.variables.result.at(bridge::bits);
        bridge::to_mpfr(mpc_realref(arguments), y.backend());
        bridge::to_mpfr(mpc_imagref(arguments), x.backend());
        mpfr_atan2(mpc_realref(value), mpc_realref(arguments), mpc_imagref(arguments), MPFR_RNDN);
        return from_mpfr(mpc_realref(value), scratch);
    }

private:
    using mpfr_function = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

    static bool is_beyond(const Part& x, const function_row& row) {
        return is_regular(x) && x.backend().exponent() >= row.complex_bounds.reduced_exponent;
    }
    // Beyond the bound only a product with a NaN takes the value, and that
    // product is the NaN whatever the value (require_reducible).
    // A part above Arb's window takes Arb's reduction and its correctly
    // rounded value, which is MPFR's: MPFR's own takes pi from a slower series.
    static Part reduced(mpfr_function f, const Part& x, const function_row& row) {
        if (is_beyond(x, row)) return Part(1u);
        return by_mpfr(f, x, [f](mpfr_ptr value, mpfr_srcptr argument, mpfr_ptr spare) {
            if (f == mpfr_tan) return rounded_tan(value, argument);
            return f == mpfr_sin ? rounded_sin_cos(value, spare, argument) : rounded_sin_cos(spare, value, argument);
        });
    }

    // Beyond the part type's exponent range the result is its infinity or
    // zero. `first(value, argument, spare)` may set the value before MPFR.
    template <class First>
    static Part by_mpfr(mpfr_function f, const Part& x, First&& first) {
        mpfr_session session;
        mp_scratch::complex_state& scratch = session.scratch().complex;
        mpc_ptr argument = scratch.variables.first.at(bridge::bits);
        mpc_ptr spare = scratch.variables.second.at(bridge::bits);
        bridge::to_mpfr(mpc_realref(argument), x.backend());
        if (!first(mpc_imagref(argument), mpc_realref(argument), mpc_realref(spare))) {
            f(mpc_imagref(argument), mpc_realref(argument), MPFR_RNDN);
        }
        return from_mpfr(mpc_imagref(argument), scratch);
    }
    static Part by_mpfr(mpfr_function f, const Part& x) {
        return by_mpfr(f, x, [](mpfr_ptr, mpfr_srcptr, mpfr_ptr) { return false; });
    }
    static Part from_mpfr(mpfr_srcptr value, mp_scratch::complex_state& scratch) {
        Part result;
        bridge::from_mpfr(result.backend(), value, scratch.integer[0]);
        return result;
    }
};

// The library's complex formulas on T = mp_complex_<P>.
template <class T>
class complex_special_values {
public:
    using part = typename T::value_type;
    using real = part_functions<part>;

    // sin z = sin x cosh y + i cos x sinh y
    static T sin(const T& z) {
        const function_row& row = row_of(elementary_function::sin);
        const part x = re(z), y = im(z);
        real::require_reducible(x, y, row);
        const part real_part = real::sin(x, row) * real::cosh(y);
        return T(real_part, real::cos(x, row) * real::sinh(y));
    }

    // cos z = cos x cosh y - i sin x sinh y
    static T cos(const T& z) {
        const function_row& row = row_of(elementary_function::cos);
        const part x = re(z), y = im(z);
        real::require_reducible(x, y, row);
        const part real_part = real::cos(x, row) * real::cosh(y);
        return T(real_part, -(real::sin(x, row) * real::sinh(y)));
    }

    // tan z = -i tanh(iz), and tanh(a + bi) from t = tan b, s = sinh a,
    // c = s (1 + t^2) and d = 1 + c s: sqrt(1 + s^2) c / d + i t / d.
    static T tan(const T& z) {
        const function_row& row = row_of(elementary_function::tan);
        real::require_reducible(re(z), im(z), row);
        const part t = real::tan(re(z), row);
        const part s = real::sinh(-im(z));
        part d = t * t;
        d += one;
        const part c = d * s;
        d = c * s;
        d += one;
        const part tanh_imag = t / d;
        part root = s * s;
        root += one;
        root = sqrt(root);
        return T(tanh_imag, -(root * c / d));
    }

    // asin z = -i asinh(iz), asinh w = log(w + sqrt(w^2 + 1)); asin(0) is z.
    static T asin(const T& z) {
        if (is_zero(re(z)) && is_zero(im(z))) return z;
        const T w(-im(z), re(z));
        T square = w * w;
        square += one;
        T sum = sqrt(square);
        sum += w;
        const T asinh = log(sum);
        return T(im(asinh), -re(asinh));
    }

    // acos z = pi/2 - asin z
    static T acos(const T& z) {
        T result = -asin(z);
        result.backend().real_data() = (re(result) + ldexp(real::pi(), -1)).backend();
        return result;
    }

    // atan z = (log(1 - iz) - log(1 + iz)) i/2, with the real part's sign
    // changed unless it is zero.
    static T atan(const T& z) {
        const T iz(-im(z), re(z));
        const T difference = log(one - iz) - log(iz + one);
        const part real_part = ldexp(im(difference), -1);
        return T(real::is_zero(real_part) ? real_part : part(-real_part), ldexp(re(difference), -1));
    }

    // log z = log(x^2 + y^2)/2 + i atan2(y, x); log x + 0i on the axis x >= 0.
    static T log(const T& z) {
        const part x = re(z), y = im(z);
        if (is_zero(y) && (is_zero(x) || !real::is_negative(x))) return T(real::log(x), part());
        part square = x * x;
        square += y * y;
        return T(ldexp(real::log(square), -1), real::atan2(y, x));
    }

    // exp z = e^x (cos y + i sin y), and e^x + 0i for y = 0; a zero cosine or
    // sine stays as it is.
    static T exp(const T& z) {
        const function_row& row = row_of(elementary_function::exp);
        const part x = re(z), y = im(z);
        if (is_zero(y)) return T(real::exp(x), part());
        real::require_reducible(y, x, row);
        part cosine = real::cos(y, row);
        part sine = real::sin(y, row);
        const part scale = real::exp(x);
        if (!is_zero(cosine)) cosine *= scale;
        if (is_zero(cosine) || !is_zero(sine)) sine *= scale;
        return T(cosine, sine);
    }

    // a^b = exp(b log a); 1 for b = 0; for a = 0, NaN where b has a zero real
    // part, infinite where that part is negative, and 0 otherwise.
    static T pow(const T& a, const T& b) {
        if (is_zero(re(b)) && is_zero(im(b))) return T(part(1u), part());
        if (is_zero(re(a)) && is_zero(im(a))) {
            if (is_zero(re(b))) return T(real::nan(), real::nan());
            if (real::is_negative(re(b))) {
                return T(real::infinity(), is_zero(im(b)) ? part() : real::infinity());
            }
            return T();
        }
        T product = log(a);
        product *= b;
        return exp(product);
    }

private:
    using unsigned_one = typename std::tuple_element<0, typename part::backend_type::unsigned_types>::type;
    static constexpr unsigned_one one = 1u;

    static part re(const T& z) { return part(z.backend().real_data()); }
    static part im(const T& z) { return part(z.backend().imag_data()); }
    static bool is_zero(const part& p) { return real::is_zero(p); }
};

}  // namespace ostrel
