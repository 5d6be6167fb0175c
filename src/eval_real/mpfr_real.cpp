#include "mpfr_real.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <mpfr.h>

#include "../conversions/decimal_limbs.hpp"
#include "../conversions/function_rows.hpp"
#include "../conversions/mp_scratch.hpp"
#include "../conversions/mpfr_session.hpp"

namespace ostrel {

namespace {

// Bits beyond the decimal type's digits: the binary result is rounded once
// more, into decimal, and these keep that rounding right but for ties far
// below the last digit.
constexpr mpfr_prec_t guard_bits = 24;

// Bits beyond the digits of the result that an inexact argument gets from the
// start, so that the common arguments need no second round.
constexpr mpfr_prec_t argument_slack_bits = 16;

// Rounds of raising the argument's precision before the result is taken.
constexpr int max_refinements = 8;

constexpr double log10_of_2 = 0.30102999566398120;
constexpr double log2_of_10 = 3.32192809488736235;

using workspace = mp_scratch::real_state;

enum : int { argument_slot, result_slot, exponent_slot, distance_slot };

mpfr_prec_t target_bits(const decimal_fields& x) {
    return static_cast<mpfr_prec_t>(std::ceil(8.0 * x.count * log2_of_10)) + guard_bits;
}

// Powers of ten so far beyond the digit count that their powers of five
// would be larger than the number itself are left to MPFR's own reader.
bool is_extreme_exponent(long long exponent, std::size_t digit_count) {
    const long long bound = 4 * static_cast<long long>(digit_count) + 1024;
    return exponent > bound || exponent < -bound;
}

std::size_t digit_count(std::uint32_t limb) {
    std::size_t count = 1;
    for (; limb >= 10; limb /= 10) ++count;
    return count;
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

// Holds x in `operand`, or |x| where `with_sign` is false. Trailing zero
// limbs are left out.
void hold_decimal(decimal_operand& operand, const decimal_fields& x, bool with_sign, workspace& work) {
    int last = x.count - 1;
    while (last > 0 && x.limbs[last] == 0) --last;
    mpz_ptr integer = work.integer[0];
    integer_of_limbs(integer, x.limbs, last + 1, work.limb_digits);
    const bool negative = with_sign && *x.negative;
    if (negative) mpz_neg(integer, integer);
    const long long exponent = static_cast<long long>(*x.exponent) - 8LL * last;
    const std::size_t digits =
        (negative ? 1 : 0) + digit_count(x.limbs[0]) + static_cast<std::size_t>(limb_digits) * static_cast<std::size_t>(last);
    operand.extreme = is_extreme_exponent(exponent, digits);
    if (!operand.extreme) {
        operand.exact.set(integer, exponent);
        return;
    }
    std::string& spelled = operand.spelled;
    spelled.resize(mpz_sizeinbase(integer, 10) + 2);
    mpz_get_str(&spelled[0], 10, integer);
    spelled.resize(std::strlen(spelled.c_str()));
    spelled += 'e';
    spelled += std::to_string(exponent);
}

// Reads the operand into `v` at its precision; returns MPFR's ternary value,
// zero when the reading is exact.
int read_decimal(mpfr_ptr v, decimal_operand& operand) {
    if (!operand.extreme) return operand.exact.round(v);
    char* end = nullptr;
    return mpfr_strtofr(v, operand.spelled.c_str(), &end, 10, MPFR_RNDN);
}

long long floor_div8(long long n) { return n >= 0 ? n / 8 : -((-n + 7) / 8); }

bool is_power_of_ten(const char* digits, std::size_t count) {
    return digits[0] == '1' && std::all_of(digits + 1, digits + count, [](char c) { return c == '0'; });
}

// The digits of |y| rounded to `count` significant digits at decimal order
// `order` (see decimal_conversion::round); orders far from the digit count
// are left to MPFR's own conversion.
std::size_t rounded_digits(mpfr_srcptr y, long long order, std::size_t count, workspace& work) {
    if (!is_extreme_exponent(order, count)) return work.conversion.round(y, order, count, work.digits);
    work.digits.resize(count + 2);
    mpfr_exp_t decimal_exponent = 0;
    mpfr_get_str(work.digits.data(), &decimal_exponent, 10, count, y, MPFR_RNDN);
    if (mpfr_signbit(y)) work.digits.erase(work.digits.begin());
    const long long actual = static_cast<long long>(decimal_exponent) - 1;
    if (actual == order) return count;
    if (actual > order) {  // the digits of 10^count when they are a power of ten
        if (!is_power_of_ten(work.digits.data(), count)) return count + 1;
        work.digits.insert(work.digits.begin() + static_cast<std::ptrdiff_t>(count), '0');
        return count + 1;
    }
    return count - 1;
}

// How a binary result went into the decimal type.
enum class decimal_write { written, too_large, too_small, failed };

// Digits in the leading limb of a decimal number of order of magnitude `order`.
std::size_t leading_digits(long long order) { return static_cast<std::size_t>(order - 8 * floor_div8(order)) + 1; }

// Rounds the finite, non-zero `y` once into the decimal number behind `x`: as
// many digits as its limbs hold, the leading limb holding the digits of the
// order of magnitude modulo 8. Leaves `x` unchanged unless it writes it.
decimal_write write_decimal(mpfr_srcptr y, const decimal_fields& x, workspace& work) {
    // The decimal range ends near 2^(2^28) either way.
    constexpr mpfr_exp_t beyond_decimal_range = mpfr_exp_t{1} << 28;
    if (mpfr_get_exp(y) > beyond_decimal_range) return decimal_write::too_large;
    if (mpfr_get_exp(y) < -beyond_decimal_range) return decimal_write::too_small;
    const std::size_t full_limbs_digits = 8 * static_cast<std::size_t>(x.count - 1);

    long binary_exponent = 0;
    const double mantissa = mpfr_get_d_2exp(&binary_exponent, y, MPFR_RNDN);
    long long order = static_cast<long long>(std::floor(
        std::log10(std::fabs(mantissa)) + static_cast<double>(binary_exponent) * log10_of_2));

    std::size_t leading = 0;
    for (int attempt = 0;; ++attempt) {
        if (attempt == 3) return decimal_write::failed;
        leading = leading_digits(order);
        const std::size_t count = leading + full_limbs_digits;
        const std::size_t obtained = rounded_digits(y, order, count, work);
        if (obtained == count) {
            if (leading != 1 || !is_power_of_ten(work.digits.data(), count)) break;
            // 10^order on the grid of its own limbs; a y just below it lies on
            // the grid of order - 1, eight digits finer, where it may round to
            // less than 10^order.
            const std::size_t finer_count = leading_digits(order - 1) + full_limbs_digits;
            if (rounded_digits(y, order - 1, finer_count, work) == finer_count) {
                --order;
                leading = leading_digits(order);
                break;
            }
            work.digits.assign(count, '0');
            work.digits[0] = '1';
            break;
        }
        if (obtained == count + 1 && is_power_of_ten(work.digits.data(), obtained)) {
            // Rounded up to a power of ten: its digits serve at any length.
            ++order;
            leading = leading_digits(order);
            work.digits.resize(leading + full_limbs_digits + 1);
            std::fill(work.digits.begin() + static_cast<std::ptrdiff_t>(obtained), work.digits.end(), '0');
            break;
        }
        order += obtained > count ? 1 : -1;  // the estimate of the order was one off
    }

    // The library's smallest number, 10^-exponent_bound, has the exponent of
    // the bound itself.
    const long long exponent = order - static_cast<long long>(leading - 1);
    if (exponent > x.exponent_bound) return decimal_write::too_large;
    if (exponent < -static_cast<long long>(x.exponent_bound)) return decimal_write::too_small;
    const char* at = work.digits.data();
    auto take = [&at](std::size_t length) {
        std::uint32_t limb = 0;
        for (std::size_t j = 0; j < length; ++j) limb = limb * 10 + static_cast<std::uint32_t>(*at++ - '0');
        return limb;
    };
    x.limbs[0] = take(leading);
    for (int k = 1; k < x.count; ++k) x.limbs[k] = take(8);
    *x.exponent = static_cast<std::int32_t>(exponent);
    *x.negative = mpfr_signbit(y) != 0;
    return decimal_write::written;
}

// f(x) into y at y's precision: the arcs by their series where it is the
// faster, the rest by MPFR.
void compute(const function_row& row, mpfr_ptr y, mpfr_srcptr x) {
    if (row.series != nullptr && row.series(y, x, mpfr_get_prec(y))) return;
    row.mpfr_entry(y, x, MPFR_RNDN);
}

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
// cheaper than exp(e log b). The square root carries enough extra bits that
// the power's amplification of its rounding stays below the guard bits.
bool half_integer_power(mpfr_ptr result, mpfr_srcptr b, mpfr_srcptr e, mpfr_variables<4>& variables) {
    constexpr long max_numerator = 1L << 20;
    mpfr_ptr twice = variables.at(distance_slot, mpfr_get_prec(e) + 1);
    mpfr_mul_2ui(twice, e, 1, MPFR_RNDN);
    if (!mpfr_integer_p(twice) || !mpfr_fits_slong_p(twice, MPFR_RNDN)) return false;
    const long numerator = mpfr_get_si(twice, MPFR_RNDN);
    if (numerator > max_numerator || numerator < -max_numerator) return false;
    mpfr_ptr root = variables.at(distance_slot, mpfr_get_prec(result) + 32);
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
    mpfr_ptr e = work.variables.at(exponent_slot, estimate_bits);
    read_decimal(e, exponent_value);
    mpfr_ptr log2_of_base = work.variables.at(result_slot, estimate_bits);
    for (mpfr_prec_t bits = estimate_bits;;) {
        mpfr_ptr b = work.variables.at(argument_slot, bits);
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

power_result outcome_of(decimal_write written, power_result overflow) {
    switch (written) {
        case decimal_write::written: return power_result::written;
        case decimal_write::too_large: return overflow;
        case decimal_write::too_small: return power_result::underflow;
        case decimal_write::failed: break;
    }
    return power_result::declined;
}

}  // namespace

bool mpfr_evaluate(elementary_function f, decimal_fields x) {
    const function_row& row = row_of(f);
    check_reduction_bound(row, x);
    mpfr_session session;
    workspace& work = shared_scratch().real;
    const mpfr_prec_t target = target_bits(x);
    decimal_operand value{work.argument, work.argument_text};
    hold_decimal(value, x, true, work);

    mpfr_prec_t argument_bits = target;
    mpfr_ptr argument = work.variables.at(argument_slot, argument_bits);
    int inexact = read_decimal(argument, value);
    if (mpfr_get_exp(argument) >= row.declined_exponent) return false;
    if (inexact != 0) {
        argument_bits = target + argument_slack_bits + row.known_amplification(mpfr_get_exp(argument));
        argument = work.variables.at(argument_slot, argument_bits);
        inexact = read_decimal(argument, value);
    }

    mpfr_ptr result = work.variables.at(result_slot, target);
    mpfr_ptr distance = work.variables.at(distance_slot, 64);
    for (int round = 0;; ++round) {
        compute(row, result, argument);
        if (is_exact_zero_result(row, result)) {
            write_zero(x);
            return true;
        }
        if (!is_regular(result)) return false;
        if (inexact == 0 || round == max_refinements) break;
        const mpfr_prec_t needed = target + amplification_of(row, argument, result, distance);
        if (needed <= argument_bits) break;
        argument_bits = std::max(needed, argument_bits + argument_bits / 4);
        argument = work.variables.at(argument_slot, argument_bits);
        inexact = read_decimal(argument, value);
    }
    return write_decimal(result, x, work) == decimal_write::written;
}

power_result mpfr_power(decimal_fields base, decimal_fields exponent) {
    mpfr_session session;
    workspace& work = shared_scratch().real;
    const mpfr_prec_t target = target_bits(base);

    mpfr_prec_t base_bits = target;
    mpfr_prec_t exponent_bits = target;
    // A negative base comes with an integer exponent: |base|^exponent, signed.
    const bool negative = *base.negative && is_odd_integer(exponent);
    decimal_operand base_value{work.argument, work.argument_text};
    decimal_operand exponent_value{work.exponent, work.exponent_text};
    hold_decimal(base_value, base, false, work);
    hold_decimal(exponent_value, exponent, true, work);
    const power_result overflow = negative ? power_result::negative_overflow : power_result::overflow;
    switch (power_range(base, exponent, base_value, exponent_value, work)) {
        case range_place::above: return overflow;
        case range_place::below: return power_result::underflow;
        case range_place::unknown: break;
    }

    mpfr_ptr b = work.variables.at(argument_slot, base_bits);
    mpfr_ptr e = work.variables.at(exponent_slot, exponent_bits);
    int base_inexact = read_decimal(b, base_value);
    int exponent_inexact = read_decimal(e, exponent_value);
    if (base_inexact != 0) {
        base_bits = target + argument_slack_bits + std::max<mpfr_exp_t>(mpfr_get_exp(e), 0) + 1;
        b = work.variables.at(argument_slot, base_bits);
        base_inexact = read_decimal(b, base_value);
    }
    if (exponent_inexact != 0) {
        exponent_bits = target + argument_slack_bits;
        e = work.variables.at(exponent_slot, exponent_bits);
        exponent_inexact = read_decimal(e, exponent_value);
    }

    mpfr_ptr result = work.variables.at(result_slot, target);
    if (exponent_inexact == 0 && half_integer_power(result, b, e, work.variables)) {
        return outcome_of(write_decimal(result, base, work), overflow);
    }
    for (int round = 0;; ++round) {
        mpfr_pow(result, b, e, MPFR_RNDN);
        if (mpfr_inf_p(result)) return overflow;
        if (mpfr_zero_p(result)) return power_result::underflow;
        if (mpfr_nan_p(result)) return power_result::declined;
        if (round == max_refinements) break;
        // d(log y) = e d(log b) + (e log b) d(log e), and |e log b| = |log y|.
        const mpfr_prec_t base_needed =
            base_inexact == 0 ? 0 : target + std::max<mpfr_exp_t>(mpfr_get_exp(e), 0) + 1;
        const mpfr_exp_t result_exponent = mpfr_get_exp(result);
        const mpfr_prec_t exponent_needed =
            exponent_inexact == 0
                ? 0
                : target + static_cast<mpfr_prec_t>(std::ceil(std::log2(
                               std::fabs(static_cast<double>(result_exponent)) + 2.0))) + 1;
        if (base_needed <= base_bits && exponent_needed <= exponent_bits) break;
        if (base_needed > base_bits) {
            base_bits = base_needed;
            b = work.variables.at(argument_slot, base_bits);
            base_inexact = read_decimal(b, base_value);
        }
        if (exponent_needed > exponent_bits) {
            exponent_bits = exponent_needed;
            e = work.variables.at(exponent_slot, exponent_bits);
            exponent_inexact = read_decimal(e, exponent_value);
        }
    }
    if (negative) mpfr_neg(result, result, MPFR_RNDN);
    return outcome_of(write_decimal(result, base, work), overflow);
}

}  // namespace ostrel
