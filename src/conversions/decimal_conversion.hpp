// Decimal numbers into binary and back by integer arithmetic: a decimal
// n * 10^e is n * 5^e * 2^e, so both directions need one product or quotient
// by a power of five and GMP's radix conversion of an integer. MPFR's own
// conversions (mpfr_strtofr, mpfr_get_str) compute the power of ten in
// floating point with error bounds instead: several times slower at a few
// thousand digits, and slower still in MPFR's widest exponent range.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <gmp.h>
#include <mpfr.h>

namespace ostrel {

// How the fraction that an integer quotient drops compares with one half.
enum class fraction_part { below_half, half, above_half };

class decimal_conversion {
public:
    decimal_conversion();
    ~decimal_conversion();
    decimal_conversion(const decimal_conversion&) = delete;
    decimal_conversion& operator=(const decimal_conversion&) = delete;

    // Sets x to the integer of the decimal `digits` (a NUL-terminated run of
    // digits, a sign before them) times 10^exponent, rounded to nearest at x's
    // precision; returns the ternary value, zero when x is exact.
    int read(mpfr_ptr x, const char* digits, long long exponent);

    // Writes the digits of round(|y| * 10^(count - 1 - order)) into `digits`
    // and returns how many there are: `count` when `order` is the decimal order
    // of magnitude of y, one more or one fewer when it is one off, and
    // count + 1 with the digits of 10^count when |y| rounds up to the next power.
    // y is finite and not zero.
    std::size_t round(mpfr_srcptr y, long long order, std::size_t count, std::vector<char>& digits);

    // Writes into `digits` the integer part of m * 5^fives * 2^twos, where m
    // is the unsigned integer of `count` limbs of `limb_size` bytes, least
    // significant first ("0" when it is zero), and returns how the rest of it
    // compares with one half.
    fraction_part truncated_digits(const void* limbs, std::size_t count, std::size_t limb_size,
                                   long long fives, long long twos, std::string& digits);

private:
    // Replaces the mantissa by the integer part of mantissa * 5^fives * 2^twos.
    fraction_part scale(long long fives, long long twos);

    // 5^exponent, kept for the next call that asks for the same power.
    struct power_of_five {
        power_of_five() { mpz_init_set_ui(value, 1); }
        ~power_of_five() { mpz_clear(value); }
        power_of_five(const power_of_five&) = delete;
        power_of_five& operator=(const power_of_five&) = delete;
        const mpz_t& get(unsigned long wanted);

        mpz_t value;
        unsigned long exponent = 0;
    };

    mpz_t mantissa_;
    mpz_t divisor_;
    mpz_t remainder_;
    mpfr_t exact_;  // the integer of a decimal, at as many bits as it has
    power_of_five read_power_;
    power_of_five round_power_;
};

// One converter for the callers that keep none of their own.
decimal_conversion& shared_decimal_conversion();

}  // namespace ostrel
