// The limb steps of the correctly rounded sum (decimal_sum.hpp) that its
// inline paths and add_decimal share.
#pragma once

#include <cstdint>

#include "../conversions/decimal_fields.hpp"
#include "../conversions/decimal_limbs.hpp"
#include "../conversions/nearest_even.hpp"
#include "rounded_decimal.hpp"

namespace ostrel {

inline constexpr std::uint32_t half_limb = limb_base / 2;

// Whether a sum cut after its last limb, `last`, moves one unit away from
// the cut (up for a sum, down for a difference) to the nearest, ties to
// even: the first dropped limb `first` against half a limb, then whether
// some later dropped limb is not zero (`beyond`, read only at a tie).
inline bool rounds_away(std::uint32_t last, std::uint32_t first, bool beyond) {
    return rounds_up(fraction_from_lead(first, half_limb, beyond), last % 2 != 0);
}

// `step(k)` for k from `last` down to `first`, two a round: the loop costs
// less.
template <class Step>
void for_each_limb_down(int last, int first, Step step) {
    int k = last;
    for (; k > first; k -= 2) {
        step(k);
        step(k - 1);
    }
    if (k == first) step(k);
}

// sum = a + b over `count` limbs, from the last up (sum may be a or b);
// returns the carry out of the first.
inline std::uint32_t add_limbs(std::uint32_t* sum, const std::uint32_t* a, const std::uint32_t* b, int count) {
    std::uint32_t carry = 0;
    for_each_limb_down(count - 1, 0, [&](int k) {
        const std::uint32_t limb = a[k] + b[k] + carry;
        carry = limb >= limb_base ? 1 : 0;
        sum[k] = carry != 0 ? limb - limb_base : limb;
    });
    return carry;
}

}  // namespace ostrel
