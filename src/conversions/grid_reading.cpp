#include "grid_reading.hpp"

#include <algorithm>

#include "decimal_fields.hpp"
#include "decimal_limbs.hpp"

namespace ostrel {

namespace {

std::int64_t limb_exponent_of(std::int64_t lead) {
    return lead >= 0 ? lead / limb_digits * limb_digits
                     : -((-lead + limb_digits - 1) / limb_digits) * limb_digits;
}

std::uint32_t digit_value(char c) { return static_cast<std::uint32_t>(c - '0'); }

// The digits of a significant_digits, one after the other across its runs.
class digit_cursor {
public:
    explicit digit_cursor(const significant_digits& number) : number_(number), at_(number.first[0]) {
        skip_empty_run();
    }
    bool done() const { return run_ == 2; }
    char next() {
        const char c = *at_++;
        skip_empty_run();
        return c;
    }
    // Whether a digit other than 0 is left.
    bool any_non_zero() {
        for (; !done(); skip_to_next_run()) {
            if (std::any_of(at_, number_.last[run_], [](char c) { return c != '0'; })) return true;
        }
        return false;
    }

private:
    void skip_empty_run() {
        while (run_ < 2 && at_ == number_.last[run_]) skip_to_next_run();
    }
    void skip_to_next_run() {
        if (++run_ < 2) at_ = number_.first[run_];
    }

    const significant_digits& number_;
    const char* at_;
    int run_ = 0;
};

// Whether the digits that the grid drops, from `first_dropped` on, move the
// kept ones, whose last limb is `last_limb`, one unit up: above half a unit,
// or exactly half of one (a 5, then zeros only) and the last limb odd.
bool rounds_up(char first_dropped, digit_cursor& rest, std::uint32_t last_limb) {
    if (first_dropped != '5') return first_dropped > '5';
    return rest.any_non_zero() || last_limb % 2 != 0;
}

// One unit more in the last limb; a carry out of the leading limb makes the
// limbs a power of 10^8, eight digits up.
void add_unit(const decimal_fields& fields, std::int64_t& exponent) {
    for (int k = fields.count - 1; k >= 0; --k) {
        if (++fields.limbs[k] < limb_base) return;
        fields.limbs[k] = 0;
    }
    fields.limbs[0] = 1;
    exponent += limb_digits;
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
    digit_cursor digits(number);
    int k = 0;
    int weight = static_cast<int>(number.lead_exponent - exponent);
    std::uint32_t limb = 0;
    while (!digits.done() && k < fields.count) {
        limb = limb * 10 + digit_value(digits.next());
        if (weight-- == 0) {
            fields.limbs[k++] = limb;
            limb = 0;
            weight = limb_digits - 1;
        }
    }
    if (k < fields.count) {
        fields.limbs[k] = limb * powers[weight + 1];  // the digits of a short number end inside it
    } else if (!digits.done()) {
        const char first_dropped = digits.next();
        if (rounds_up(first_dropped, digits, fields.limbs[fields.count - 1])) add_unit(fields, exponent);
    }

    if (exponent > bound || (exponent == bound && !is_power_of_limb_base(fields))) {
        return grid_reading::above_range;
    }
    if (exponent < -bound) return grid_reading::below_range;
    *fields.exponent = static_cast<std::int32_t>(exponent);
    return grid_reading::written;
}

}  // namespace ostrel
