// The one rounding rule of the decimal grid: a value cut after its last
// kept digit moves one unit up where the part cut off is above half a unit,
// or exactly half of one and the last kept digit odd (to nearest, ties to
// even). Readings, sums, quotients, functions and the ties of powers all
// decide through rounds_up; only the product is cut instead
// (decimal_product.hpp).
#pragma once

#include <cstdint>

#include "decimal_limbs.hpp"

namespace ostrel {

// How the part that a rounding cuts off compares with half a unit.
enum class fraction_part { below_half, half, above_half };

// The part from the sign of (twice the part cut off) - (one unit).
constexpr fraction_part fraction_against_half(int twice_against_unit) {
    if (twice_against_unit < 0) return fraction_part::below_half;
    return twice_against_unit == 0 ? fraction_part::half : fraction_part::above_half;
}

// The part from its leading digit (or limb) `first` against `half`, the
// value of half a unit there, and `beyond`, whether anything after the
// leading one is not zero (read only where first == half).
template <class Digit>
constexpr fraction_part fraction_from_lead(Digit first, Digit half, bool beyond) {
    if (first != half) return first < half ? fraction_part::below_half : fraction_part::above_half;
    return beyond ? fraction_part::above_half : fraction_part::half;
}

// Whether the kept digits move one unit up, away from the cut.
constexpr bool rounds_up(fraction_part cut_off, bool last_odd) {
    return cut_off == fraction_part::above_half || (cut_off == fraction_part::half && last_odd);
}

// One unit more in the last of `count` limbs; returns whether 99..9 carried
// out of the leading limb into the next power of 10^8: the limbs then read
// 1, 0, .., the unit a new leading limb, and the exponent moves up eight.
inline bool add_unit(std::uint32_t* limbs, int count) {
    int k = count - 1;
    while (k >= 0 && ++limbs[k] == limb_base) limbs[k--] = 0;
    if (k >= 0) return false;
    limbs[0] = 1;
    return true;
}

}  // namespace ostrel
