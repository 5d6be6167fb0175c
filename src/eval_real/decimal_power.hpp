// The real power with an integer exponent below 2^32 in magnitude: the
// number library's binary powering, product for product, but with each
// product and square through the product entry (decimal_product.hpp), so
// that the digits are the library's and the time is GMP's. The library's pow
// multiplies by its own Karatsuba product, which at thousands of digits costs
// several of GMP's.
#pragma once

#include <cstdint>
#include <limits>
#include <utility>

#include <boost/multiprecision/number.hpp>

#include "../conversions/decimal_fields.hpp"
#include "decimal_division.hpp"
#include "decimal_product.hpp"
#include "rounded_decimal.hpp"

namespace ostrel {

// Exponents below this in magnitude are powered by products; the caller
// sends larger ones to MPFR, whose rounding does not grow with them.
inline constexpr std::uint64_t max_powered_exponent = std::uint64_t{1} << 32;

// n where x is a non-zero integer below max_powered_exponent in magnitude
// (its sign apart), 0 otherwise. Such an integer has at most ten digits, so
// its exponent is 0 or 8 and every limb past the units' one is zero.
inline std::uint64_t powered_exponent(const decimal_fields& x) {
    const int units_limb = *x.exponent / limb_digits;
    if (*x.exponent < 0 || units_limb > 1 || units_limb >= x.count) return 0;
    if (!limbs_zero(x.limbs + units_limb + 1, x.count - units_limb - 1)) return 0;
    const std::uint64_t n = units_limb == 0 ? x.limbs[0] : std::uint64_t{x.limbs[0]} * limb_base + x.limbs[1];
    return n < max_powered_exponent ? n : 0;
}

// base^n for n >= 1 as the library's pow computes it for an integer
// exponent: x^2, x^3 and x^4 as x*x, x*x*x and (x*x)^2; else square and
// multiply from the lowest bit up, the result starting at x for an odd n
// and at 1 otherwise. Products at the ends of the range, zeros and
// infinities are the library's own. `base` is overwritten.
template <class T>
T power_by_products(T& base, std::uint64_t n, const T& one) {
    T result = base;
    switch (n) {
        case 1:
            return result;
        case 2:
            square_in_place(result);
            return result;
        case 3:
            square_in_place(result);
            multiply_in_place(result, base);
            return result;
        case 4:
            square_in_place(result);
            square_in_place(result);
            return result;
        default:
            break;
    }
    if (n % 2 == 0) result = one;
    // base holds the binary powers base^(2^k).
    while ((n /= 2) != 0) {
        square_in_place(base);
        if (n % 2 != 0) multiply_in_place(result, base);
    }
    return result;
}

// base^exponent for a finite base other than 0 and 1 and an infinite or NaN
// exponent, as the library's pow gives it, decided at once (its pow takes
// the base's logarithm, an exponential and a power of the base for it: a
// minute at 8192 digits): NaN for a NaN; 1 for the base -1; otherwise an
// infinity where |base| and the exponent lie on one side of 1 and of 0
// (2^inf, 0.5^-inf), else 0.
template <class T>
T power_by_special_exponent(const T& base, const T& exponent, const T& one) {
    using boost::multiprecision::isnan;
    if (isnan(exponent)) return std::numeric_limits<T>::quiet_NaN();
    const T magnitude = abs(base);
    if (magnitude == one) return one;
    return (magnitude > one) == (exponent.sign() > 0) ? std::numeric_limits<T>::infinity() : T(0);
}

// base^exponent with the library's special values: an integer exponent
// below 2^32 in magnitude of a finite base other than 0 and 1 by the
// library's products (power_by_products), then for a negative exponent the
// correctly rounded reciprocal, so that 2^-10 and 0.5^-3 are exact; an
// infinite or NaN exponent by power_by_special_exponent; every other case by
// the library's pow. A power above 10^bound is an infinity,
// as a product there is; a reciprocal of a power below 10^-bound is an
// infinity of the result's sign (the library's quotient by its zero would
// drop it).
// `base` and `exponent` may be overwritten.
template <class T>
T power_by_library(T& base, T& exponent, const T& one) {
    using boost::multiprecision::isfinite;
    if (!isfinite(base) || base.is_zero() || base == one) return infinity_above_range(pow(base, exponent));
    if (!isfinite(exponent)) return power_by_special_exponent(base, exponent, one);
    const std::uint64_t n = powered_exponent(decimal_fields_of(exponent));
    if (n == 0) return infinity_above_range(pow(base, exponent));

    const bool negative = base.sign() < 0 && n % 2 != 0;
    T power = infinity_above_range(power_by_products(base, n, one));
    if (exponent.sign() > 0) return power;
    if (power.is_zero()) return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return correctly_rounded_quotient(one, std::move(power));
}

}  // namespace ostrel
