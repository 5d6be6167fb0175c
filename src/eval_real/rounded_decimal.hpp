// What the decimal operations (decimal_division.hpp, decimal_sum.hpp,
// decimal_product.hpp) share: how a result came out, and the limb tests that
// decide it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "../conversions/decimal_fields.hpp"
#include "../conversions/used_limbs.hpp"

namespace ostrel {

// How a rounded result of finite, non-zero operands came out: written into
// the first operand, below the exponent range (or exactly zero), or above it.
enum class rounded_kind { finite, zero, overflow };

// The number that `kind` stands for: `written` itself, +0, or an infinity of
// the result's sign, as the library's product has them.
template <class T>
T rounded_value(rounded_kind kind, T written, bool negative) {
    switch (kind) {
        case rounded_kind::finite:
            return written;
        case rounded_kind::zero:
            return T(0);
        case rounded_kind::overflow:
            break;
    }
    return negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
}

// Whether the `count` limbs from `limbs` on are all zero.
inline bool limbs_zero(const std::uint32_t* limbs, int count) {
    return std::all_of(limbs, limbs + count, [](std::uint32_t limb) { return limb == 0; });
}

// The limbs of the finite, non-zero x up to its last non-zero one.
inline int used_limbs(const decimal_fields& x) { return used_limb_count(x.limbs, x.count); }

// Whether the limbs of x are those of a power of 10^8.
inline bool is_power_of_ten(const decimal_fields& x) {
    return x.limbs[0] == 1 && limbs_zero(x.limbs + 1, x.count - 1);
}

// Whether a finite result of exponent `exponent` on the limbs of `x` lies
// beyond the range: the finite numbers lie between 10^-bound and 10^bound,
// both included.
inline bool beyond_range(const decimal_fields& x, long long exponent) {
    const long long bound = x.exponent_bound;
    return exponent > bound || (exponent == bound && !is_power_of_ten(x));
}

// x, or an infinity of its sign where the library leaves a number above
// 10^bound finite: a product whose leading limbs carry into the largest
// exponent, a power by repeated products, a text read as written.
template <class T>
void cap_above_range(T& x) {
    const decimal_fields fields = decimal_fields_of(x);
    if (*fields.exponent != fields.exponent_bound || !x.backend().isfinite() || is_power_of_ten(fields)) return;
    x = *fields.negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
}

// The same on a copy.
template <class T>
T infinity_above_range(T x) {
    cap_above_range(x);
    return x;
}

// Whether the limbs of a, read as one integer, are below those of b (as many).
inline bool limbs_below(const decimal_fields& a, const decimal_fields& b) {
    return std::lexicographical_compare(a.limbs, a.limbs + a.count, b.limbs, b.limbs + b.count);
}

}  // namespace ostrel
