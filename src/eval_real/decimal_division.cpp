#include "decimal_division.hpp"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include <gmp.h>

namespace ostrel {

namespace {

constexpr std::uint32_t limb_base = 100000000;  // a limb holds eight decimal digits
constexpr int limb_digits = 8;

// GMP integers and a digit buffer that every division reuses: divisions come
// one at a time from the interpreter's thread.
struct division_workspace {
    division_workspace() {
        mpz_init(dividend);
        mpz_init(divisor);
        mpz_init(remainder);
        mpz_init_set_ui(scale, 1);
    }
    ~division_workspace() {
        mpz_clear(dividend);
        mpz_clear(divisor);
        mpz_clear(remainder);
        mpz_clear(scale);
    }
    division_workspace(const division_workspace&) = delete;
    division_workspace& operator=(const division_workspace&) = delete;

    // 10^(8 (count - 1)), kept for the next division of the same size.
    const mpz_t& scale_for(int count) {
        if (count != scale_count) {
            mpz_ui_pow_ui(scale, 10, static_cast<unsigned long>(limb_digits) * static_cast<unsigned long>(count - 1));
            scale_count = count;
        }
        return scale;
    }

    mpz_t dividend;  // then the quotient
    mpz_t divisor;
    mpz_t remainder;
    mpz_t scale;
    int scale_count = 1;
    std::string digits;
};

division_workspace& shared_division_workspace() {
    static division_workspace instance;
    return instance;
}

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

// The integer of all the limbs of x, most significant first.
void read_limbs(mpz_ptr integer, const decimal_fields& x, std::string& digits) {
    if (x.count <= max_wordwise_count) {
        const int lead = leading_group(x.count);
        mpz_set_ui(integer, word_of(x.limbs, lead));
        for (int k = lead; k < x.count; k += limbs_per_word) {
            mpz_mul_ui(integer, integer, word_base);
            mpz_add_ui(integer, integer, word_of(x.limbs + k, limbs_per_word));
        }
        return;
    }
    digits.resize(static_cast<std::size_t>(limb_digits) * static_cast<std::size_t>(x.count));
    char* at = &digits[0];
    for (int k = 0; k < x.count; ++k) {
        std::uint32_t limb = x.limbs[k];
        for (int j = limb_digits - 1; j >= 0; --j) {
            at[j] = static_cast<char>('0' + limb % 10);
            limb /= 10;
        }
        at += limb_digits;
    }
    mpz_set_str(integer, digits.c_str(), 10);
}

// Writes the integer q, of `count` limbs (its leading one not zero), into
// the limbs of x; q is overwritten.
void write_limbs(mpz_ptr q, const decimal_fields& x, std::string& digits) {
    if (x.count <= max_wordwise_count) {
        const int lead = leading_group(x.count);
        for (int k = x.count - limbs_per_word; k >= lead; k -= limbs_per_word) {
            spread_word(mpz_tdiv_q_ui(q, q, word_base), x.limbs + k, limbs_per_word);
        }
        spread_word(mpz_get_ui(q), x.limbs, lead);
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
    x.limbs[0] = take(length - static_cast<std::size_t>(limb_digits) * static_cast<std::size_t>(x.count - 1));
    for (int k = 1; k < x.count; ++k) x.limbs[k] = take(limb_digits);
}

bool is_power_of_ten(const decimal_fields& x) {
    return x.limbs[0] == 1 && std::all_of(x.limbs + 1, x.limbs + x.count, [](std::uint32_t limb) { return limb == 0; });
}

bool limbs_below(const decimal_fields& a, const decimal_fields& b) {
    return std::lexicographical_compare(a.limbs, a.limbs + a.count, b.limbs, b.limbs + b.count);
}

}  // namespace

quotient_kind divide_decimal(decimal_fields dividend, decimal_fields divisor) {
    // With A and B the integers of the limbs, dividend / divisor is
    // A / B * 10^(ea - eb). The quotient Q = A 10^s / B has `count` limbs, its
    // leading one not zero, for s = 8 (count - 1) when A >= B and 8 count
    // otherwise; its exponent is then ea - eb or eight less.
    division_workspace& work = shared_division_workspace();
    const int count = dividend.count;
    const bool below = limbs_below(dividend, divisor);
    const long long exponent = static_cast<long long>(*dividend.exponent) - *divisor.exponent - (below ? limb_digits : 0);
    // The finite numbers lie between 10^-bound and 10^bound, both included.
    const long long bound = dividend.exponent_bound;
    if (exponent < -bound) return quotient_kind::underflow;
    if (exponent > bound) return quotient_kind::overflow;

    read_limbs(work.dividend, dividend, work.digits);
    read_limbs(work.divisor, divisor, work.digits);
    mpz_mul(work.dividend, work.dividend, work.scale_for(count));
    if (below) mpz_mul_ui(work.dividend, work.dividend, limb_base);
    mpz_tdiv_qr(work.dividend, work.remainder, work.dividend, work.divisor);

    // To nearest by twice the remainder against the divisor, ties to even.
    // Q never rounds up to 10^(8 count), a limb more: that needs
    // B 10^(8 count) - A 10^s <= B / 2, but with A < 10^(8 count) and
    // B = 10^(8 (count - 1)) + b the difference is at least 10^s (10^8 b + 1)
    // where A >= B and 10^s = 10^(8 count) otherwise, both above B / 2.
    mpz_mul_2exp(work.remainder, work.remainder, 1);
    const int against_half = mpz_cmp(work.remainder, work.divisor);
    if (against_half > 0 || (against_half == 0 && mpz_odd_p(work.dividend))) {
        mpz_add_ui(work.dividend, work.dividend, 1);
    }
    write_limbs(work.dividend, dividend, work.digits);

    if (exponent == bound && !is_power_of_ten(dividend)) return quotient_kind::overflow;
    *dividend.exponent = static_cast<std::int32_t>(exponent);
    *dividend.negative = *dividend.negative != *divisor.negative;
    return quotient_kind::finite;
}

}  // namespace ostrel
