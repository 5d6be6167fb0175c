// A complex value's text reads, through GMP, into the binary part nearest to
// its value, as MPFR's reader rounds it; an exact tie into the part that the
// number library's own reader makes of it. (The library's reader is nearest
// too but for some values within a hair of a tie.)
#include <cstdint>
#include <random>
#include <string>

#include <gmp.h>
#include <mpfr.h>
#include <gtest/gtest.h>

#include "conversions/binary_reading.hpp"
#include "conversions/mpc_bridge.hpp"
#include "eval_complex/treecalc_complex.hpp"

namespace {

// The decimal digits of the integer m, an odd number of bit_count + 1 bits,
// times 2^shift: a value halfway between two neighbours of the part type.
std::string halfway_text(gmp_randstate_t state, unsigned long bits, long shift) {
    mpz_t m;
    mpz_init(m);
    mpz_urandomb(m, state, bits);
    mpz_setbit(m, bits);
    mpz_setbit(m, 0);
    long exponent = 0;
    if (shift >= 0) {
        mpz_mul_2exp(m, m, static_cast<mp_bitcnt_t>(shift));
    } else {  // m 2^-k = m 5^k 10^-k
        mpz_t five;
        mpz_init(five);
        mpz_ui_pow_ui(five, 5, static_cast<unsigned long>(-shift));
        mpz_mul(m, m, five);
        mpz_clear(five);
        exponent = shift;
    }
    std::string text(mpz_sizeinbase(m, 10) + 2, '\0');
    mpz_get_str(&text[0], 10, m);
    text.resize(text.find('\0'));
    mpz_clear(m);
    return text + "e" + std::to_string(exponent);
}

// The part nearest to the value of `text`, by MPFR's reader.
template <class Part>
Part nearest_part(const std::string& text) {
    using bridge = ostrel::part_bridge<typename Part::backend_type>;
    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    mpfr_t value;
    mpfr_init2(value, bridge::bits);
    mpfr_set_str(value, text.c_str(), 10, MPFR_RNDN);
    mpz_t scratch;
    mpz_init(scratch);
    Part part;
    bridge::from_mpfr(part.backend(), value, scratch);
    mpz_clear(scratch);
    mpfr_clear(value);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return part;
}

// Both random sources of a test from one seed.
struct random_sources {
    explicit random_sources(std::uint64_t seed) : random(seed) {
        gmp_randinit_default(state);
        gmp_randseed_ui(state, static_cast<unsigned long>(seed));
    }
    ~random_sources() { gmp_randclear(state); }
    random_sources(const random_sources&) = delete;
    random_sources& operator=(const random_sources&) = delete;

    std::mt19937_64 random;
    gmp_randstate_t state;
};

template <unsigned P>
void reads_to_nearest(std::uint64_t seed, int count) {
    using tree = ostrel::treecalc_complex<ostrel::mp_complex_<P>>;
    using part = ostrel::mp_complex_part_<P>;
    random_sources sources(seed);
    std::mt19937_64& random = sources.random;
    for (int k = 0; k < count; ++k) {
        if (k % 2 == 0) {
            const long shift = static_cast<long>(random() % 400) - 200;
            const std::string text = halfway_text(sources.state, part::backend_type::bit_count, shift);
            const part library(ostrel::binary_reading_text(text.c_str(), text.size()).c_str());
            ASSERT_EQ(tree::number_from_text(text).real(), library) << text;
            continue;
        }
        std::string text;
        const auto digit_count = 1 + random() % (3 * P);
        if (random() % 3 == 0) text += '-';
        for (std::uint64_t d = 0; d < digit_count; ++d) text += static_cast<char>('0' + random() % 10);
        if (random() % 2 == 0) text.insert(text.size() / 2, ".");
        text += "e" + std::to_string(static_cast<long>(random() % 4000) - 2000);
        ASSERT_EQ(tree::number_from_text(text).real(), nearest_part<part>(text)) << text;
    }
}

// Texts of one power of ten, read again and again, as the parts of a value
// are from call to call (the later readings multiply by a kept reciprocal):
// ties, values a unit of their last digit off a tie, and random digits.
template <unsigned P>
void repeated_powers_read_to_nearest(std::uint64_t seed, long shift) {
    using tree = ostrel::treecalc_complex<ostrel::mp_complex_<P>>;
    using part = ostrel::mp_complex_part_<P>;
    random_sources sources(seed);
    for (int k = 0; k < 60; ++k) {
        std::string text = halfway_text(sources.state, part::backend_type::bit_count, shift);
        const std::size_t last = text.find('e') - 1;  // a 5: m 5^k with m odd
        if (k % 3 == 1) text[last] = '4';
        if (k % 3 == 2) text[last] = '6';
        std::string digits;
        for (std::size_t d = 0; d < last + 1; ++d) digits += static_cast<char>('0' + sources.random() % 10);
        const std::string random_text = digits + text.substr(last + 1);
        for (int reading = 0; reading < 3; ++reading) {
            if (k % 3 == 0) {
                const part library(ostrel::binary_reading_text(text.c_str(), text.size()).c_str());
                ASSERT_EQ(tree::number_from_text(text).real(), library) << text;
            } else {
                ASSERT_EQ(tree::number_from_text(text).real(), nearest_part<part>(text)) << text;
            }
            ASSERT_EQ(tree::number_from_text(random_text).real(), nearest_part<part>(random_text)) << random_text;
        }
    }
}

TEST(PartReading, RepeatedPowersAreTheNearest) {
    repeated_powers_read_to_nearest<48>(7, -1);
    repeated_powers_read_to_nearest<64>(8, -57);
    repeated_powers_read_to_nearest<1024>(9, -200);
    repeated_powers_read_to_nearest<1024>(10, -3);
}

TEST(PartReading, IsTheNearestAt48Digits) { reads_to_nearest<48>(48, 4000); }
TEST(PartReading, IsTheNearestAt64Digits) { reads_to_nearest<64>(64, 4000); }
TEST(PartReading, IsTheNearestAt1024Digits) { reads_to_nearest<1024>(1024, 200); }

}  // namespace
