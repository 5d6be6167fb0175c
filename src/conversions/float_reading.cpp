#include "float_reading.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include <gmp.h>

namespace ostrel {

namespace {

constexpr int mantissa_bits = std::numeric_limits<double>::digits;  // 53

// 5^27 is the largest power of five in a 64-bit word.
constexpr int fives_per_word = 27;
constexpr mp_limb_t five_power(int n) { return n == 0 ? 1 : 5 * five_power(n - 1); }

// Words of m 5^1074 (2547 bits, 40 words) or of m 2^e below 2^1024, with
// room to spare; the decimal digits of 48 words (925) and one more.
constexpr std::size_t max_words = 48;
constexpr std::size_t max_digits = 928;
static_assert(GMP_NUMB_BITS == 64, "the words are GMP's 64-bit limbs");

}  // namespace

grid_reading read_float_fields(double number, const decimal_fields& fields) {
    int binary_exponent = 0;
    const double fraction = std::frexp(std::fabs(number), &binary_exponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, mantissa_bits));  // exact
    int exponent = binary_exponent - mantissa_bits;
    // m odd: a negative exponent then needs no more fives than it must.
    while (mantissa % 2 == 0) {
        mantissa /= 2;
        ++exponent;
    }

    mp_limb_t words[max_words] = {static_cast<mp_limb_t>(mantissa)};
    mp_size_t size = 1;
    long long decimal_exponent = 0;  // of the last digit
    if (exponent >= 0) {
        const int whole_words = exponent / GMP_NUMB_BITS;
        const unsigned shift = static_cast<unsigned>(exponent % GMP_NUMB_BITS);
        for (int k = 0; k < whole_words; ++k) words[k] = 0;
        words[whole_words] = static_cast<mp_limb_t>(mantissa);
        size = whole_words + 1;
        if (shift != 0) {
            words[size] = mpn_lshift(words + whole_words, words + whole_words, 1, shift);
            ++size;
        }
    } else {
        decimal_exponent = exponent;
        for (int fives = -exponent; fives > 0; fives -= fives_per_word) {
            const int n = fives < fives_per_word ? fives : fives_per_word;
            words[size] = mpn_mul_1(words, words, size, five_power(n));
            ++size;
        }
    }
    while (words[size - 1] == 0) --size;

    unsigned char digits[max_digits];
    std::size_t count = mpn_get_str(digits, 10, words, size);
    std::size_t lead = 0;
    while (digits[lead] == 0) ++lead;  // GMP may write leading zeros
    for (std::size_t k = lead; k < count; ++k) digits[k] = static_cast<unsigned char>('0' + digits[k]);
    count -= lead;

    significant_digits value;
    value.first[0] = value.first[1] = value.last[1] = reinterpret_cast<const char*>(digits + lead);
    value.last[0] = value.first[0] + count;
    value.lead_exponent = decimal_exponent + static_cast<long long>(count) - 1;
    value.negative = std::signbit(number);
    return read_onto_grid(value, fields);
}

}  // namespace ostrel
