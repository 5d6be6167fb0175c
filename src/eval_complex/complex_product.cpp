#include "complex_product.hpp"

#include <algorithm>
#include <utility>

namespace ostrel {

namespace {

constexpr std::size_t limb_bits = GMP_NUMB_BITS;

// An exact product: `size` limbs (the top one non-zero) worth limbs * 2^scale,
// below 2^top.
struct exact_term {
    const mp_limb_t* limbs;
    std::size_t size;
    std::int64_t scale;
    std::int64_t top;
    bool negative;
};

[[gnu::always_inline]] inline std::size_t normalized_size(const mp_limb_t* limbs, std::size_t size) {
    while (size > 0 && limbs[size - 1] == 0) --size;
    return size;
}

// The bits of a number of `size` limbs whose top limb is non-zero.
[[gnu::always_inline]] inline std::int64_t bit_length(const mp_limb_t* limbs, std::size_t size) {
    static_assert(sizeof(mp_limb_t) == sizeof(unsigned long long), "GMP's limbs must be 64-bit");
    const auto leading_zeros = static_cast<std::int64_t>(__builtin_clzll(limbs[size - 1]));
    return static_cast<std::int64_t>(size * limb_bits) - leading_zeros;
}

__extension__ typedef unsigned __int128 limb_pair;

// The product of two mantissas of a limb or two in machine products: GMP's
// general call costs more than the arithmetic there.
[[gnu::always_inline]] inline void schoolbook_product(mp_limb_t* out, const mp_limb_t* first, const mp_limb_t* second, std::size_t limbs) {
    std::fill(out, out + 2 * limbs, mp_limb_t(0));
    for (std::size_t i = 0; i < limbs; ++i) {
        mp_limb_t carry = 0;
        for (std::size_t j = 0; j < limbs; ++j) {
            const limb_pair term = static_cast<limb_pair>(first[i]) * second[j] + out[i + j] + carry;
            out[i + j] = static_cast<mp_limb_t>(term);
            carry = static_cast<mp_limb_t>(term >> limb_bits);
        }
        out[i + limbs] = carry;
    }
}

[[gnu::always_inline]] inline exact_term product(mp_limb_t* out, const exact_factor& first, const exact_factor& second, bool negated,
                   std::size_t limbs) {
    if (limbs <= 2) {
        schoolbook_product(out, first.mantissa, second.mantissa, limbs);
    } else {
        mpn_mul_n(out, first.mantissa, second.mantissa, static_cast<mp_size_t>(limbs));
    }
    const std::size_t size = normalized_size(out, 2 * limbs);
    const std::int64_t scale = first.scale + second.scale;
    return {out, size, scale, scale + bit_length(out, size), (first.negative != second.negative) != negated};
}

[[gnu::always_inline]] inline bool bit_at(const mp_limb_t* limbs, std::size_t position) {
    return ((limbs[position / limb_bits] >> (position % limb_bits)) & 1u) != 0;
}

[[gnu::always_inline]] inline bool any_bit_below(const mp_limb_t* limbs, std::size_t position) {
    const std::size_t whole = position / limb_bits;
    const std::size_t rest = position % limb_bits;
    if (rest != 0 && (limbs[whole] & ((mp_limb_t(1) << rest) - 1)) != 0) return true;
    for (std::size_t k = 0; k < whole; ++k) {
        if (limbs[k] != 0) return true;
    }
    return false;
}

// sum (room for `room` limbs) = larger + smaller exactly, with larger's top at
// or above smaller's; returns the sum's size, 0 for an exact zero, and sets
// its scale and sign.
[[gnu::always_inline]] inline std::size_t exact_sum(mp_limb_t* sum, exact_term larger, exact_term smaller, std::int64_t& scale, bool& negative) {
    const bool same_sign = larger.negative == smaller.negative;
    negative = larger.negative;
    if (smaller.top <= larger.scale) {
        // 0 < smaller < 2^scale of the larger, whose bits reach half a unit of
        // the rounding's last place only far above that scale: any such value
        // rounds alike, a quarter of it stands in for it (a sticky bit).
        sum[larger.size] = mpn_lshift(sum, larger.limbs, static_cast<mp_size_t>(larger.size), 2);
        scale = larger.scale - 2;
        const std::size_t size = larger.size + 1;
        if (same_sign) {
            sum[0] |= 1u;
        } else {
            mpn_sub_1(sum, sum, static_cast<mp_size_t>(size), 1);
        }
        return normalized_size(sum, size);
    }
    // Both within twice the parts' bits of each other: align them exactly on
    // the lower scale, shifting the term of the higher scale into `sum`.
    if (larger.scale < smaller.scale) std::swap(larger, smaller);
    scale = smaller.scale;
    const auto shift = static_cast<std::size_t>(larger.scale - smaller.scale);
    const std::size_t whole = shift / limb_bits;
    const std::size_t shifted_size = whole + larger.size + 1;
    const std::size_t size = std::max(shifted_size, smaller.size) + 1;
    std::fill(sum, sum + whole, mp_limb_t(0));
    if (shift % limb_bits != 0) {
        sum[whole + larger.size] = mpn_lshift(sum + whole, larger.limbs, static_cast<mp_size_t>(larger.size),
                                              static_cast<unsigned>(shift % limb_bits));
    } else {
        std::copy(larger.limbs, larger.limbs + larger.size, sum + whole);
        sum[whole + larger.size] = 0;
    }
    std::fill(sum + shifted_size, sum + size, mp_limb_t(0));
    const auto smaller_size = static_cast<mp_size_t>(smaller.size);
    if (same_sign) {
        mpn_add(sum, sum, static_cast<mp_size_t>(size), smaller.limbs, smaller_size);
        return normalized_size(sum, size);
    }
    const std::size_t shifted = normalized_size(sum, size);
    const bool shifted_wins =
        shifted > smaller.size ||
        (shifted == smaller.size && mpn_cmp(sum, smaller.limbs, static_cast<mp_size_t>(shifted)) >= 0);
    if (shifted_wins) {
        mpn_sub(sum, sum, static_cast<mp_size_t>(shifted), smaller.limbs, smaller_size);
        negative = larger.negative;
        return normalized_size(sum, shifted);
    }
    mpn_sub(sum, smaller.limbs, smaller_size, sum, static_cast<mp_size_t>(shifted));
    negative = smaller.negative;
    return normalized_size(sum, smaller.size);
}

// mantissa = sum * 2^scale rounded to nearest even at sizes.bits bits; the
// sum (`size` limbs, non-zero) is overwritten.
[[gnu::always_inline]] inline std::int64_t round_to_mantissa(mp_limb_t* mantissa, mp_limb_t* sum, std::size_t size, std::int64_t scale,
                               fused_sizes sizes) {
    const std::int64_t bits = static_cast<std::int64_t>(sizes.bits);
    const std::int64_t excess = bit_length(sum, size) - bits;
    std::fill(mantissa, mantissa + sizes.limbs, mp_limb_t(0));
    if (excess <= 0) {  // exact: shift up
        const auto shift = static_cast<std::size_t>(-excess);
        const std::size_t whole = shift / limb_bits;
        if (shift % limb_bits != 0) {
            const mp_limb_t carry = mpn_lshift(mantissa + whole, sum, static_cast<mp_size_t>(size),
                                               static_cast<unsigned>(shift % limb_bits));
            if (whole + size < sizes.limbs) mantissa[whole + size] = carry;
        } else {
            std::copy(sum, sum + size, mantissa + whole);
        }
        return scale + excess + bits - 1;
    }
    const auto shift = static_cast<std::size_t>(excess);
    const bool half = bit_at(sum, shift - 1);
    const bool below_half = half && any_bit_below(sum, shift - 1);
    const std::size_t whole = shift / limb_bits;
    if (shift % limb_bits != 0) {
        mpn_rshift(sum + whole, sum + whole, static_cast<mp_size_t>(size - whole),
                   static_cast<unsigned>(shift % limb_bits));
    }
    std::copy(sum + whole, sum + whole + sizes.limbs, mantissa);
    std::int64_t exponent = scale + excess + bits - 1;
    if (half && (below_half || (mantissa[0] & 1u) != 0)) {
        const mp_limb_t carry = mpn_add_1(mantissa, mantissa, static_cast<mp_size_t>(sizes.limbs), 1);
        const std::size_t top = sizes.bits % limb_bits;
        if (carry != 0 || (top != 0 && (mantissa[sizes.limbs - 1] >> top) != 0)) {  // 2^bits: one more bit
            std::fill(mantissa, mantissa + sizes.limbs, mp_limb_t(0));
            mantissa[sizes.limbs - 1] = mp_limb_t(1) << ((sizes.bits - 1) % limb_bits);
            ++exponent;
        }
    }
    return exponent;
}

// Limbs: the mantissas' limb count where the compiler should know it, else 0.
template <std::size_t Limbs>
fused_rounding fused_sum(mp_limb_t* mantissa, const exact_factor& x, const exact_factor& u, const exact_factor& y,
                         const exact_factor& v, bool difference, fused_sizes sizes, mp_limb_t* scratch) {
    if constexpr (Limbs != 0) sizes.limbs = Limbs;
    exact_term first = product(scratch, x, u, false, sizes.limbs);
    exact_term second = product(scratch + 2 * sizes.limbs, y, v, difference, sizes.limbs);
    if (first.top < second.top) std::swap(first, second);
    mp_limb_t* sum = scratch + 4 * sizes.limbs;
    std::int64_t scale = 0;
    bool negative = false;
    const std::size_t size = exact_sum(sum, first, second, scale, negative);
    if (size == 0) return {0, false, true};  // exact cancellation: +0
    return {round_to_mantissa(mantissa, sum, size, scale, sizes), negative, false};
}

}  // namespace

fused_rounding rounded_product(mp_limb_t* mantissa, exact_factor x, exact_factor u, fused_sizes sizes,
                               mp_limb_t* scratch) {
    // The low zero limbs of a short factor (1 in y*i, 2.5) take no part.
    std::size_t x_low = 0;
    std::size_t u_low = 0;
    while (x.mantissa[x_low] == 0) ++x_low;  // the top limb is not zero
    while (u.mantissa[u_low] == 0) ++u_low;
    const auto x_size = static_cast<mp_size_t>(sizes.limbs - x_low);
    const auto u_size = static_cast<mp_size_t>(sizes.limbs - u_low);
    if (x_size >= u_size) {
        mpn_mul(scratch, x.mantissa + x_low, x_size, u.mantissa + u_low, u_size);
    } else {
        mpn_mul(scratch, u.mantissa + u_low, u_size, x.mantissa + x_low, x_size);
    }
    const std::size_t size = normalized_size(scratch, static_cast<std::size_t>(x_size + u_size));
    const std::int64_t scale = x.scale + u.scale + static_cast<std::int64_t>((x_low + u_low) * limb_bits);
    return {round_to_mantissa(mantissa, scratch, size, scale, sizes), x.negative != u.negative, false};
}

fused_rounding fused_sum_of_products(mp_limb_t* mantissa, exact_factor x, exact_factor u, exact_factor y,
                                     exact_factor v, bool difference, fused_sizes sizes, mp_limb_t* scratch) {
    // Mantissas of one or two limbs: every step inlined with its size known.
    if (sizes.limbs == 1) {
        return fused_sum<1>(mantissa, x, u, y, v, difference, {1, sizes.bits}, scratch);
    }
    if (sizes.limbs == 2) {
        return fused_sum<2>(mantissa, x, u, y, v, difference, {2, sizes.bits}, scratch);
    }
    return fused_sum<0>(mantissa, x, u, y, v, difference, sizes, scratch);
}

}  // namespace ostrel
