// How the real entries choose between MPFR and the number library.
#pragma once

#include <cstdint>
#include <utility>

#include "decimal_fields.hpp"
#include "mpfr_real.hpp"

namespace ostrel {

// f(x) from MPFR where x is finite and not zero and MPFR's result is an
// ordinary number of the decimal type; otherwise the library's own function,
// whose special values (NaN, infinities, signed zeros, domain errors) stand.
// The arc cosine of zero is pi/2, the one function of zero that is not exact.
template <class T, class LibraryFunction>
T computed_by_mpfr(real_function f, T x, LibraryFunction library_function) {
    const bool regular = boost::multiprecision::isfinite(x) && (!x.is_zero() || f == real_function::acos);
    if (regular && mpfr_evaluate(f, decimal_fields_of(x))) return x;
    return library_function(x);
}

// True where base^exponent goes to MPFR: a positive base other than 1 and a
// finite exponent that the library's pow would not take by its exact
// repeated multiplication (an integer below 2^63 in magnitude).
template <class T>
bool is_mpfr_power(const T& base, const T& exponent, const T& one) {
    static const T integer_path_bound = T(std::uint64_t{1} << 63);
    if (!boost::multiprecision::isfinite(base) || !boost::multiprecision::isfinite(exponent) ||
        base.sign() <= 0 || base == one) {
        return false;
    }
    return !(abs(exponent) < integer_path_bound && trunc(exponent) == exponent);
}

}  // namespace ostrel
