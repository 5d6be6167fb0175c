// Exact decimal digits of a binary mantissa by GMP's integer arithmetic.
#pragma once

#include <cstddef>
#include <string>

namespace ostrel {

// How the dropped fraction of a quotient compares with one half.
enum class fraction_part { below_half = 0, half = 1, above_half = 2 };

// Writes into `digits` the integer part of m * 2^-shift * 5^power_of_five,
// where m is the unsigned integer of `count` limbs of `limb_size` bytes,
// least significant first ("0" when it is zero), and returns how the rest of
// it compares with one half.
fraction_part scaled_digits(const void* limbs, std::size_t count, std::size_t limb_size,
                            long long shift, long long power_of_five, std::string& digits);

}  // namespace ostrel
