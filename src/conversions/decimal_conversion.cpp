#include "decimal_conversion.hpp"

#include <algorithm>
#include <cstring>

namespace ostrel {

exact_decimal::exact_decimal() {
    mpz_init(scaled_);
    mpfr_init2(exact_, MPFR_PREC_MIN);
}

exact_decimal::~exact_decimal() {
    mpz_clear(scaled_);
    mpfr_clear(exact_);
}

void exact_decimal::set(mpz_srcptr integer, long long exponent) {
    exponent_ = exponent;
    if (exponent >= 0) {
        mpz_mul(scaled_, integer, fives_.get(static_cast<unsigned long>(exponent)));
        return;
    }
    const std::size_t bits = mpz_sizeinbase(integer, 2);
    mpfr_set_prec(exact_, static_cast<mpfr_prec_t>(bits < 2 ? 2 : bits));
    mpfr_set_z(exact_, integer, MPFR_RNDN);
}

int exact_decimal::round(mpfr_ptr x) {
    if (exponent_ >= 0) return mpfr_set_z_2exp(x, scaled_, static_cast<mpfr_exp_t>(exponent_), MPFR_RNDN);
    // n / 5^-e, rounded once, then the exact factor 2^e.
    const int ternary = mpfr_div_z(x, exact_, fives_.get(static_cast<unsigned long>(-exponent_)), MPFR_RNDN);
    mpfr_mul_2si(x, x, static_cast<long>(exponent_), MPFR_RNDN);
    return ternary;
}

power_reciprocals::power_reciprocals() {
    for (entry& slot : entries_) mpfr_init2(slot.value, MPFR_PREC_MIN);
    mpz_init(power_);
}

power_reciprocals::~power_reciprocals() {
    for (entry& slot : entries_) mpfr_clear(slot.value);
    mpz_clear(power_);
}

mpfr_srcptr power_reciprocals::get(unsigned long k, mpfr_prec_t bits) {
    for (entry& slot : entries_) {
        if (slot.bits != bits || slot.k != k) continue;
        if (!slot.ready) {
            mpz_ui_pow_ui(power_, 5, k);
            mpfr_set_prec(slot.value, bits);
            mpfr_set_ui(slot.value, 1, MPFR_RNDN);
            mpfr_div_z(slot.value, slot.value, power_, MPFR_RNDN);
            slot.ready = true;
        }
        return slot.value;
    }
    entry& slot = entries_[next_];
    next_ = (next_ + 1) % slots;
    slot.k = k;
    slot.bits = bits;
    slot.ready = false;
    return nullptr;
}

decimal_conversion::decimal_conversion() {
    mpfr_init2(product_, MPFR_PREC_MIN);
    mpz_init(mantissa_);
    mpz_init(divisor_);
    mpz_init(remainder_);
    mpz_init(margin_);
}

decimal_conversion::~decimal_conversion() {
    mpfr_clear(product_);
    mpz_clear(mantissa_);
    mpz_clear(divisor_);
    mpz_clear(remainder_);
    mpz_clear(margin_);
}

namespace {

// The reciprocal's and the product's bits beyond x's: each rounding errs by
// 2^-(bits + guard) of its value at most.
constexpr mpfr_prec_t reciprocal_guard_bits = 64;

}  // namespace

bool decimal_conversion::read_by_reciprocal(mpfr_ptr x, long long exponent, int& ternary) {
    const mpfr_prec_t bits = mpfr_get_prec(x) + reciprocal_guard_bits;
    mpfr_srcptr reciprocal = reciprocals_.get(static_cast<unsigned long>(-exponent), bits);
    if (reciprocal == nullptr) return false;
    mpfr_set_prec(product_, bits);
    mpfr_mul_z(product_, reciprocal, mantissa_, MPFR_RNDN);
    // Two roundings: within 2^(2 - bits) of the exact value relatively, so
    // within 2^(EXP - bits + 3). Rounding toward zero at one bit more fails
    // wherever that interval holds a number of x's precision or a midpoint:
    // where it succeeds, the nearest is certain and the exact value is not
    // on x's grid, which gives the ternary value's sign too.
    if (!mpfr_can_round(product_, bits - 3, MPFR_RNDN, MPFR_RNDZ, mpfr_get_prec(x) + 1)) return false;
    ternary = mpfr_set(x, product_, MPFR_RNDN);
    mpfr_mul_2si(x, x, static_cast<long>(exponent), MPFR_RNDN);  // exact
    return true;
}

void decimal_conversion::set_mantissa(const char* digits) {
    const bool negative = *digits == '-';
    if (negative) ++digits;
    const std::size_t length = std::strlen(digits);
    if (digit_values_.size() < length) digit_values_.resize(length);
    for (std::size_t k = 0; k < length; ++k) digit_values_[k] = static_cast<unsigned char>(digits[k] - '0');
    // A digit takes less than 3.322 bits.
    const std::size_t bits = length / 1000 * 3322 + (length % 1000) * 3322 / 1000 + 1;
    mp_limb_t* limbs = mpz_limbs_write(mantissa_, static_cast<mp_size_t>(bits / GMP_NUMB_BITS + 2));
    mp_size_t size = length == 0 ? 0 : static_cast<mp_size_t>(mpn_set_str(limbs, digit_values_.data(), length, 10));
    while (size > 0 && limbs[size - 1] == 0) --size;
    mpz_limbs_finish(mantissa_, negative ? -size : size);
}

int decimal_conversion::read(mpfr_ptr x, const char* digits, long long exponent) {
    set_mantissa(digits);
    int ternary = 0;
    if (exponent < 0 && read_by_reciprocal(x, exponent, ternary)) return ternary;
    reading_.set(mantissa_, exponent);
    return reading_.round(x);
}

fraction_part decimal_conversion::scale(long long fives, long long twos) {
    if (fives >= 0) {
        mpz_mul(mantissa_, mantissa_, round_power_.get(static_cast<unsigned long>(fives)));
        if (twos >= 0) {
            mpz_mul_2exp(mantissa_, mantissa_, static_cast<mp_bitcnt_t>(twos));
            mpz_set_ui(remainder_, 0);
            return fraction_part::below_half;
        }
        // A division by 2^k: the bits shifted out are the fraction.
        const auto k = static_cast<mp_bitcnt_t>(-twos);
        const int half_bit = mpz_tstbit(mantissa_, k - 1);
        const bool bits_below_half = half_bit != 0 && mpz_scan1(mantissa_, 0) < k - 1;
        mpz_tdiv_r_2exp(remainder_, mantissa_, k);
        mpz_mul_2exp(remainder_, remainder_, 1);
        mpz_tdiv_q_2exp(mantissa_, mantissa_, k);
        return fraction_from_lead(half_bit, 1, bits_below_half);
    }
    mpz_set(divisor_, round_power_.get(static_cast<unsigned long>(-fives)));
    if (twos >= 0) {
        mpz_mul_2exp(mantissa_, mantissa_, static_cast<mp_bitcnt_t>(twos));
    } else {
        mpz_mul_2exp(divisor_, divisor_, static_cast<mp_bitcnt_t>(-twos));
    }
    // Twice the remainder against the divisor.
    mpz_tdiv_qr(mantissa_, remainder_, mantissa_, divisor_);
    mpz_mul_2exp(remainder_, remainder_, 1);
    return fraction_against_half(mpz_cmp(remainder_, divisor_));
}

bool decimal_conversion::fraction_clear_of_half(long long fives, long long twos, long long error_exponent) {
    // With the fraction R / D (remainder_ holds 2R) and the error
    // 2^e 10^s in the scaled unit: |2R - D| > 2^(e + s + 1) 5^s D.
    if (fives >= 0) {
        const long long k = twos < 0 ? -twos : 0;  // D = 2^k
        mpz_set_ui(margin_, 0);
        mpz_setbit(margin_, static_cast<mp_bitcnt_t>(k));
        mpz_sub(margin_, remainder_, margin_);
        mpz_abs(margin_, margin_);
        const long long shift = error_exponent + fives + 1 + k;
        mpz_srcptr five_power = round_power_.get(static_cast<unsigned long>(fives));
        if (shift >= 0) {
            mpz_mul_2exp(divisor_, five_power, static_cast<mp_bitcnt_t>(shift));
            return mpz_cmp(margin_, divisor_) > 0;
        }
        mpz_mul_2exp(margin_, margin_, static_cast<mp_bitcnt_t>(-shift));
        return mpz_cmp(margin_, five_power) > 0;
    }
    // D = 5^-s 2^j: the bound is 2^(e + s + 1 + j).
    mpz_sub(margin_, remainder_, divisor_);
    mpz_abs(margin_, margin_);
    if (mpz_sgn(margin_) == 0) return false;
    const long long shift = error_exponent + fives + 1 + (twos < 0 ? -twos : 0);
    if (shift < 0) return true;
    const auto bits = static_cast<long long>(mpz_sizeinbase(margin_, 2));
    if (bits != shift + 1) return bits > shift + 1;
    return mpz_scan1(margin_, 0) < static_cast<mp_bitcnt_t>(shift);  // above 2^shift, not equal
}

namespace {

// The decimal digits of a non-negative integer; returns how many.
template <class Buffer>
std::size_t write_digits(mpz_srcptr number, Buffer& digits) {
    digits.resize(mpz_sizeinbase(number, 10) + 2);
    mpz_get_str(&digits[0], 10, number);
    return std::strlen(&digits[0]);
}

}  // namespace

grid_rounding decimal_conversion::round(mpfr_srcptr y, long long order, std::size_t count, bool exact,
                                        long long error_exponent, std::vector<char>& digits) {
    // |y| = m 2^f, so |y| 10^s = m 5^s 2^(f+s); to nearest, ties to even.
    const long long s = static_cast<long long>(count) - 1 - order;
    const long long f = mpfr_get_z_2exp(mantissa_, y);
    mpz_abs(mantissa_, mantissa_);
    const fraction_part rest = scale(s, f + s);
    if (!exact && !fraction_clear_of_half(s, f + s, error_exponent)) {
        return {write_digits(mantissa_, digits), 0, false};
    }
    const bool up = rounds_up(rest, mpz_odd_p(mantissa_));
    if (up) mpz_add_ui(mantissa_, mantissa_, 1);
    const std::size_t length = write_digits(mantissa_, digits);
    // Q + 1 has a digit more than Q where it is a power of ten.
    const bool carried = up && digits[0] == '1' &&
                         std::all_of(digits.begin() + 1, digits.begin() + static_cast<std::ptrdiff_t>(length),
                                     [](char c) { return c == '0'; });
    return {carried ? length - 1 : length, length, true};
}

fraction_part decimal_conversion::truncated_digits(const void* limbs, std::size_t count,
                                                   std::size_t limb_size, long long fives,
                                                   long long twos, std::string& digits) {
    mpz_import(mantissa_, count, -1, limb_size, 0, 0, limbs);
    const fraction_part rest = scale(fives, twos);
    digits.resize(write_digits(mantissa_, digits));
    return rest;
}

}  // namespace ostrel
