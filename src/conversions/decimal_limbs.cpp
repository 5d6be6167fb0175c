#include "decimal_limbs.hpp"

#include <climits>
#include <cstring>

namespace ostrel {

namespace {

// Up to this many limbs an integer is built and taken apart a word at a
// time; for longer ones GMP's radix conversion of a digit text, which is
// subquadratic, is the faster.
constexpr int max_wordwise_count = 160;

// Limbs that one word of GMP's unsigned long holds: two where it has 64 bits.
constexpr int limbs_per_word = ULONG_MAX / limb_base >= limb_base ? 2 : 1;
constexpr unsigned long word_base = limbs_per_word == 2 ? 10000000000000000UL : limb_base;

// The limbs in the leading word: the others take limbs_per_word each.
int leading_group(int count) { return (count - 1) % limbs_per_word + 1; }

unsigned long word_of(const std::uint32_t* limbs, int n) {
    unsigned long word = 0;
    for (int j = 0; j < n; ++j) word = word * limb_base + limbs[j];
    return word;
}

void spread_word(unsigned long word, std::uint32_t* limbs, int n) {
    for (int j = n - 1; j >= 0; --j) {
        limbs[j] = static_cast<std::uint32_t>(word % limb_base);
        word /= limb_base;
    }
}

}  // namespace

void integer_of_limbs(mpz_ptr integer, const std::uint32_t* limbs, int count, std::string& digits) {
    if (count <= max_wordwise_count) {
        const int lead = leading_group(count);
        mpz_set_ui(integer, word_of(limbs, lead));
        for (int k = lead; k < count; k += limbs_per_word) {
            mpz_mul_ui(integer, integer, word_base);
            mpz_add_ui(integer, integer, word_of(limbs + k, limbs_per_word));
        }
        return;
    }
    digits.resize(static_cast<std::size_t>(limb_digits) * static_cast<std::size_t>(count));
    char* at = &digits[0];
    for (int k = 0; k < count; ++k) {
        std::uint32_t limb = limbs[k];
        for (int j = limb_digits - 1; j >= 0; --j) {
            at[j] = static_cast<char>('0' + limb % 10);
            limb /= 10;
        }
        at += limb_digits;
    }
    mpz_set_str(integer, digits.c_str(), 10);
}

void limbs_of_integer(mpz_ptr q, std::uint32_t* limbs, int count, std::string& digits) {
    if (count <= max_wordwise_count) {
        const int lead = leading_group(count);
        for (int k = count - limbs_per_word; k >= lead; k -= limbs_per_word) {
            spread_word(mpz_tdiv_q_ui(q, q, word_base), limbs + k, limbs_per_word);
        }
        spread_word(mpz_get_ui(q), limbs, lead);
        return;
    }
    digits.resize(mpz_sizeinbase(q, 10) + 2);
    mpz_get_str(&digits[0], 10, q);
    const std::size_t length = std::strlen(digits.c_str());
    const char* at = digits.c_str();
    auto take = [&at](std::size_t n) {
        std::uint32_t limb = 0;
        for (std::size_t j = 0; j < n; ++j) limb = limb * 10 + static_cast<std::uint32_t>(*at++ - '0');
        return limb;
    };
    limbs[0] = take(length - static_cast<std::size_t>(limb_digits) * static_cast<std::size_t>(count - 1));
    for (int k = 1; k < count; ++k) limbs[k] = take(limb_digits);
}

}  // namespace ostrel
