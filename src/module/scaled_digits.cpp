/*
 * Computes the exact integer part of a binary mantissa scaled by powers of two and five, as
 * decimal digits, and reports how the dropped fraction compares with one half. Three GMP integers
 * are kept in one static instance and reused, so calls must not overlap.
 */
#include "scaled_digits.hpp"

#include <cstring>

#include <gmp.h>

namespace ostrel {

namespace {

// Integers kept from call to call: calls come one at a time.
struct integers {
    integers() {
        mpz_init(numerator);
        mpz_init(denominator);
        mpz_init(remainder);
    }
    ~integers() {
        mpz_clear(numerator);
        mpz_clear(denominator);
        mpz_clear(remainder);
    }
    integers(const integers&) = delete;
    integers& operator=(const integers&) = delete;

    mpz_t numerator, denominator, remainder;
};

// Built on first use and cleared at exit; each call overwrites all three integers before reading
// them.
integers& shared_integers() {
    static integers instance;
    return instance;
}

}  // namespace

fraction_part scaled_digits(const void* limbs, std::size_t count, std::size_t limb_size,
                            long long shift, long long power_of_five, std::string& digits) {
    integers& z = shared_integers();
    // Order -1 takes the least significant limb first, endian 0 the machine's own byte order, and
    // 0 nail bits uses every bit of each limb.
    mpz_import(z.numerator, count, -1, limb_size, 0, 0, limbs);
    mpz_set_ui(z.denominator, 1);
    // A positive power of five multiplies the numerator, a negative one becomes the denominator,
    // so nothing is rounded before the single division.
    if (power_of_five >= 0) {
        mpz_ui_pow_ui(z.remainder, 5, static_cast<unsigned long>(power_of_five));
        mpz_mul(z.numerator, z.numerator, z.remainder);
    } else {
        mpz_ui_pow_ui(z.denominator, 5, static_cast<unsigned long>(-power_of_five));
    }
    // The shift works the other way round: shift 3 divides by 8, shift -3 multiplies by 8.
    if (shift >= 0) {
        mpz_mul_2exp(z.denominator, z.denominator, static_cast<mp_bitcnt_t>(shift));
    } else {
        mpz_mul_2exp(z.numerator, z.numerator, static_cast<mp_bitcnt_t>(-shift));
    }
    mpz_tdiv_qr(z.numerator, z.remainder, z.numerator, z.denominator);

    // The base-10 size may be one too large; the two extra bytes hold a sign and the terminator,
    // and strlen then trims the string to the digits actually written.
    digits.resize(mpz_sizeinbase(z.numerator, 10) + 2);
    mpz_get_str(&digits[0], 10, z.numerator);
    digits.resize(std::strlen(digits.c_str()));

    // Doubling the remainder compares the fraction with one half without dividing: m = 7, shift 1
    // gives quotient 3, remainder 1, and 2 against 2 is half.
    mpz_mul_2exp(z.remainder, z.remainder, 1);
    const int against_half = mpz_cmp(z.remainder, z.denominator);
    if (against_half < 0) return fraction_part::below_half;
    return against_half == 0 ? fraction_part::half : fraction_part::above_half;
}

}  // namespace ostrel
