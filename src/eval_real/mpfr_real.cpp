#include "mpfr_real.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <mpfr.h>

#include "../conversions/arb_ball.hpp"
#include "../conversions/decimal_limbs.hpp"
#include "../conversions/function_rows.hpp"
#include "../conversions/mp_scratch.hpp"
#include "../conversions/mpfr_session.hpp"
#include "../conversions/nearest_even.hpp"
#include "exact_power.hpp"

namespace ostrel {

namespace {

// Bits beyond the decimal type's digits in the first round: the interval
// that holds the result then rounds one way but where it lies within about
// 2^-24 units of a midpoint of the grid, and only those take another round.
constexpr mpfr_prec_t guard_bits = 24;

// Bits beyond the digits of the result that an inexact argument gets from the
// start, so that the common arguments need no second reading.
constexpr mpfr_prec_t argument_slack_bits = 16;

// The bits of the variable in which the amplification bounds work: they
// need the exponent of a distance alone.
constexpr mpfr_prec_t distance_bits = 64;

// Readings of the argument at more bits within one round.
constexpr int max_refinements = 8;

constexpr double log2_of_10 = 3.32192809488736235;

using workspace = mp_scratch::real_state;


// The decimal range ends near 2^(2^28) either way: binary exponents beyond
// this one lie outside it.
constexpr mpfr_exp_t beyond_decimal_range = mpfr_exp_t{1} << 28;

mpfr_prec_t target_bits(const decimal_fields& x) {
    return static_cast<mpfr_prec_t>(std::ceil(8.0 * x.count * log2_of_10)) + guard_bits;
}

// A precision so far beyond the digits that no result of these functions
// lies that close to a midpoint unless it is one, which only a power can be
// (exact_power.hpp): there the value itself is rounded.
mpfr_prec_t last_bits(mpfr_prec_t target) { return 16 * target + 4096; }

// The next round's precision.
mpfr_prec_t raised(mpfr_prec_t bits) { return bits + std::max<mpfr_prec_t>(bits / 2, 64); }

// Powers of ten so far beyond the digit count that their powers of five
// would be larger than the number itself are left to MPFR's own conversions.
bool is_extreme_exponent(long long exponent, std::size_t digit_count) {
    const long long bound = 4 * static_cast<long long>(digit_count) + 1024;
    return exponent > bound || exponent < -bound;
}

std::size_t digit_count(std::uint32_t limb) {
    std::size_t count = 1;
    for (; limb >= 10; limb /= 10) ++count;
    return count;
}

// The integer of the digits of |x| (trailing zero limbs left out) into
// `integer`, and the power of ten that it stands at.
decimal_value integer_of(const decimal_fields& x, mpz_ptr integer, workspace& work) {
    int last = x.count - 1;
    while (last > 0 && x.limbs[last] == 0) --last;
    integer_of_limbs(integer, x.limbs, last + 1, work.limb_digits);
    return {integer, static_cast<long long>(*x.exponent) - 8LL * last};
}

// A decimal operand as the integer of its digits and a power of ten, taken
// from its limbs once and rounded at each precision that a round asks for
// (exact_decimal); with a power of ten far beyond its digit count, spelled
// once for MPFR's own reader.
struct decimal_operand {
    exact_decimal& exact;
    std::string& spelled;
    bool extreme = false;
};

// Holds x in `operand`, or |x| where `with_sign` is false.
void hold_decimal(decimal_operand& operand, const decimal_fields& x, bool with_sign, workspace& work) {
    mpz_ptr integer = work.integer[0];
    const decimal_value value = integer_of(x, integer, work);
    const bool negative = with_sign && *x.negative;
    if (negative) mpz_neg(integer, integer);
    const std::size_t digits = (negative ? 1 : 0) + mpz_sizeinbase(integer, 10);
    operand.extreme = is_extreme_exponent(value.exponent, digits);
    if (!operand.extreme) {
        operand.exact.set(integer, value.exponent);
        return;
    }
    std::string& spelled = operand.spelled;
    spelled.resize(mpz_sizeinbase(integer, 10) + 2);
    mpz_get_str(&spelled[0], 10, integer);
    spelled.resize(std::strlen(spelled.c_str()));
    spelled += 'e';
    spelled += std::to_string(value.exponent);
}

// Reads the operand into `v` at its precision; returns MPFR's ternary value,
// zero when the reading is exact.
int read_decimal(mpfr_ptr v, decimal_operand& operand) {
    if (!operand.extreme) return operand.exact.round(v);
    char* end = nullptr;
    return mpfr_strtofr(v, operand.spelled.c_str(), &end, 10, MPFR_RNDN);
}

long long floor_div(long long n, long long d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
long long floor_div8(long long n) { return floor_div(n, 8); }

bool is_power_of_ten(const char* digits, std::size_t count) {
    return digits[0] == '1' && std::all_of(digits + 1, digits + count, [](char c) { return c == '0'; });
}

// Where a binary result lies: exactly, or within 2^exponent of it.
struct result_error {
    bool exact;
    long long exponent;
};

// The decimal order of |y| or one more: 2^(e-1) <= |y| < 2^e, and
// floor((e - 1) log10 2) by integers (log10 2 to 2^-32). The digits then tell.
long long order_estimate(mpfr_srcptr y) {
    constexpr long long log10_of_2_scaled = 1292913986;
    return floor_div((static_cast<long long>(mpfr_get_exp(y)) - 1) * log10_of_2_scaled, 1LL << 32);
}

// Whether 2^error_exponent < 10^unit_order / 2, from a lower bound on
// unit_order log2 10.
bool below_half_unit(long long error_exponent, long long unit_order) {
    const long long bits = floor_div(unit_order * (unit_order >= 0 ? 3321928 : 3321929), 1000000);
    return error_exponent + 2 <= bits;
}

// decimal_conversion::round by MPFR's conversions, for orders far from the
// digit count: the integer part's digits by truncation, and the rounding
// certain where both ends of the error interval round alike.
grid_rounding extreme_rounding(mpfr_srcptr y, long long order, std::size_t count, const result_error& error,
                               workspace& work) {
    const mpfr_prec_t bits =
        error.exact ? mpfr_get_prec(y)
                    : std::max<mpfr_prec_t>(mpfr_get_prec(y), mpfr_get_exp(y) - static_cast<mpfr_prec_t>(error.exponent) + 1) + 2;
    mpfr_ptr high = work.variables.high.at(bits);
    mpfr_abs(high, y, MPFR_RNDN);
    work.digits.resize(count + 2);
    mpfr_exp_t decimal_exponent = 0;
    mpfr_get_str(work.digits.data(), &decimal_exponent, 10, count, high, MPFR_RNDZ);
    const long long floor_length = static_cast<long long>(decimal_exponent) - 1 - order + static_cast<long long>(count);
    if (floor_length != static_cast<long long>(count)) return {static_cast<std::size_t>(floor_length), 0, false};

    mpfr_exp_t high_exponent = 0;
    work.high_digits.resize(count + 2);
    if (error.exact) {
        mpfr_get_str(work.high_digits.data(), &high_exponent, 10, count, high, MPFR_RNDN);
    } else {
        mpfr_ptr low = work.variables.low.at(bits);
        mpfr_ptr unit = work.variables.distance.at(2);
        mpfr_set_ui_2exp(unit, 1, static_cast<mpfr_exp_t>(error.exponent), MPFR_RNDN);
        mpfr_sub(low, high, unit, MPFR_RNDN);  // both exact at `bits`
        mpfr_add(high, high, unit, MPFR_RNDN);
        if (mpfr_sgn(low) <= 0) return {count, 0, false};
        mpfr_exp_t low_exponent = 0;
        work.low_digits.resize(count + 2);
        mpfr_get_str(work.low_digits.data(), &low_exponent, 10, count, low, MPFR_RNDN);
        mpfr_get_str(work.high_digits.data(), &high_exponent, 10, count, high, MPFR_RNDN);
        if (low_exponent != high_exponent || !std::equal(work.low_digits.begin(), work.low_digits.begin() + static_cast<std::ptrdiff_t>(count), work.high_digits.begin())) {
            return {count, 0, false};
        }
    }
    std::copy(work.high_digits.begin(), work.high_digits.begin() + static_cast<std::ptrdiff_t>(count), work.digits.begin());
    if (static_cast<long long>(high_exponent) - 1 == order) return {count, count, true};
    work.digits[count] = '0';  // rounded up to 10^(order + 1)
    return {count, count + 1, true};
}

grid_rounding rounded_digits(mpfr_srcptr y, long long order, std::size_t count, const result_error& error,
                             workspace& work) {
    if (is_extreme_exponent(order, count)) return extreme_rounding(y, order, count, error, work);
    return work.conversion.round(y, order, count, error.exact, error.exponent, work.digits);
}

// Digits in the leading limb of a decimal number of order of magnitude `order`.
std::size_t leading_digits(long long order) { return static_cast<std::size_t>(order - 8 * floor_div8(order)) + 1; }

// Rounds y, within `error` of the result, to the grid of a number of `limbs`
// limbs: as many digits as they hold, the leading limb holding the digits of
// the order of magnitude modulo 8. True where every value in the error
// interval rounds alike: work.digits then holds the digits of the rounded
// |y| (at least as many as its grid has) and `order` its order. False
// otherwise: work.digits then holds the digits of the integer part on the
// grid of `order`, the order of y.
bool round_to_grid(mpfr_srcptr y, const result_error& error, int limbs, workspace& work, long long& order) {
    const std::size_t full_limbs_digits = 8 * static_cast<std::size_t>(limbs - 1);
    order = order_estimate(y);
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::size_t count = leading_digits(order) + full_limbs_digits;
        const grid_rounding rounding = rounded_digits(y, order, count, error, work);
        // The integer part has a digit more or fewer where the order is one off.
        const long long actual = order + static_cast<long long>(rounding.floor_length) - static_cast<long long>(count);
        if (actual != order) {
            order = actual;
            continue;
        }
        if (!rounding.certain) return false;
        if (rounding.length > count) {  // to 10^(order + 1), whose digits serve at any length
            ++order;
            return true;
        }
        if (error.exact || order != 8 * floor_div8(order) || !is_power_of_ten(work.digits.data(), count)) return true;
        // 10^order from a y at or above it: the values just below it lie on
        // a grid eight digits finer, where the error must stay within half
        // a unit as well.
        return below_half_unit(error.exponent, order - 8 - static_cast<long long>(full_limbs_digits));
    }
    return false;  // not reached: the second attempt has the order of y
}

// How a binary result went into the decimal type.
enum class decimal_write { written, too_large, too_small, uncertain };

// The rounded digits in work.digits, of order of magnitude `order`, into the
// decimal number behind `x`, where they are in its range: the largest finite
// number is 10^bound, the smallest 10^-bound. Leaves `x` unchanged unless it
// writes it.
decimal_write store_digits(long long order, bool negative, const decimal_fields& x, workspace& work) {
    const std::size_t leading = leading_digits(order);
    const long long exponent = order - static_cast<long long>(leading - 1);
    const char* at = work.digits.data();
    if (exponent > x.exponent_bound ||
        (exponent == x.exponent_bound && !is_power_of_ten(at, leading + 8 * static_cast<std::size_t>(x.count - 1)))) {
        return decimal_write::too_large;
    }
    if (exponent < -static_cast<long long>(x.exponent_bound)) return decimal_write::too_small;
    auto take = [&at](std::size_t length) {
        std::uint32_t limb = 0;
        for (std::size_t j = 0; j < length; ++j) limb = limb * 10 + static_cast<std::uint32_t>(*at++ - '0');
        return limb;
    };
    x.limbs[0] = take(leading);
    for (int k = 1; k < x.count; ++k) x.limbs[k] = take(8);
    *x.exponent = static_cast<std::int32_t>(exponent);
    *x.negative = negative;
    return decimal_write::written;
}

// Rounds the finite, non-zero `y`, within `error` of the result, into the
// decimal number behind `x` where that rounding is certain.
decimal_write write_decimal(mpfr_srcptr y, const result_error& error, const decimal_fields& x, workspace& work) {
    if (mpfr_get_exp(y) > beyond_decimal_range) return decimal_write::too_large;
    if (mpfr_get_exp(y) < -beyond_decimal_range) return decimal_write::too_small;
    long long order = 0;
    if (!round_to_grid(y, error, x.count, work, order)) return decimal_write::uncertain;
    return store_digits(order, mpfr_signbit(y) != 0, x, work);
}

// f(x) into y at y's precision by MPFR. Returns zero where y is exact; the
// error is below 2^(EXP(y) - precision), half a unit.
int compute(const function_row& row, mpfr_ptr y, mpfr_srcptr x) { return row.mpfr_entry(y, x, MPFR_RNDN); }

bool is_regular(mpfr_srcptr v) { return mpfr_regular_p(v) != 0; }

void write_zero(const decimal_fields& x) {
    std::fill(x.limbs, x.limbs + x.count, 0u);
    *x.exponent = 0;
    *x.negative = false;
}

// Results that MPFR gives exactly and the library would take long over: the
// logarithm of 1 is +0, as the library has it too.
bool is_exact_zero_result(const function_row& row, mpfr_srcptr y) {
    return row.exact_zero_result && mpfr_zero_p(y) && !mpfr_signbit(y);
}

// Bits that rounding the argument into binary may cost in the result (see
// amplification_bound), plus one.
mpfr_exp_t amplification_of(const function_row& row, mpfr_srcptr x, mpfr_srcptr y, mpfr_ptr distance) {
    return std::max<mpfr_exp_t>(row.amplification(x, y, distance), 0) + 1;
}

// The decimal order of magnitude of a finite, non-zero x.
long long decimal_order(const decimal_fields& x) {
    return *x.exponent + static_cast<long long>(digit_count(x.limbs[0])) - 1;
}

// sin, cos and tan refuse, from the decimal exponent alone, the arguments
// whose reduction would take MPFR too long.
void check_reduction_bound(const function_row& row, const decimal_fields& x) {
    if (row.refused_order == any_order || decimal_order(x) < row.refused_order) return;
    throw std::invalid_argument(std::string("The argument of ") + row.name +
                                " is too large: sin, cos and tan take real arguments below 1e" +
                                std::to_string(max_reduction_order) + " in magnitude");
}

// b^(n/2) for an exact exponent n/2 with a small odd n, as sqrt(b)^n: far
// cheaper than exp(e log b). The square root carries 32 more bits, so that
// with |n| <= 2^20 the result is within 2^(EXP - precision) of b^(n/2).
bool half_integer_power(mpfr_ptr result, mpfr_srcptr b, mpfr_srcptr e, mpfr_variable& scratch) {
    constexpr long max_numerator = 1L << 20;
    mpfr_ptr twice = scratch.at(mpfr_get_prec(e) + 1);
    mpfr_mul_2ui(twice, e, 1, MPFR_RNDN);
    if (!mpfr_integer_p(twice) || !mpfr_fits_slong_p(twice, MPFR_RNDN)) return false;
    const long numerator = mpfr_get_si(twice, MPFR_RNDN);
    if (numerator > max_numerator || numerator < -max_numerator) return false;
    mpfr_ptr root = scratch.at(mpfr_get_prec(result) + 32);
    mpfr_sqrt(root, b, MPFR_RNDN);
    mpfr_pow_si(result, root, numerator, MPFR_RNDN);
    return true;
}

// Whether the integer behind x is odd: the last digit of the limb that
// stands for 10^0.
bool is_odd_integer(const decimal_fields& x) {
    const long long units_limb = *x.exponent / 8;
    return units_limb >= 0 && units_limb < x.count && (x.limbs[units_limb] & 1u) != 0;
}

enum class range_place { below, unknown, above };

// Where |base|^exponent lies when an estimate of log2 of it, exponent *
// log2|base| to about 49 bits, already shows it beyond an end of the decimal
// range; powers with a huge exponent are decided here before any costly
// conversion.
range_place power_range(const decimal_fields& base, const decimal_fields& exponent, decimal_operand& base_value,
                        decimal_operand& exponent_value, workspace& work) {
    const double top = static_cast<double>(base.exponent_bound + 8) * log2_of_10 + 1;  // the least beyond
    const double bottom = -static_cast<double>(base.exponent_bound) * log2_of_10 - 1;
    // |log2 y| < 10^(order_e + 1) * (|order_b| + 2) log2(10): far inside.
    const double bound_of_log = std::pow(10.0, static_cast<double>(decimal_order(exponent) + 1)) *
                                (static_cast<double>(std::llabs(decimal_order(base))) + 2) * log2_of_10;
    if (bound_of_log < -bottom) return range_place::unknown;

    constexpr mpfr_prec_t estimate_bits = 64;
    constexpr mpfr_exp_t wanted_bits = 50;  // of log2|base|, relative to its size
    const mpfr_prec_t max_base_bits = target_bits(base) + 2 * estimate_bits;
    mpfr_ptr e = work.variables.exponent.at(estimate_bits);
    read_decimal(e, exponent_value);
    mpfr_ptr log2_of_base = work.variables.result.at(estimate_bits);
    for (mpfr_prec_t bits = estimate_bits;;) {
        mpfr_ptr b = work.variables.argument.at(bits);
        const bool exact = read_decimal(b, base_value) == 0;
        mpfr_log2(log2_of_base, b, MPFR_RNDN);
        if (mpfr_zero_p(log2_of_base)) {
            if (exact) return range_place::unknown;  // |base| is 1
        } else if (exact || mpfr_get_exp(log2_of_base) + bits - 3 >= wanted_bits) {
            break;  // rounding b to `bits` moves log2 b by less than 2^(3 - bits)
        }
        if (bits >= max_base_bits) return range_place::unknown;
        const mpfr_prec_t more = mpfr_zero_p(log2_of_base) ? 2 * bits : wanted_bits + 3 - mpfr_get_exp(log2_of_base);
        bits = std::min(std::max(more, bits + estimate_bits), max_base_bits);
    }
    mpfr_mul(log2_of_base, log2_of_base, e, MPFR_RNDN);
    if (mpfr_cmp_d(log2_of_base, top) > 0) return range_place::above;
    if (mpfr_cmp_d(log2_of_base, bottom) < 0) return range_place::below;
    return range_place::unknown;
}

// Whether |base|^exponent rounds to 1, shown by the decimal orders alone:
// then no conversion is needed, which for an exponent such as 1e-67108863
// costs milliseconds.
//
// With t = exponent * ln|base|, the power is e^t. Where the number holds
// `count` limbs, its grid has the step u = 10^(-8 count) just below 1 (the
// numbers in [10^-8, 1) share the exponent -8) and the step 10^8 u just
// above 1 (those in [1, 10^8) have the exponent 0). With o_y and o_x the orders of the exponent and
// the base, |exponent| < 10^(o_y + 1) and 10^o_x <= |base| < 10^(o_x + 1),
// so |ln|base|| <= (|o_x| + 1) ln 10 < (|o_x| + 1) 5 / 2 < 10^l / 2 for
// 10^l > 5 (|o_x| + 1), and |t| < 10^(o_y + 1 + l) / 2. Where
// o_y + 1 + l <= -8 count, |t| < u / 2: for t < 0, 1 - e^t <= |t| < u / 2,
// nearer to 1 than to 1 - u; for t >= 0, e^t - 1 <= t + t^2 < u < 10^8 u / 2,
// nearer to 1 than to 1 + 10^8 u. Neither is a tie, so the correctly
// rounded power is 1. A non-zero integer exponent has o_y >= 0 and never
// passes the test.
bool power_rounds_to_one(const decimal_fields& base, const decimal_fields& exponent) {
    const long long log_bound = 5 * (std::llabs(decimal_order(base)) + 1);
    long long digits_of_bound = 0;  // l: 10^l > log_bound
    for (long long power = 1; power <= log_bound; power *= 10) ++digits_of_bound;
    return decimal_order(exponent) + 1 + digits_of_bound <= -8LL * base.count;
}

void write_one(const decimal_fields& x) {
    x.limbs[0] = 1;
    std::fill(x.limbs + 1, x.limbs + x.count, 0u);
    *x.exponent = 0;
    *x.negative = false;
}

mpfr_result outcome_of(decimal_write written, mpfr_result overflow) {
    switch (written) {
        case decimal_write::written: return mpfr_result::written;
        case decimal_write::too_large: return overflow;
        case decimal_write::too_small: return mpfr_result::underflow;
        case decimal_write::uncertain: break;
    }
    return mpfr_result::declined;
}

mpfr_result overflow_of(mpfr_srcptr y) {
    return mpfr_signbit(y) != 0 ? mpfr_result::negative_overflow : mpfr_result::overflow;
}

// The bits of n >= 0: n < 2^bit_length(n).
mpfr_exp_t bit_length(unsigned long long n) {
    mpfr_exp_t bits = 0;
    for (; n != 0; n >>= 1) ++bits;
    return bits;
}

// Where the Ziv loop of a power found the result within its error of a
// midpoint of the grid: whether it is that midpoint exactly, and then the
// even neighbour into work.digits, with `order` moved where it carries.
bool round_exact_tie(const decimal_fields& base, const decimal_fields& exponent, int limbs, long long& order,
                     workspace& work) {
    const std::size_t count = leading_digits(order) + 8 * static_cast<std::size_t>(limbs - 1);
    mpz_ptr base_integer = work.midpoint_operands[0];
    mpz_ptr exponent_integer = work.midpoint_operands[1];
    mpz_ptr twice = work.midpoint_operands[2];
    const decimal_value base_value = integer_of(base, base_integer, work);
    const decimal_value exponent_value = integer_of(exponent, exponent_integer, work);
    if (*exponent.negative) mpz_neg(exponent_integer, exponent_integer);
    if (exponent_value.exponent >= 0) return false;  // an integer exponent never gives a midpoint in range
    work.digits[count] = '\0';
    mpz_set_str(twice, work.digits.data(), 10);  // the integer part Q
    mpz_mul_2exp(twice, twice, 1);
    mpz_add_ui(twice, twice, 1);
    const long long scale = order - static_cast<long long>(count) + 1;
    if (!is_exact_power(base_value, exponent_value, twice, scale, work.midpoint)) return false;
    // Exactly half a unit above Q.
    mpz_tdiv_q_2exp(twice, twice, 1);
    if (rounds_up(fraction_part::half, mpz_odd_p(twice))) mpz_add_ui(twice, twice, 1);
    work.digits.resize(mpz_sizeinbase(twice, 10) + 2);
    mpz_get_str(work.digits.data(), 10, twice);
    if (std::strlen(work.digits.data()) > count) ++order;
    return true;
}


// Rounds at which Arb's ball is tried before the MPFR loop takes over.
constexpr int arb_rounds = 3;

// An argument above the window whose reduction by 2 pi Arb's balls do
// (pi_reduction.hpp): MPFR's loop would take pi to as many bits from its own,
// slower series, so Arb keeps trying, up to the bits of MPFR's last round.
bool is_reduced_by_arb(const function_row& row, mpfr_srcptr argument) {
    return reduces_by_pi(row) && is_above_arb_window(argument);
}

// Arguments whose binary exponent lies beyond Arb's window, but for a
// reduction by pi, go to MPFR alone: the range of the result is its care.
bool arb_serves(const function_row& row, mpfr_srcptr argument) {
    return row.arb_entry != nullptr && (is_in_arb_window(argument) || is_reduced_by_arb(row, argument));
}

// Rounds Arb's ball of the result into the decimal number behind `x` where
// the whole ball rounds alike.
decimal_write write_ball(arb_srcptr ball, const decimal_fields& x, workspace& work, bool& negative) {
    if (!is_roundable(ball)) return decimal_write::uncertain;
    mpfr_ptr midpoint = work.variables.result.at(midpoint_bits(ball));
    const ball_error bound = ball_midpoint(midpoint, ball);
    negative = mpfr_signbit(midpoint) != 0;
    return write_decimal(midpoint, {bound.exact, bound.error_exponent}, x, work);
}

mpfr_result outcome_of_ball(decimal_write written, bool negative) {
    return outcome_of(written, negative ? mpfr_result::negative_overflow : mpfr_result::overflow);
}

// f(x) by Arb for a few rounds of rising precision: the argument as a ball
// around its reading (`argument`, inexact where not zero, read again at more
// bits for each round, `amplification` bits beyond them), the result written
// where its ball rounds one way; declined otherwise, the argument's reading
// left for the MPFR loop.
mpfr_result arb_evaluate(const function_row& row, const decimal_fields& x, decimal_operand& value,
                         mpfr_prec_t target, mpfr_exp_t amplification, mpfr_ptr& argument,
                         mpfr_prec_t& argument_bits, int& inexact, workspace& work, arb_balls& balls) {
    const bool reduced = is_reduced_by_arb(row, argument);
    mpfr_prec_t bits = target;
    for (int round = 0; reduced ? bits <= last_bits(target) : round < arb_rounds; ++round, bits = raised(bits)) {
        const mpfr_prec_t needed = bits + argument_slack_bits + amplification;
        if (inexact != 0 && needed > argument_bits) {
            argument_bits = needed;
            argument = work.variables.argument.at(argument_bits);
            inexact = read_decimal(argument, value);
        }
        set_ball(balls.argument, argument, inexact != 0);
        if (reduced) reduce_by_two_pi(balls.argument, balls.argument, static_cast<slong>(bits), balls.reduction);
        row.arb_entry(balls.result, balls.argument, static_cast<slong>(bits));
        bool negative = false;
        const decimal_write written = write_ball(balls.result, x, work, negative);
        if (written != decimal_write::uncertain) return outcome_of_ball(written, negative);
    }
    return mpfr_result::declined;
}


// |base|^exponent (negated where `negative`) by Arb for a few rounds, as
// arb_evaluate: each operand read with the bits that its rounding may cost in
// the result, d(log y) = e d(log b) + (e log b) d(log e).
mpfr_result arb_power(const decimal_fields& base, bool negative, decimal_operand& base_value,
                      decimal_operand& exponent_value, mpfr_prec_t target, workspace& work, arb_balls& balls) {
    constexpr mpfr_prec_t estimate_bits = 64;
    mpfr_ptr b = work.variables.argument.at(estimate_bits);
    mpfr_ptr e = work.variables.exponent.at(estimate_bits);
    read_decimal(b, base_value);
    const bool exact_exponent = read_decimal(e, exponent_value) == 0;
    if (!is_in_arb_window(b) || mpfr_get_exp(e) > arb_largest_exponent) return mpfr_result::declined;
    // A half-integer exponent: MPFR's square root and integer power are as fast.
    mpfr_ptr twice = work.variables.distance.at(estimate_bits + 1);
    mpfr_mul_2ui(twice, e, 1, MPFR_RNDN);
    if (exact_exponent && mpfr_integer_p(twice)) return mpfr_result::declined;
    const mpfr_exp_t e_bits = std::max<mpfr_exp_t>(mpfr_get_exp(e), 0) + 1;
    const mpfr_exp_t log_bits = e_bits + bit_length(static_cast<unsigned long long>(std::llabs(mpfr_get_exp(b))) + 1) + 1;
    mpfr_prec_t bits = target;
    for (int round = 0; round < arb_rounds; ++round, bits = raised(bits)) {
        b = work.variables.argument.at(bits + argument_slack_bits + e_bits);
        e = work.variables.exponent.at(bits + argument_slack_bits + log_bits);
        set_ball(balls.argument, b, read_decimal(b, base_value) != 0);
        set_ball(balls.exponent, e, read_decimal(e, exponent_value) != 0);
        arb_pow(balls.result, balls.argument, balls.exponent, static_cast<slong>(bits));
        if (negative) arb_neg(balls.result, balls.result);
        bool ball_negative = false;
        const decimal_write written = write_ball(balls.result, base, work, ball_negative);
        if (written != decimal_write::uncertain) return outcome_of_ball(written, ball_negative);
    }
    return mpfr_result::declined;
}

}  // namespace

mpfr_result mpfr_evaluate(elementary_function f, decimal_fields x) { return mpfr_evaluate(row_of(f), x); }

mpfr_result mpfr_evaluate(const function_row& row, decimal_fields x) {
    check_reduction_bound(row, x);
    mpfr_session session;
    mp_scratch& scratch = session.scratch();
    workspace& work = scratch.real;
    const mpfr_prec_t target = target_bits(x);
    decimal_operand value{work.argument, work.argument_text};
    hold_decimal(value, x, true, work);

    mpfr_prec_t argument_bits = target;
    mpfr_ptr argument = work.variables.argument.at(argument_bits);
    int inexact = read_decimal(argument, value);
    if (mpfr_get_exp(argument) >= row.overflow_exponent) {
        return mpfr_sgn(argument) > 0 ? mpfr_result::overflow : mpfr_result::underflow;
    }
    mpfr_exp_t known_amplification = 0;
    if (inexact != 0) {
        known_amplification = row.known_amplification(argument, work.variables.distance.at(distance_bits));
        argument_bits = target + argument_slack_bits + known_amplification;
        argument = work.variables.argument.at(argument_bits);
        inexact = read_decimal(argument, value);
    }
    if (arb_serves(row, argument)) {
        const mpfr_result by_arb = arb_evaluate(row, x, value, target, known_amplification, argument, argument_bits,
                                                inexact, work, scratch.balls);
        if (by_arb != mpfr_result::declined) return by_arb;
    }

    // A Ziv loop: the result at `bits` with a bound on its error, rounded
    // once the whole interval rounds alike, else again at more bits.
    mpfr_ptr distance = work.variables.distance.at(distance_bits);
    for (mpfr_prec_t bits = target;; bits = raised(bits)) {
        mpfr_ptr result = work.variables.result.at(bits);
        for (int refinement = 0;; ++refinement) {
            const int ternary = compute(row, result, argument);
            if (is_exact_zero_result(row, result)) {
                write_zero(x);
                return mpfr_result::written;
            }
            if (!is_regular(result)) return mpfr_result::declined;
            result_error error{inexact == 0 && ternary == 0, static_cast<long long>(mpfr_get_exp(result)) - bits};
            if (inexact != 0) {
                // The argument's rounding, amplified, stays below the result's.
                const mpfr_exp_t amplification = amplification_of(row, argument, result, distance);
                const mpfr_prec_t needed = bits + amplification;
                if (needed > argument_bits && refinement < max_refinements) {
                    argument_bits = std::max(needed, argument_bits + argument_bits / 4);
                    argument = work.variables.argument.at(argument_bits);
                    inexact = read_decimal(argument, value);
                    continue;
                }
                error.exponent = std::max<long long>(error.exponent, mpfr_get_exp(result) + amplification - argument_bits);
            }
            error.exponent += 1;  // the sum of the two
            if (bits > last_bits(target)) error.exact = true;
            const decimal_write written = write_decimal(result, error, x, work);
            if (written != decimal_write::uncertain) return outcome_of(written, overflow_of(result));
            break;
        }
    }
}

mpfr_result mpfr_power(decimal_fields base, decimal_fields exponent, arb_use use) {
    if (power_rounds_to_one(base, exponent)) {
        write_one(base);
        return mpfr_result::written;
    }
    mpfr_session session;
    mp_scratch& scratch = session.scratch();
    workspace& work = scratch.real;
    const mpfr_prec_t target = target_bits(base);

    // A negative base comes with an integer exponent: |base|^exponent, signed.
    const bool negative = *base.negative && is_odd_integer(exponent);
    decimal_operand base_value{work.argument, work.argument_text};
    decimal_operand exponent_value{work.exponent, work.exponent_text};
    hold_decimal(base_value, base, false, work);
    hold_decimal(exponent_value, exponent, true, work);
    const mpfr_result overflow = negative ? mpfr_result::negative_overflow : mpfr_result::overflow;
    switch (power_range(base, exponent, base_value, exponent_value, work)) {
        case range_place::above: return overflow;
        case range_place::below: return mpfr_result::underflow;
        case range_place::unknown: break;
    }
    if (use == arb_use::where_faster) {
        const mpfr_result by_arb = arb_power(base, negative, base_value, exponent_value, target, work, scratch.balls);
        if (by_arb != mpfr_result::declined) return by_arb;
    }

    mpfr_prec_t base_bits = target;
    mpfr_prec_t exponent_bits = target;
    mpfr_ptr b = work.variables.argument.at(base_bits);
    mpfr_ptr e = work.variables.exponent.at(exponent_bits);
    int base_inexact = read_decimal(b, base_value);
    int exponent_inexact = read_decimal(e, exponent_value);
    if (exponent_inexact != 0) {
        exponent_bits = target + argument_slack_bits;
        e = work.variables.exponent.at(exponent_bits);
        exponent_inexact = read_decimal(e, exponent_value);
    }
    // |e| < 2^e_bits: d(log y) = e d(log b) + (e log b) d(log e).
    const mpfr_exp_t e_bits = std::max<mpfr_exp_t>(mpfr_get_exp(e), 0);

    for (mpfr_prec_t bits = target;; bits = raised(bits)) {
        const mpfr_prec_t base_needed = bits + argument_slack_bits + e_bits + 1;
        if (base_inexact != 0 && base_needed > base_bits) {
            base_bits = base_needed;
            b = work.variables.argument.at(base_bits);
            base_inexact = read_decimal(b, base_value);
        }
        mpfr_ptr result = work.variables.result.at(bits);
        int ternary = 1;
        const bool half = exponent_inexact == 0 && half_integer_power(result, b, e, work.variables.distance);
        for (int refinement = 0; !half; ++refinement) {
            ternary = mpfr_pow(result, b, e, MPFR_RNDN);
            if (!is_regular(result) || refinement == max_refinements || exponent_inexact == 0) break;
            const mpfr_prec_t exponent_needed =
                bits + bit_length(static_cast<unsigned long long>(std::llabs(mpfr_get_exp(result))) + 1) + 1;
            if (exponent_needed <= exponent_bits) break;
            exponent_bits = exponent_needed;
            e = work.variables.exponent.at(exponent_bits);
            exponent_inexact = read_decimal(e, exponent_value);
        }
        if (mpfr_inf_p(result)) return overflow;
        if (mpfr_zero_p(result)) return mpfr_result::underflow;
        if (mpfr_nan_p(result)) return mpfr_result::declined;

        const long long y_exponent = mpfr_get_exp(result);
        long long relative = -static_cast<long long>(bits);  // the result's own rounding
        if (base_inexact != 0) relative = std::max<long long>(relative, e_bits + 1 - base_bits);
        if (exponent_inexact != 0) {
            const mpfr_exp_t log_bits = bit_length(static_cast<unsigned long long>(std::llabs(y_exponent)) + 1);
            relative = std::max<long long>(relative, log_bits - exponent_bits);
        }
        result_error error{!half && ternary == 0 && base_inexact == 0 && exponent_inexact == 0, y_exponent + relative + 2};
        if (bits > last_bits(target)) error.exact = true;
        if (negative) mpfr_neg(result, result, MPFR_RNDN);
        if (mpfr_get_exp(result) > beyond_decimal_range) return overflow;
        if (mpfr_get_exp(result) < -beyond_decimal_range) return mpfr_result::underflow;
        long long order = 0;
        if (round_to_grid(result, error, base.count, work, order) || round_exact_tie(base, exponent, base.count, order, work)) {
            return outcome_of(store_digits(order, negative, base, work), overflow);
        }
    }
}

}  // namespace ostrel
