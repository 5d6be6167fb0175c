#include "decimal_product.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gmp.h>

#include "../conversions/decimal_limbs.hpp"
#include "../conversions/mp_scratch.hpp"

namespace ostrel {

namespace {

// A coefficient of the limbs' product is a sum of at most `count` products
// of two limbs, and the carry into it is at most count (10^8 - 1) (by
// induction: (c + carry) / 10^8 with c <= count (10^8 - 1)^2): their sum,
// at most count (10^8 - 1) 10^8, stays in 64 bits up to this count.
constexpr std::uint64_t max_coefficient_count = UINT64_MAX / (std::uint64_t{limb_base} * (limb_base - 1));
constexpr bool words_hold_coefficients = GMP_NUMB_BITS == 64 && GMP_NAIL_BITS == 0;

// Below min_limbs_for_gmp_product, whether GMP is the faster for factors of
// these limbs in use: where their product has at most a quarter of the
// library's count^2 limb products.
bool gmp_is_faster(int count, int left_used, int right_used) {
    return count >= min_limbs_for_gmp_product || 4 * left_used * right_used <= count * count;
}

// The `used` leading limbs of x, a word each, the least significant first.
void pack_limbs(const decimal_fields& x, int used, std::vector<mp_limb_t>& words) {
    const auto size = static_cast<std::size_t>(used);
    if (words.size() < size) words.resize(size);
    std::reverse_copy(x.limbs, x.limbs + used, words.begin());
}

// product = left * right, `left_used` and `right_used` words, into
// left_used + right_used words.
void multiply_words(mp_limb_t* product, const mp_limb_t* left, int left_used, const mp_limb_t* right,
                    int right_used) {
    if (left_used == right_used && std::equal(left, left + left_used, right)) {
        mpn_sqr(product, left, left_used);
    } else if (left_used >= right_used) {
        mpn_mul(product, left, left_used, right, right_used);
    } else {
        mpn_mul(product, right, right_used, left, left_used);
    }
}

// Whether GMP may form the product of these factors, whose exponents add up
// to `exponent` (that of the product's limb of weight 10^8 below its leading
// one, where that carries): the library compares its product with the ends
// of the range only where this reaches one of them.
bool within_gmp_reach(const decimal_fields& left, const decimal_fields& right, long long exponent) {
    const int count = left.count;
    const long long bound = left.exponent_bound;
    return words_hold_coefficients && exponent < bound && exponent > -bound && *left.precision == count &&
           *right.precision == count && static_cast<std::uint64_t>(count) <= max_coefficient_count;
}

// Takes the coefficients of the limbs' product (`used` words, the least
// significant first) in base 10^8 and writes the product's leading limbs
// into `x`, its exponent from `exponent` and its sign.
void store_product(const decimal_fields& x, mp_limb_t* product, int used, long long exponent, bool negative) {
    const int count = x.count;
    std::uint64_t carry = 0;
    for (int k = 0; k < used; ++k) {
        const std::uint64_t sum = product[k] + carry;
        carry = sum / limb_base;
        product[k] = sum - carry * limb_base;
    }

    // The leading limbs, most significant first, from the top word where it
    // is not zero (the product carried) and the one below it otherwise.
    const bool carried = product[used - 1] != 0;
    const int leading = used - (carried ? 1 : 2);
    const int available = std::min(count, leading + 1);
    for (int i = 0; i < available; ++i) x.limbs[i] = static_cast<std::uint32_t>(product[leading - i]);
    std::fill(x.limbs + available, x.limbs + count, 0U);
    *x.exponent = static_cast<std::int32_t>(exponent + (carried ? limb_digits : 0));
    *x.negative = negative;
}

// Room for the `used` words of a product.
mp_limb_t* product_words(mp_scratch::product_state& work, int used) {
    if (work.product.size() < static_cast<std::size_t>(used)) work.product.resize(static_cast<std::size_t>(used));
    return work.product.data();
}

}  // namespace

bool multiply_decimal(const decimal_fields& left, const decimal_fields& right) {
    const int count = left.count;
    const long long exponent = static_cast<long long>(*left.exponent) + *right.exponent;
    if (!within_gmp_reach(left, right, exponent)) return false;

    const int left_used = used_limbs(left);
    const int right_used = used_limbs(right);
    if (!gmp_is_faster(count, left_used, right_used)) return false;

    auto& work = thread_scratch().product;
    pack_limbs(left, left_used, work.left);
    pack_limbs(right, right_used, work.right);
    const int used = left_used + right_used;
    mp_limb_t* const product = product_words(work, used);
    multiply_words(product, work.left.data(), left_used, work.right.data(), right_used);
    store_product(left, product, used, exponent, *left.negative != *right.negative);
    return true;
}

bool square_decimal(const decimal_fields& x) {
    const long long exponent = 2LL * *x.exponent;
    if (!within_gmp_reach(x, x, exponent)) return false;

    const int used = used_limbs(x);
    auto& work = thread_scratch().product;
    pack_limbs(x, used, work.left);
    mp_limb_t* const product = product_words(work, 2 * used);
    mpn_sqr(product, work.left.data(), used);
    store_product(x, product, 2 * used, exponent, false);
    return true;
}

}  // namespace ostrel
