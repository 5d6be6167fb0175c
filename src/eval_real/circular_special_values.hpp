// The number library's circular functions and their inverses at the
// arguments that MPFR leaves to it (real_functions.hpp): a NaN, an infinity,
// a zero, for asin and acos an argument beyond [-1, 1], and acos(1), whose
// exact zero MPFR's answer does not count as an ordinary number. The library's
// sin, cos, tan, asin, acos and atan begin with these cases; written out here,
// they spare every precision's unit the library's series, which no argument
// that reaches these cases would run.
#pragma once

#include <limits>
#include <stdexcept>
#include <string>

#include "../conversions/function_rows.hpp"
#include "../numbers/numbers.hpp"

namespace ostrel {

template <class T>
T circular_special_value(elementary_function f, const T& x) {
    using boost::multiprecision::isfinite;
    using boost::multiprecision::isnan;
    const auto pi = library_pi<T>;
    const auto half_pi = [] {
        T half;
        eval_ldexp(half.backend(), library_pi<T>().backend(), -1);
        return half;
    };
    const auto beyond_one = [&x] { return abs(x) > 1; };
    const T not_a_number = std::numeric_limits<T>::quiet_NaN();
    switch (f) {
        case elementary_function::sin:
            if (!isfinite(x)) return not_a_number;
            if (x.is_zero()) return x;
            break;
        case elementary_function::cos:
            if (!isfinite(x)) return not_a_number;
            if (x.is_zero()) return T(1u);
            break;
        case elementary_function::tan:
            // The library's tan is its sin divided by its cos.
            if (!isfinite(x) || x.is_zero()) {
                T sine = circular_special_value(elementary_function::sin, x);
                sine /= circular_special_value(elementary_function::cos, x);
                return sine;
            }
            break;
        case elementary_function::asin:
            if (!isfinite(x)) return not_a_number;
            if (x.is_zero()) return x;
            if (beyond_one()) return not_a_number;
            break;
        case elementary_function::acos:
            if (!isfinite(x)) return not_a_number;
            if (x.is_zero()) return half_pi();
            if (beyond_one()) return not_a_number;
            if (abs(x) == 1) return x.sign() < 0 ? pi() : T(0u);  // MPFR's exact 0 declines
            break;
        case elementary_function::atan:
            if (isnan(x) || x.is_zero()) return x;
            if (!isfinite(x)) return x.sign() < 0 ? T(-half_pi()) : half_pi();
            break;
        default:
            break;
    }
    // MPFR answers every other argument of these functions.
    throw std::logic_error(std::string(row_of(f).name) + ": an ordinary argument was left to the library");
}

}  // namespace ostrel
