#include "decimal_sum.hpp"

#include <vector>

#include "../conversions/decimal_limbs.hpp"
#include "../conversions/mp_scratch.hpp"

namespace ostrel {

namespace {

constexpr std::uint32_t half_limb = limb_base / 2;

bool magnitude_below(const decimal_fields& a, const decimal_fields& b) {
    if (*a.exponent != *b.exponent) return *a.exponent < *b.exponent;
    return limbs_below(a, b);
}

// sum[offset + k] += limbs[k] for every k, then the carry on upwards.
void add_limbs(std::uint32_t* sum, int offset, const std::uint32_t* limbs, int count) {
    std::uint32_t carry = 0;
    for (int k = count - 1; k >= 0; --k) {
        std::uint32_t& at = sum[offset + k];
        at += limbs[k] + carry;
        carry = at >= limb_base ? 1 : 0;
        if (carry != 0) at -= limb_base;
    }
    for (int k = offset - 1; carry != 0; --k) {
        carry = ++sum[k] == limb_base ? 1 : 0;
        if (carry != 0) sum[k] = 0;
    }
}

// sum[offset + k] -= limbs[k] for every k, then the borrow on upwards; the
// sum stays at least zero.
void subtract_limbs(std::uint32_t* sum, int offset, const std::uint32_t* limbs, int count) {
    std::uint32_t borrow = 0;
    for (int k = count - 1; k >= 0; --k) {
        std::uint32_t& at = sum[offset + k];
        const std::uint32_t taken = limbs[k] + borrow;
        borrow = at < taken ? 1 : 0;
        at = at + (borrow != 0 ? limb_base : 0) - taken;
    }
    for (int k = offset - 1; borrow != 0; --k) {
        borrow = sum[k] == 0 ? 1 : 0;
        sum[k] = borrow != 0 ? limb_base - 1 : sum[k] - 1;
    }
}

}  // namespace

rounded_kind add_decimal(decimal_fields left, decimal_fields right, bool right_negative) {
    // With L and S the larger and the smaller magnitude, d limbs apart, the
    // exact sum is L 10^(8d) +- S: up to count + d + 1 limbs with a carry.
    const int count = left.count;
    const bool right_larger = magnitude_below(left, right);
    const decimal_fields& larger = right_larger ? right : left;
    const decimal_fields& smaller = right_larger ? left : right;
    const bool like_signs = *left.negative == right_negative;
    const bool negative = right_larger ? right_negative : *left.negative;
    const int distance = (*larger.exponent - *smaller.exponent) / limb_digits;

    std::vector<std::uint32_t>& buffer = shared_scratch().sum_limbs;
    const int length = count + distance + 1;
    if (buffer.size() < static_cast<std::size_t>(length)) buffer.resize(static_cast<std::size_t>(length));
    std::uint32_t* sum = buffer.data();
    sum[0] = 0;
    std::copy(larger.limbs, larger.limbs + count, sum + 1);
    std::fill(sum + 1 + count, sum + length, 0u);
    if (like_signs) {
        add_limbs(sum, 1 + distance, smaller.limbs, count);
    } else {
        subtract_limbs(sum, 1 + distance, smaller.limbs, count);
    }

    const int lead = static_cast<int>(std::find_if(sum, sum + length, [](std::uint32_t limb) { return limb != 0; }) - sum);
    if (lead == length) return rounded_kind::zero;
    const int kept_end = std::min(lead + count, length);
    std::fill(std::copy(sum + lead, sum + kept_end, left.limbs), left.limbs + count, 0u);
    long long exponent = static_cast<long long>(*larger.exponent) + limb_digits - static_cast<long long>(limb_digits) * lead;

    // To nearest by the first dropped limb against half a limb and the rest
    // against zero, ties to even.
    if (kept_end < length) {
        const std::uint32_t first = sum[kept_end];
        const bool beyond = first == half_limb &&
                            std::any_of(sum + kept_end + 1, sum + length, [](std::uint32_t limb) { return limb != 0; });
        if (first > half_limb || (first == half_limb && (beyond || left.limbs[count - 1] % 2 != 0))) {
            int k = count - 1;
            while (k >= 0 && ++left.limbs[k] == limb_base) left.limbs[k--] = 0;
            if (k < 0) {  // 99..9 rounded up to the next power of 10^8
                left.limbs[0] = 1;
                exponent += limb_digits;
            }
        }
    }

    *left.negative = negative;
    const long long bound = left.exponent_bound;
    if (exponent > bound || (exponent == bound && !is_power_of_ten(left))) return rounded_kind::overflow;
    *left.exponent = static_cast<std::int32_t>(exponent);
    return rounded_kind::finite;
}

}  // namespace ostrel
