#include "short_division.hpp"

#include <algorithm>

#include "../conversions/decimal_limbs.hpp"
#include "../conversions/nearest_even.hpp"
#include "../conversions/used_limbs.hpp"

namespace ostrel {

namespace {

using word = std::uint64_t;
__extension__ typedef unsigned __int128 double_word;

// 10^64 < 2^213: a short divisor fits in four words.
constexpr int max_words = 4;
// Two limbs a step: a quotient digit below 10^16 fits in a word.
constexpr word pair_base = word{limb_base} * limb_base;

word high(double_word x) { return static_cast<word>(x >> 64); }
word low(double_word x) { return static_cast<word>(x); }
double_word joined(word high_word, word low_word) { return (double_word{high_word} << 64) | low_word; }

// A word d with its top bit set and its inverse floor((2^128 - 1) / d) - 2^64,
// which turns each division of two words by d into products (Moeller and
// Granlund, "Improved division by invariant integers", 2011, algorithm 4).
struct inverted_word {
    word d;
    word inverse;
};

inverted_word inverted(word d) { return {d, static_cast<word>(joined(~d, ~word{0}) / d)}; }

// floor((u1 2^64 + u0) / d) and the remainder, for u1 < d.
word divide_words(word u1, word u0, const inverted_word& d, word& remainder) {
    const double_word estimate = double_word{d.inverse} * u1 + joined(u1 + 1, u0);
    word q = high(estimate);
    word r = u0 - q * d.d;
    if (r > low(estimate)) {
        --q;
        r += d.d;
    }
    if (r >= d.d) {
        ++q;
        r -= d.d;
    }
    remainder = r;
    return q;
}

// The divisor B as `words` binary words times 2^shift, the top word's top
// bit set, the least significant first.
struct short_divisor {
    word d[max_words] = {};
    int words = 0;
    int shift = 0;
    inverted_word top{};
};

short_divisor short_divisor_of(const std::uint32_t* limbs, int used) {
    word value[max_words + 1] = {};  // B by Horner's rule in base 10^8
    for (int i = 0; i < used; ++i) {
        word carry = limbs[i];
        for (word& w : value) {
            const double_word t = double_word{w} * limb_base + carry;
            w = low(t);
            carry = high(t);
        }
    }
    short_divisor b;
    b.words = max_words;
    while (value[b.words - 1] == 0) --b.words;
    b.shift = __builtin_clzll(value[b.words - 1]);
    for (int j = b.words - 1; j >= 0; --j) {
        const word below = j > 0 && b.shift > 0 ? value[j - 1] >> (64 - b.shift) : 0;
        b.d[j] = (value[j] << b.shift) | below;
    }
    b.top = inverted(b.d[b.words - 1]);
    return b;
}

// One step of the long division: with the remainder R < B held as r = R 2^shift,
// the quotient digit floor((R m + s) / B) < m, the remainder left in r.
template <int Words>
word divide_step(word (&r)[Words], const short_divisor& b, word m, word s) {
    const double_word incoming = double_word{s} << b.shift;
    if constexpr (Words == 1) {
        const double_word n = double_word{r[0]} * m + incoming;
        return divide_words(high(n), low(n), b.top, r[0]);
    } else {
        // n = r m + s 2^shift, below B m 2^shift: Words + 1 words.
        word n[Words + 1];
        word carry = 0;
        for (int j = 0; j < Words; ++j) {
            const double_word t = double_word{r[j]} * m + carry;
            n[j] = low(t);
            carry = high(t);
        }
        n[Words] = carry;
        double_word t = double_word{n[0]} + low(incoming);
        n[0] = low(t);
        t = double_word{n[1]} + high(incoming) + high(t);
        n[1] = low(t);
        for (int j = 2; j <= Words; ++j) {
            t = double_word{n[j]} + high(t);
            n[j] = low(t);
        }
        // From the top two words by the top word of the normalised divisor:
        // at most two above the digit (Knuth, TAOCP 4.3.1, theorem B), and
        // n's top word is below that of the divisor, since m < 2^63.
        word unused = 0;
        word q = divide_words(n[Words], n[Words - 1], b.top, unused);
        word borrow = 0;
        carry = 0;
        for (int j = 0; j < Words; ++j) {
            const double_word product = double_word{q} * b.d[j] + carry;
            carry = high(product);
            const double_word difference = double_word{n[j]} - low(product) - borrow;
            n[j] = low(difference);
            borrow = high(difference) != 0 ? 1 : 0;
        }
        // n - q B lies in [-2 B, B): its top word is zero exactly where it
        // is not negative.
        word top = n[Words] - carry - borrow;
        while (top != 0) {  // q was too large: add the divisor back
            --q;
            word add_carry = 0;
            for (int j = 0; j < Words; ++j) {
                const double_word sum = double_word{n[j]} + b.d[j] + add_carry;
                n[j] = low(sum);
                add_carry = high(sum);
            }
            top += add_carry;
        }
        std::copy(n, n + Words, r);
        return q;
    }
}

// Whether 2 R is above, at or below B (+1, 0, -1), both held times 2^shift.
template <int Words>
int twice_against(const word (&r)[Words], const short_divisor& b) {
    if ((r[Words - 1] >> 63) != 0) return 1;
    for (int j = Words - 1; j >= 0; --j) {
        const word twice = (r[j] << 1) | (j > 0 ? r[j - 1] >> 63 : 0);
        if (twice != b.d[j]) return twice > b.d[j] ? 1 : -1;
    }
    return 0;
}

template <int Words>
bool is_zero(const word (&r)[Words]) {
    return std::all_of(r, r + Words, [](word w) { return w == 0; });
}

template <int Words>
void divide_limbs(const decimal_fields& x, const short_divisor& b, int used, bool below) {
    std::uint32_t* const limbs = x.limbs;
    const int count = x.count;
    // The dividend's limbs and then zeros; quotient limb j is written once
    // limb j + first has been read, so the quotient takes the dividend's place.
    auto stream = [limbs, count](int i) -> word { return i < count ? limbs[i] : 0; };
    // Past the dividend's last limb that is not zero, a remainder of zero
    // leaves only zeros: a short quotient (3/40) stops there.
    const int read_end = used_limb_count(limbs, count);
    word r[Words] = {};
    const int first = used - 1 + (below ? 1 : 0);
    for (int i = 0; i < first; ++i) divide_step(r, b, limb_base, stream(i));  // digits 0: these are below B

    int i = first;
    int j = 0;
    if (count % 2 != 0) {
        limbs[j++] = static_cast<std::uint32_t>(divide_step(r, b, limb_base, stream(i++)));
    }
    for (; j < count; j += 2, i += 2) {
        if (i >= read_end && is_zero(r)) {
            std::fill(limbs + j, limbs + count, 0u);
            return;
        }
        const word q = divide_step(r, b, pair_base, stream(i) * limb_base + stream(i + 1));
        limbs[j] = static_cast<std::uint32_t>(q / limb_base);
        limbs[j + 1] = static_cast<std::uint32_t>(q % limb_base);
    }

    // To nearest, ties to even; the quotient never carries into a limb more
    // (see divide_decimal).
    if (rounds_up(fraction_against_half(twice_against(r, b)), (limbs[count - 1] & 1U) != 0)) {
        add_unit(limbs, count);
    }
}

}  // namespace

void divide_by_short(const decimal_fields& dividend, const std::uint32_t* divisor, int used, bool below) {
    const short_divisor b = short_divisor_of(divisor, used);
    switch (b.words) {
        case 1: return divide_limbs<1>(dividend, b, used, below);
        case 2: return divide_limbs<2>(dividend, b, used, below);
        case 3: return divide_limbs<3>(dividend, b, used, below);
        default: return divide_limbs<4>(dividend, b, used, below);
    }
}

}  // namespace ostrel
