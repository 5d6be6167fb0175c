// The real sum and difference, correctly rounded: the number library aligns
// the smaller operand on the limbs of the larger one and drops the limbs that
// fall off, and it drops the last limb of a sum that carries, so x - 1 with
// x = 0.(85 nines) at 64 digits loses the only digit that survives the
// cancellation. Here the sum is formed in place on the limbs of the first
// operand, the limbs of the smaller one that fall off read only to round, to
// nearest with ties to even, on the grid a product is stored on: every limb
// the number holds, the leading one not zero. Where the library's sum is
// exact this is the library's sum, limb for limb.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include <boost/multiprecision/number.hpp>

#include "../conversions/decimal_fields.hpp"
#include "../conversions/decimal_limbs.hpp"
#include "rounded_decimal.hpp"
#include "sum_limbs.hpp"

namespace ostrel {

// Replaces the finite, non-zero number behind `left` by left + right, with
// right's sign taken as `right_negative`, rounded to nearest with ties to
// even. `right` is finite, non-zero, has as many limbs and is not written;
// the two lie fewer than count + 2 limbs apart. On overflow the number behind
// `left` holds no value, only the sign of the sum: the caller replaces it
// (rounded_value).
rounded_kind add_decimal(const decimal_fields& left, const decimal_fields& right, bool right_negative);

// The limbs of `sum`, which carried out of the leading one, with the carry
// as the leading limb and the last one dropped, rounded; its exponent moves
// up with them. The kind of the result (finite or overflow).
rounded_kind take_carry(const decimal_fields& sum);

// Adds `smaller`, whose sign makes the sum a sum where `like_signs` and a
// difference elsewhere, to `sum`, where it lies wholly below the last limb:
// `limbs_above` (at least sum.count) limbs lower. The sum is the larger or
// one unit of its last limb away. False, with `sum` unchanged, where that
// unit carries or borrows out of the last limb, or where a difference
// falls below a power of 10^8, onto a finer grid: the general path decides
// those. (A power of 10^8 has the last limb 0, and an operand count + 2 or
// more limbs below it is below 10^-8 of a unit of the finer grid.)
inline bool add_below_last_limb(const decimal_fields& sum, const std::uint32_t* smaller, int limbs_above,
                                bool like_signs) {
    const int count = sum.count;
    std::uint32_t& last = sum.limbs[count - 1];
    if (limbs_above > count + 1) return true;
    if (!like_signs && last == 0) return false;
    const std::uint32_t first = smaller[0];
    if (limbs_above > count || !rounds_away(last, first, first == half_limb && !limbs_zero(smaller + 1, count - 1))) {
        return true;
    }
    if (last == (like_signs ? limb_base - 1 : 0)) return false;
    last = like_signs ? last + 1 : last - 1;
    return true;
}

// `sum` written by `write`, which gets its fields and returns the kind of
// the result: `sum` itself where that is finite. The fields are read here
// again, not handed down: the caller then keeps them in registers.
template <class T, class Write>
void finish_by_kind(T& sum, Write write) {
    const decimal_fields fields = decimal_fields_of(sum);
    const rounded_kind kind = write(fields);
    if (kind != rounded_kind::finite) sum = rounded_value(kind, std::move(sum), *fields.negative);
}

// left + right (or left - right where `subtract`) for the decimal type T,
// correctly rounded where both are finite and not zero. Every special value
// (infinities, NaN, signed zeros) is the library's own; a rounded sum beyond
// the exponent range is an infinity of its sign, as the library has it.
template <class T>
T correctly_rounded_sum(const T& left, T& right, bool subtract) {
    T sum = left;
    const auto& left_number = left.backend();
    const auto& right_number = right.backend();
    if (left_number.isfinite() && right_number.isfinite() && !left_number.iszero() && !right_number.iszero()) {
        const decimal_fields sum_fields = decimal_fields_of(sum);
        const decimal_fields right_fields = decimal_fields_of(right);
        const int count = sum_fields.count;
        const bool right_negative = *right_fields.negative != subtract;
        const bool like_signs = *sum_fields.negative == right_negative;
        const int limbs_above = (*sum_fields.exponent - *right_fields.exponent) / 8;
        if (limbs_above == 0 && like_signs && *sum_fields.exponent < sum_fields.exponent_bound) {
            // Exact but where it carries. (At the largest exponent only a
            // power of 10^8 is finite: the general path tells.) Past the
            // limbs in use of both there is nothing to add and no carry.
            const int used = std::max(used_limbs(sum_fields), used_limbs(right_fields));
            if (add_limbs(sum_fields.limbs, sum_fields.limbs, right_fields.limbs, used) != 0) {
                finish_by_kind(sum, [](const decimal_fields& fields) { return take_carry(fields); });
            }
            return sum;
        }
        // At the largest exponent a unit more in the last limb is beyond the
        // range: the general path tells.
        if (limbs_above >= count && (limbs_above > count + 1 || *sum_fields.exponent < sum_fields.exponent_bound) &&
            add_below_last_limb(sum_fields, right_fields.limbs, limbs_above, like_signs)) {
            return sum;
        }
        // Operands count + 2 or more limbs apart, the larger on the right:
        // the library's sum, the right operand, is the rounded one.
        if (limbs_above > -(count + 2)) {
            finish_by_kind(sum, [&](const decimal_fields& fields) {
                return add_decimal(fields, decimal_fields_of(right), right_negative);
            });
            return sum;
        }
    }
    if (subtract) {
        sum -= right;
    } else {
        sum += right;
    }
    return sum;
}

}  // namespace ostrel
