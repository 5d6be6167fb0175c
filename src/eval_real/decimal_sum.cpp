#include "decimal_sum.hpp"

#include <algorithm>

#include "../conversions/decimal_limbs.hpp"
#include "sum_limbs.hpp"

namespace ostrel {

namespace {

// The larger operand L and the smaller S, `distance` limbs lower: S's limb k
// is at L's position k + distance, and S's limbs from count - distance on, its
// tail, fall below L's last position (tail limb i at position count + i).
// The result goes to `sum`, which is L's limbs or S's: written from the last
// position up, each one only after S's limbs at and above it have been read,
// and the tail is read before the sum is written.
struct aligned_operands {
    std::uint32_t* sum;
    const std::uint32_t* larger;
    const std::uint32_t* smaller;
    int count;
    int distance;

    // The positions at which L has no limb of S beside it.
    int top() const { return std::min(distance, count); }

    // L's limbs there into `sum`, once S's limbs there have been read.
    void copy_top() const {
        if (sum != larger) std::copy(larger, larger + top(), sum);
    }

    std::uint32_t tail_limb(int i) const {
        const int k = count - distance + i;
        return i < distance && k >= 0 ? smaller[k] : 0u;
    }

    // The lowest non-zero tail limb; -1 where the tail is zero.
    int lowest_tail_limb() const {
        const int start = count - distance;
        for (int k = count - 1; k >= std::max(start, 0); --k) {
            if (smaller[k] != 0) return k - start;
        }
        return -1;
    }
};

// sum = L + (S's limbs at L's positions); returns the carry out of the top.
std::uint32_t add_aligned(const aligned_operands& at) {
    const int distance = at.distance;
    std::uint32_t carry =
        distance < at.count ? add_limbs(at.sum + distance, at.larger + distance, at.smaller, at.count - distance) : 0;
    // L's limbs above S, carried into, limb by limb: there are few, and a
    // sum on S's limbs takes them all.
    for (int k = at.top() - 1; k >= 0 && (carry != 0 || at.sum != at.larger); --k) {
        const std::uint32_t limb = at.larger[k] + carry;
        carry = limb == limb_base ? 1 : 0;
        at.sum[k] = carry != 0 ? 0 : limb;
    }
    return carry;
}

// sum = L - (S's limbs at L's positions) - borrow, which is not below zero.
void subtract_aligned(const aligned_operands& at, std::uint32_t borrow) {
    for_each_limb_down(at.count - 1, at.distance, [&](int k) {
        // Both limbs are below 10^8: the difference fits a signed limb.
        const auto limb = static_cast<std::int32_t>(at.larger[k] - at.smaller[k - at.distance] - borrow);
        borrow = limb < 0 ? 1 : 0;
        at.sum[k] = static_cast<std::uint32_t>(limb < 0 ? limb + static_cast<std::int32_t>(limb_base) : limb);
    });
    at.copy_top();
    for (int k = at.top() - 1; k >= 0 && borrow != 0; --k) {
        borrow = at.sum[k] == 0 ? 1 : 0;
        at.sum[k] = borrow != 0 ? limb_base - 1 : at.sum[k] - 1;
    }
}

// The carry out of the leading limb of `sum` taken as a new leading limb,
// the last one dropped and rounded, with `beyond()` whether some limb beyond
// that was not zero; returns the exponent moved up from `exponent`.
template <class Beyond>
long long carry_into_lead(std::uint32_t* sum, int count, long long exponent, Beyond beyond) {
    const std::uint32_t first = sum[count - 1];
    std::copy_backward(sum, sum + count - 1, sum + count);
    sum[0] = 1;
    exponent += limb_digits;
    if (rounds_away(sum[count - 1], first, first == half_limb && beyond()) && add_unit(sum, count)) {
        exponent += limb_digits;
    }
    return exponent;
}

// |L| + |S| into the limbs of `left`; returns the exponent of the sum, from
// L's `exponent`.
long long add_magnitudes(const aligned_operands& at, long long exponent) {
    std::uint32_t* sum = at.sum;
    const int count = at.count;
    const std::uint32_t first = at.tail_limb(0);
    // Whether a tail limb after the first is not zero: only a tie asks, but
    // a sum written on S's limbs overwrites the tail, which is read first.
    const bool tail_overwritten = sum == at.smaller;
    const bool rest_read = tail_overwritten && at.distance > 1 && at.lowest_tail_limb() >= 1;
    auto rest = [&] { return tail_overwritten ? rest_read : at.lowest_tail_limb() >= 1; };
    if (add_aligned(at) != 0) return carry_into_lead(sum, count, exponent, [&] { return first != 0 || rest(); });
    if (rounds_away(sum[count - 1], first, first == half_limb && rest()) && add_unit(sum, count)) {
        exponent += limb_digits;
    }
    return exponent;
}

// The kind of a sum of exponent `exponent` in the limbs of `sum`, written
// there where it is finite: above 10^bound an infinity, below 10^-bound 0.
inline rounded_kind finish_sum(const decimal_fields& sum, long long exponent) {
    if (beyond_range(sum, exponent)) return rounded_kind::overflow;
    if (exponent < -static_cast<long long>(sum.exponent_bound)) return rounded_kind::zero;  // a difference that cancels
    *sum.exponent = static_cast<std::int32_t>(exponent);
    return rounded_kind::finite;
}

// |L| - |S| into the limbs of `left`, where |L| >= |S|, with `exponent` moved
// to the difference's; false where the difference is zero.
bool subtract_magnitudes(const aligned_operands& at, long long& exponent) {
    std::uint32_t* sum = at.sum;
    const int count = at.count;
    // Below L's last position the difference is 10^(8 distance) - tail, and
    // L's part is one less, where the tail is not zero.
    const int lowest = at.lowest_tail_limb();
    const std::uint32_t tail_first = at.tail_limb(0);
    const std::uint32_t tail_second = at.tail_limb(1);
    auto complement = [&](int i) {
        if (i > lowest) return 0u;
        return (i == lowest ? limb_base : limb_base - 1) - (i == 0 ? tail_first : tail_second);
    };
    subtract_aligned(at, lowest >= 0 ? 1 : 0);
    // Cancelled leading limbs move the complement up into the result. Only a
    // distance of 0 or 1 cancels more than one limb (from 2 on, S is below
    // 10^-8 of L's leading unit), and then the whole difference fits: its
    // complement is one limb at most.
    int lead = 0;
    if (sum[0] == 0) {
        lead = static_cast<int>(std::find_if(sum, sum + count, [](std::uint32_t limb) { return limb != 0; }) - sum);
        if (lead == count && lowest < 0) return false;
        std::copy(sum + lead, sum + count, sum);
        std::fill(sum + (count - lead), sum + count, 0u);
        sum[count - lead] = complement(0);
        exponent -= static_cast<long long>(limb_digits) * lead;
    }
    if (lowest >= lead && rounds_away(sum[count - 1], lead < 2 ? complement(lead) : 0, lowest > lead) &&
        add_unit(sum, count)) {
        exponent += limb_digits;
    }
    return true;
}

}  // namespace

rounded_kind add_decimal(const decimal_fields& left, const decimal_fields& right, bool right_negative) {
    // With L and S the larger and the smaller magnitude, d limbs apart, the
    // exact sum is L 10^(8d) +- S: it is formed on L's positions, and the
    // tail of S below them is read for the rounding (and, where a difference
    // cancels L's leading limb, for the last limb of the result). The fields
    // are read first: the limbs written may alias them.
    const std::int32_t left_exponent = *left.exponent;
    const std::int32_t right_exponent = *right.exponent;
    const bool like_signs = *left.negative == right_negative;
    const bool right_larger = right_exponent > left_exponent ||
                              (right_exponent == left_exponent && !like_signs && limbs_below(left, right));
    long long exponent = right_larger ? right_exponent : left_exponent;
    const std::int32_t smaller_exponent = right_larger ? left_exponent : right_exponent;
    const auto distance = static_cast<std::uint32_t>(exponent - smaller_exponent) / limb_digits;
    const aligned_operands at{left.limbs, right_larger ? right.limbs : left.limbs,
                              right_larger ? left.limbs : right.limbs, left.count, static_cast<int>(distance)};
    if (like_signs) return finish_sum(left, add_magnitudes(at, exponent));
    if (!subtract_magnitudes(at, exponent)) return rounded_kind::zero;
    *left.negative = right_larger ? right_negative : !right_negative;
    return finish_sum(left, exponent);
}

rounded_kind take_carry(const decimal_fields& sum) {
    return finish_sum(sum, carry_into_lead(sum.limbs, sum.count, *sum.exponent, [] { return false; }));
}

}  // namespace ostrel
