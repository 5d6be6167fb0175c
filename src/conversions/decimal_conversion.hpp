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

#include "mp_variables.hpp"
#include "nearest_even.hpp"

namespace ostrel {

// A decimal n * 10^e held exactly, to be rounded at one precision after
// another with nothing redone that the precision does not change: n * 5^e as
// an integer for e >= 0; n exactly in binary and 5^-e for e < 0.
class exact_decimal {
public:
    exact_decimal();
    ~exact_decimal();
    exact_decimal(const exact_decimal&) = delete;
    exact_decimal& operator=(const exact_decimal&) = delete;

    // Holds integer * 10^exponent.
    void set(mpz_srcptr integer, long long exponent);

    // Sets x to the number rounded to nearest at x's precision; returns the
    // ternary value, zero when x is exact.
    int round(mpfr_ptr x);

private:
    mpz_t scaled_;  // n * 5^e, for e >= 0
    mpfr_t exact_;  // n, at as many bits as it has, for e < 0
    cached_power fives_{5};
    long long exponent_ = 0;
};

// 5^-k rounded to nearest at a working precision, kept for the powers that
// readings ask for again (the parts of a complex value, 1.2345... and
// 0.7654..., ask for two): a product by the reciprocal costs about half the
// quotient by 5^k. A power is only computed when it is asked for a second
// time, so that a text read once costs no more than its quotient.
class power_reciprocals {
public:
    power_reciprocals();
    ~power_reciprocals();
    power_reciprocals(const power_reciprocals&) = delete;
    power_reciprocals& operator=(const power_reciprocals&) = delete;

    // 5^-k at `bits` bits, or nullptr where this is its first request since
    // it was last kept.
    mpfr_srcptr get(unsigned long k, mpfr_prec_t bits);

private:
    static constexpr int slots = 4;
    struct entry {
        mpfr_t value;
        unsigned long k = 0;
        mpfr_prec_t bits = 0;  // 0: an empty slot
        bool ready = false;
    };
    entry entries_[slots];
    int next_ = 0;
    mpz_t power_;
};

// A rounding onto the decimal grid (decimal_conversion::round): how many
// digits the integer part has, and, where the rounding is certain, how many
// the rounded integer has (one more where it carried to a power of ten). The
// digits written are the rounded integer's, or the integer part's where the
// rounding is not certain.
struct grid_rounding {
    std::size_t floor_length;
    std::size_t length;
    bool certain;
};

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

    // Rounds |y| * 10^(count - 1 - order) to an integer, to nearest with
    // ties to even, and writes its digits into `digits` where the rounding is
    // certain: where y is `exact`, or where every value within
    // 2^error_exponent of y rounds to the same integer. y is finite and not
    // zero.
    grid_rounding round(mpfr_srcptr y, long long order, std::size_t count, bool exact, long long error_exponent,
                        std::vector<char>& digits);

    // Writes into `digits` the integer part of m * 5^fives * 2^twos, where m
    // is the unsigned integer of `count` limbs of `limb_size` bytes, least
    // significant first ("0" when it is zero), and returns how the rest of it
    // compares with one half.
    fraction_part truncated_digits(const void* limbs, std::size_t count, std::size_t limb_size,
                                   long long fives, long long twos, std::string& digits);

    // After truncated_digits: whether the rest was zero.
    bool dropped_nothing() const { return mpz_sgn(remainder_) == 0; }

private:
    // The mantissa from a run of digits with a sign before them, through
    // mpn_set_str: mpz_set_str checks every character again.
    void set_mantissa(const char* digits);

    // x = the mantissa times 10^exponent (exponent < 0) from the product by
    // a kept reciprocal, where that rounds surely; false otherwise.
    bool read_by_reciprocal(mpfr_ptr x, long long exponent, int& ternary);

    // Replaces the mantissa by the integer part of mantissa * 5^fives * 2^twos.
    fraction_part scale(long long fives, long long twos);

    // After scale: whether the fraction that it dropped lies farther from one
    // half than 2^error_exponent * 10^fives (in the scaled unit).
    bool fraction_clear_of_half(long long fives, long long twos, long long error_exponent);

    mpz_t mantissa_;
    mpz_t divisor_;
    mpz_t remainder_;  // after scale: the fraction times the divisor (1, 2^k or divisor_)
    mpz_t margin_;
    exact_decimal reading_;
    power_reciprocals reciprocals_;
    mpfr_t product_;
    std::vector<unsigned char> digit_values_;
    cached_power round_power_{5};
};

}  // namespace ostrel
