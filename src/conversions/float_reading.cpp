#include "float_reading.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "decimal_fields.hpp"
#include "decimal_limbs.hpp"
#include "mp_scratch.hpp"

namespace ostrel {

namespace {

constexpr int mantissa_bits = std::numeric_limits<double>::digits;  // 53

// The exponents e of |number| = m 2^e (m odd) whose value has few digits:
// about 16 + 0.7 |e| for e below zero, 16 + 0.3 e above, so a hundred or
// so here. Those are written out whole, in limbs of eight digits, in a small
// part of the time of GMP's way for the others: their digits down to the
// grid, and what the grid drops.
constexpr int fewest_digits_exponent = -150;
constexpr int most_digits_exponent = 300;

// m 5^k or m 2^k in limbs of eight decimal digits, the least significant
// first.
class short_integer {
public:
    explicit short_integer(std::uint64_t m) {
        for (; m != 0; m /= limb_base) limbs_[size_++] = static_cast<std::uint32_t>(m % limb_base);
    }

    // Times base^count, by powers `power` = base^per_power and the rest.
    void multiply(std::uint32_t base, int count, std::uint32_t power, int per_power) {
        for (; count >= per_power; count -= per_power) multiply(power);
        std::uint32_t rest = 1;
        for (; count > 0; --count) rest *= base;
        if (rest != 1) multiply(rest);
    }

    // Its digits into `digits`, the first one not zero; returns how many.
    std::size_t write(char* digits) const {
        char* at = digits;
        char lead[limb_digits];
        int n = 0;
        for (std::uint32_t top = limbs_[size_ - 1]; top != 0; top /= 10) lead[n++] = static_cast<char>('0' + top % 10);
        while (n > 0) *at++ = lead[--n];
        for (int k = size_ - 2; k >= 0; --k, at += limb_digits) write_limb(limbs_[k], at);
        return static_cast<std::size_t>(at - digits);
    }

    // Digits of m 5^150 and of m 2^300, with room to spare.
    static constexpr std::size_t max_digits = 144;

private:
    // The eight digits of a limb, two at a time.
    static void write_limb(std::uint32_t limb, char* at) {
        static constexpr char pairs[] =
            "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
            "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
            "8081828384858687888990919293949596979899";
        for (int j = limb_digits - 2; j >= 0; j -= 2, limb /= 100) {
            at[j] = pairs[2 * (limb % 100)];
            at[j + 1] = pairs[2 * (limb % 100) + 1];
        }
    }

    // A factor below 2^31: a limb's product with it and the carry stays below 2^64.
    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int k = 0; k < size_; ++k) {
            const std::uint64_t product = std::uint64_t{limbs_[k]} * factor + carry;
            limbs_[k] = static_cast<std::uint32_t>(product % limb_base);
            carry = product / limb_base;
        }
        for (; carry != 0; carry /= limb_base) limbs_[size_++] = static_cast<std::uint32_t>(carry % limb_base);
    }

    std::uint32_t limbs_[max_digits / limb_digits + 1];  // the first size_ in use
    int size_ = 0;
};

// The digits of m 2^e, exactly, into `digits`; returns how many and sets
// `last` to the exponent of the last one.
std::size_t short_digits(std::uint64_t m, int e, char* digits, long long& last) {
    short_integer integer(m);
    if (e >= 0) {
        integer.multiply(2, e, std::uint32_t{1} << 30, 30);
        last = 0;
    } else {
        integer.multiply(5, -e, 1220703125, 13);  // m 2^-k = m 5^k 10^-k
        last = e;
    }
    return integer.write(digits);
}

// The decimal order of a number in [2^(e-1), 2^e), or one less:
// floor((e - 1) log10 2) by integers (log10 2 to 2^-32).
long long order_at_least(int e) {
    constexpr long long log10_of_2_scaled = 1292913986;
    const long long scaled = (static_cast<long long>(e) - 1) * log10_of_2_scaled;
    return scaled >= 0 ? scaled >> 32 : -((-scaled + (1LL << 32) - 1) >> 32);
}

// The digits of m 2^e / 10^last, `last` the grid's last digit or the
// value's (min(e, 0), as m 2^-k = m 5^k 10^-k), whichever is higher, and
// one for the rest that the grid drops: a 5 where it is half a unit, a 6
// above, none below. Returns the order of m 2^e. Where the estimated order
// has another grid than the order found, a second round takes the order
// found.
long long grid_digits(std::uint64_t m, int e, int binary_exponent, int limbs, mp_scratch::float_state& work) {
    const long long last_exact = std::min(e, 0);
    long long order = order_at_least(binary_exponent);
    for (;;) {
        const long long grid_last = limb_exponent_of(order) - limb_digits * (limbs - 1LL);
        const long long last = std::max(grid_last, last_exact);
        const fraction_part rest = work.conversion.truncated_digits(&m, 1, sizeof m, -last, e - last, work.digits);
        const long long found = last + static_cast<long long>(work.digits.size()) - 1;
        const bool same_grid = limb_exponent_of(found) == limb_exponent_of(order);
        order = found;
        if (same_grid || last > grid_last) {
            if (rest != fraction_part::below_half) work.digits += rest == fraction_part::half ? '5' : '6';
            return order;
        }
    }
}

}  // namespace

grid_reading read_float_fields(double number, const decimal_fields& fields) {
    int binary_exponent = 0;
    const double fraction = std::frexp(std::fabs(number), &binary_exponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, mantissa_bits));  // exact
    int exponent = binary_exponent - mantissa_bits;  // |number| = mantissa 2^exponent
    for (; mantissa % 2 == 0; mantissa /= 2) ++exponent;  // no more fives than the value needs

    significant_digits value;
    value.negative = std::signbit(number);
    char short_text[short_integer::max_digits];
    if (exponent >= fewest_digits_exponent && exponent <= most_digits_exponent) {
        long long last = 0;
        const std::size_t count = short_digits(mantissa, exponent, short_text, last);
        value.first[0] = value.first[1] = value.last[1] = short_text;
        value.last[0] = short_text + count;
        value.lead_exponent = last + static_cast<long long>(count) - 1;
        return read_onto_grid(value, fields);
    }
    mp_scratch::float_state& work = thread_scratch().floats;
    value.lead_exponent = grid_digits(mantissa, exponent, binary_exponent, fields.count, work);
    value.first[0] = value.first[1] = value.last[1] = work.digits.data();
    value.last[0] = work.digits.data() + work.digits.size();
    return read_onto_grid(value, fields);
}

}  // namespace ostrel
