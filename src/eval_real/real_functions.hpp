// How the real entries choose between MPFR and the number library.
#pragma once

#include <cstdint>
#include <limits>
#include <utility>

#include "../conversions/decimal_fields.hpp"
#include "circular_special_values.hpp"
#include "mpfr_real.hpp"

namespace ostrel {

// The number that a result other than `declined` stands for: `written`
// itself, an infinity of its sign or 0.
template <class T>
T value_of(mpfr_result result, T written) {
    switch (result) {
        case mpfr_result::overflow: return std::numeric_limits<T>::infinity();
        case mpfr_result::negative_overflow: return -std::numeric_limits<T>::infinity();
        case mpfr_result::underflow: return T(0);
        case mpfr_result::written:
        case mpfr_result::declined: break;
    }
    return written;
}

// f(x) from MPFR where x is finite and not zero: its correctly rounded value,
// or beyond the decimal range an infinity or 0; otherwise the library's own
// function, whose special values (NaN, infinities, signed zeros, domain
// errors) stand. The arc cosine of zero is pi/2, the one function of zero
// that is not exact (computes_zero in its row).
template <class T, class LibraryFunction>
T computed_by_mpfr(elementary_function f, T x, LibraryFunction library_function) {
    const bool regular = boost::multiprecision::isfinite(x) && (!x.is_zero() || row_of(f).computes_zero);
    if (regular) {
        const mpfr_result result = mpfr_evaluate(f, decimal_fields_of(x));
        if (result != mpfr_result::declined) return value_of(result, std::move(x));
    }
    return library_function(x);
}

// computed_by_mpfr for the circular functions and their inverses, whose
// library values at the arguments that MPFR declines are circular_special_value.
template <class T>
T circular_by_mpfr(elementary_function f, T x) {
    return computed_by_mpfr(f, std::move(x), [f](const T& v) { return circular_special_value(f, v); });
}

// True where base^exponent goes to MPFR: a finite base other than 0 and 1, a
// finite exponent, and either a positive base with an exponent that is not an
// integer or an integer exponent of 2^32 or more in magnitude. Below that the
// library's repeated multiplication is exact where the result fits, and its
// rounding errors (about 0.3 digits per bit of the exponent) stay within the
// type's guard digits; above it they would reach the digits asked for.
template <class T>
bool is_mpfr_power(const T& base, const T& exponent, const T& one) {
    static const T integer_path_bound = T(std::uint64_t{1} << 32);
    if (!boost::multiprecision::isfinite(base) || !boost::multiprecision::isfinite(exponent) ||
        base.is_zero() || base == one) {
        return false;
    }
    if (trunc(exponent) == exponent) return !(abs(exponent) < integer_path_bound);
    return base.sign() > 0;
}

// base^exponent from MPFR where is_mpfr_power holds; results beyond the
// decimal range are the library's infinity or zero, decided without it.
template <class T, class LibraryPower>
T power_by_mpfr(T base, T exponent, const T& one, LibraryPower library_power) {
    if (is_mpfr_power(base, exponent, one)) {
        const mpfr_result result = mpfr_power(decimal_fields_of(base), decimal_fields_of(exponent));
        if (result != mpfr_result::declined) return value_of(result, std::move(base));
    }
    return library_power(base, exponent);
}

}  // namespace ostrel
