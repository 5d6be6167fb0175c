// The number library's circular functions and their inverses at the
// arguments that MPFR leaves to it (real_functions.hpp): a NaN, an infinity,
// a zero, for asin and acos an argument beyond [-1, 1], and acos(1), whose
// exact zero MPFR's answer does not count as an ordinary number. The library's
// sin, cos, tan, asin, acos and atan begin with these cases; each function's
// values there are data of its row (function_rows.hpp), which spares every
// precision's unit the library's series, which no such argument would run.
#pragma once

#include <limits>
#include <stdexcept>
#include <string>

#include "../conversions/function_rows.hpp"
#include "../numbers/numbers.hpp"

namespace ostrel {

namespace detail {

template <class T>
T half_pi_value() {
    T half;
    eval_ldexp(half.backend(), library_pi<T>().backend(), -1);
    return half;
}

// The value that `kind` stands for at x.
template <class T>
T special_value_at(special_value kind, const T& x) {
    switch (kind) {
        case special_value::argument: return x;
        case special_value::not_a_number: return std::numeric_limits<T>::quiet_NaN();
        case special_value::positive_zero: return T(0u);
        case special_value::one: return T(1u);
        case special_value::half_pi: return half_pi_value<T>();
        case special_value::signed_half_pi: return x.sign() < 0 ? T(-half_pi_value<T>()) : half_pi_value<T>();
        case special_value::pi_or_zero: return x.sign() < 0 ? library_pi<T>() : T(0u);
        case special_value::ordinary: break;
    }
    return x;
}

// Which of the row's cases x is, ordinary where MPFR answers it.
template <class T>
special_value case_of(const special_values& values, const T& x) {
    using boost::multiprecision::isinf;
    using boost::multiprecision::isnan;
    if (isnan(x)) return values.nan;
    if (isinf(x)) return values.infinity;
    if (x.is_zero()) return values.zero;
    const T magnitude = abs(x);
    if (magnitude > 1) return values.beyond_one;
    return magnitude == 1 ? values.at_one : special_value::ordinary;
}

}  // namespace detail

template <class T>
T circular_special_value(elementary_function f, const T& x) {
    const special_value kind = detail::case_of(row_of(f).real_special_values, x);
    // MPFR answers every other argument of these functions.
    if (kind == special_value::ordinary) {
        throw std::logic_error(std::string(row_of(f).name) + ": an ordinary argument was left to the library");
    }
    return detail::special_value_at(kind, x);
}

}  // namespace ostrel
