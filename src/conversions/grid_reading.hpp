// A decimal number given by its digits, rounded onto the grid of a real
// number: every limb that the number holds (decimal_fields.hpp), the leading
// one not zero, to nearest with ties to even, as every real operation rounds
// its result. Value texts, literals and floats are read through it, so that
// digits beyond the grid round rather than fall off.
#pragma once

#include <cstdint>

namespace ostrel {

struct decimal_fields;

// The digits of a finite, non-zero number: up to two runs of digit
// characters, read one after the other (a text's digits before and after
// its point), the first digit not zero; the exponent of that first digit
// and the sign.
struct significant_digits {
    const char* first[2] = {nullptr, nullptr};
    const char* last[2] = {nullptr, nullptr};
    std::int64_t lead_exponent = 0;
    bool negative = false;
};

// How a number went into the fields of a real number.
enum class grid_reading {
    written,      // the fields hold it, rounded onto the grid
    above_range,  // it rounds above 10^bound: an infinity of its sign
    below_range,  // it rounds below 10^-bound: zero
    by_library,   // a zero, an infinity or a NaN, which the library reads as written
};

// The exponent of the limb that holds the digit at 10^order: the multiple
// of 8 at or below it.
std::int64_t limb_exponent_of(std::int64_t order);

// Writes `number`, rounded onto the grid, into the fields of a
// default-constructed number (+0), with its sign; a number that rounds
// beyond the range (its rounded magnitude above 10^bound or below
// 10^-bound) leaves only the sign in the fields, which then hold no value.
// The time grows with the digits that the grid holds, not with those
// beyond it: of these, only the first and, where it is a 5, the first other
// than 0 after it are read.
grid_reading read_onto_grid(const significant_digits& number, const decimal_fields& fields);

}  // namespace ostrel
