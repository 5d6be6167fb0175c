#include "grid_reading.hpp"

#include <algorithm>

#include "decimal_fields.hpp"
#include "decimal_limbs.hpp"
#include "nearest_even.hpp"

namespace ostrel {

std::int64_t limb_exponent_of(std::int64_t order) {
    return order >= 0 ? order / limb_digits * limb_digits
                      : -((-order + limb_digits - 1) / limb_digits) * limb_digits;
}

namespace {

std::uint32_t digit_value(char c) { return static_cast<std::uint32_t>(c - '0'); }

// Where the digits that the grid drops begin: in run `run` at `at`.
struct dropped_digits {
    int run;
    const char* at;
};

// Whether a digit other than 0 follows `from`.
bool any_non_zero(const significant_digits& number, dropped_digits from) {
    for (int run = from.run; run < 2; ++run) {
        const char* first = run == from.run ? from.at : number.first[run];
        if (std::any_of(first, number.last[run], [](char c) { return c != '0'; })) return true;
    }
    return false;
}

// Whether the dropped digits move the kept ones, whose last limb is
// `last_limb`, one unit up: above half a unit, or exactly half of one (a 5,
// then zeros only) and the last limb odd.
bool dropped_round_up(const significant_digits& number, dropped_digits dropped, std::uint32_t last_limb) {
    if (dropped.at == number.last[dropped.run]) {
        if (dropped.run == 1 || number.first[1] == number.last[1]) return false;  // nothing dropped
        dropped = {1, number.first[1]};
    }
    const char first = *dropped.at++;
    return rounds_up(fraction_from_lead(first, '5', first == '5' && any_non_zero(number, dropped)), last_limb % 2 != 0);
}

bool is_power_of_limb_base(const decimal_fields& fields) {
    return fields.limbs[0] == 1 && std::all_of(fields.limbs + 1, fields.limbs + fields.count,
                                               [](std::uint32_t limb) { return limb == 0; });
}

}  // namespace

grid_reading read_onto_grid(const significant_digits& number, const decimal_fields& fields) {
    static constexpr std::uint32_t powers[limb_digits + 1] = {1,      10,      100,      1000,     10000,
                                                              100000, 1000000, 10000000, 100000000};
    *fields.negative = number.negative;
    const std::int64_t bound = fields.exponent_bound;
    std::int64_t exponent = limb_exponent_of(number.lead_exponent);
    // A number with a lower limb exponent does not round up to 10^-bound.
    if (exponent > bound) return grid_reading::above_range;
    if (exponent < -bound - limb_digits) return grid_reading::below_range;

    // Each limb gathers its digits in `limb` from the top down; `weight` is
    // the power of ten of the next digit in it.
    int k = 0;
    int weight = static_cast<int>(number.lead_exponent - exponent);
    std::uint32_t limb = 0;
    dropped_digits dropped{0, number.first[0]};
    for (int run = 0; run < 2 && k < fields.count; ++run) {
        const char* at = number.first[run];
        const char* const last = number.last[run];
        for (; at != last && k < fields.count; ++at) {
            limb = limb * 10 + digit_value(*at);
            if (weight-- == 0) {
                fields.limbs[k++] = limb;
                limb = 0;
                weight = limb_digits - 1;
            }
        }
        dropped = {run, at};
    }
    if (k < fields.count) {
        fields.limbs[k] = limb * powers[weight + 1];  // the digits of a short number end inside it
    } else if (dropped_round_up(number, dropped, fields.limbs[fields.count - 1]) && add_unit(fields.limbs, fields.count)) {
        exponent += limb_digits;
    }

    if (exponent > bound || (exponent == bound && !is_power_of_limb_base(fields))) {
        return grid_reading::above_range;
    }
    if (exponent < -bound) return grid_reading::below_range;
    *fields.exponent = static_cast<std::int32_t>(exponent);
    return grid_reading::written;
}

}  // namespace ostrel
