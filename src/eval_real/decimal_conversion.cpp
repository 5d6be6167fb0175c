/*
 * Converts between decimal numbers and MPFR's binary ones. read turns a digit string times
 * 10^exponent into x with a single rounding, and round turns y into its leading `count` decimal
 * digits, rounded to nearest with ties to even. Both split a power of ten into a power of five,
 * held as a GMP integer, and a power of two, applied as a shift or as the binary exponent. One
 * shared instance owns the integer and float temporaries and one cached power of five for each
 * direction.
 */
#include "decimal_conversion.hpp"

#include <cstring>

namespace ostrel {

decimal_conversion::decimal_conversion() {
    mpz_init(mantissa_);
    mpz_init(divisor_);
    mpz_init(remainder_);
    mpfr_init2(exact_, MPFR_PREC_MIN);
}

decimal_conversion::~decimal_conversion() {
    mpz_clear(mantissa_);
    mpz_clear(divisor_);
    mpz_clear(remainder_);
    mpfr_clear(exact_);
}

// A function-local static, so every caller shares one set of temporaries.
decimal_conversion& shared_decimal_conversion() {
    static decimal_conversion instance;
    return instance;
}

const mpz_t& decimal_conversion::power_of_five::get(unsigned long wanted) {
    // Only the last exponent is kept: repeated calls with the same e reuse 5^e, and any other e
    // recomputes it.
    if (wanted != exponent) {
        mpz_ui_pow_ui(value, 5, wanted);
        exponent = wanted;
    }
    return value;
}

int decimal_conversion::read(mpfr_ptr x, const char* digits, long long exponent) {
    mpz_set_str(mantissa_, digits, 10);
    if (exponent >= 0) {
        // n 10^e = (n 5^e) 2^e. For "12" with e = 2: 12 × 25 = 300, and 300 × 2^2 = 1200.
        mpz_mul(mantissa_, mantissa_, read_power_.get(static_cast<unsigned long>(exponent)));
        return mpfr_set_z_2exp(x, mantissa_, static_cast<mpfr_exp_t>(exponent), MPFR_RNDN);
    }
    // n / 5^-e, rounded once, then the exact factor 2^e.
    const std::size_t bits = mpz_sizeinbase(mantissa_, 2);
    // exact_ takes the mantissa's full bit length, so the division is the only step that rounds n.
    mpfr_set_prec(exact_, static_cast<mpfr_prec_t>(bits < 2 ? 2 : bits));
    mpfr_set_z(exact_, mantissa_, MPFR_RNDN);
    const int ternary = mpfr_div_z(x, exact_, read_power_.get(static_cast<unsigned long>(-exponent)), MPFR_RNDN);
    mpfr_mul_2si(x, x, static_cast<long>(exponent), MPFR_RNDN);
    return ternary;
}

std::size_t decimal_conversion::round(mpfr_srcptr y, long long order, std::size_t count,
                                    std::vector<char>& digits) {
    // |y| = m 2^f, so |y| 10^s = m 5^s 2^(f+s).
    const long long s = static_cast<long long>(count) - 1 - order;
    const long long f = mpfr_get_z_2exp(mantissa_, y);
    mpz_abs(mantissa_, mantissa_);
    const long long twos = f + s;
    if (s >= 0) {
        mpz_mul(mantissa_, mantissa_, round_power_.get(static_cast<unsigned long>(s)));
        if (twos >= 0) {
            mpz_mul_2exp(mantissa_, mantissa_, static_cast<mp_bitcnt_t>(twos));
        } else {
            // A division by 2^k: the bits shifted out decide the rounding.
            const auto k = static_cast<mp_bitcnt_t>(-twos);
            // Rounds up when bit k-1 is set and either a lower bit is also set or the truncated
            // quotient is odd. For 0b1011 with k = 2, bit 1 and bit 0 are set, so 0b10 becomes
            // 0b11.
            const bool half_bit = mpz_tstbit(mantissa_, k - 1) != 0;
            const bool below_half = half_bit && mpz_scan1(mantissa_, 0) < k - 1;
            mpz_tdiv_q_2exp(mantissa_, mantissa_, k);
            if (half_bit && (below_half || mpz_odd_p(mantissa_))) mpz_add_ui(mantissa_, mantissa_, 1);
        }
    } else {
        mpz_set(divisor_, round_power_.get(static_cast<unsigned long>(-s)));
        if (twos >= 0) {
            mpz_mul_2exp(mantissa_, mantissa_, static_cast<mp_bitcnt_t>(twos));
        } else {
            // A negative power of two moves into the divisor, so both stay integers.
            mpz_mul_2exp(divisor_, divisor_, static_cast<mp_bitcnt_t>(-twos));
        }
        // To nearest, ties to even: twice the remainder against the divisor.
        mpz_tdiv_qr(mantissa_, remainder_, mantissa_, divisor_);
        mpz_mul_2exp(remainder_, remainder_, 1);
        const int against_half = mpz_cmp(remainder_, divisor_);
        if (against_half > 0 || (against_half == 0 && mpz_odd_p(mantissa_))) {
            mpz_add_ui(mantissa_, mantissa_, 1);
        }
    }

    // The sign was dropped by mpz_abs. A carry can give count + 1 digits (9.99 to two digits gives
    // 100), so the caller gets strlen rather than count.
    digits.resize(mpz_sizeinbase(mantissa_, 10) + 2);
    mpz_get_str(digits.data(), 10, mantissa_);
    return std::strlen(digits.data());
}

}  // namespace ostrel
