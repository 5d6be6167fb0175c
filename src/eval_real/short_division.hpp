// The correctly rounded quotient by a short divisor, one of few limbs in use
// (an integer coefficient, x/3, 1/7, a factorial): long division straight on
// the dividend's limbs, without turning either operand into a binary integer
// and the quotient back into decimal limbs, which at thousands of digits
// costs more than the division itself.
#pragma once

#include <cstdint>

#include "../conversions/decimal_fields.hpp"

namespace ostrel {

// Divisors of at most this many limbs in use are short: their value fits in
// four 64-bit words, which the long division keeps in registers.
inline constexpr int max_short_divisor_limbs = 8;

// Replaces the `count` limbs of `dividend` (A, its leading limb not zero) by
// those of A 10^(8 shift) / B rounded to nearest, ties to even, where B is
// the integer of the `used` limbs of `divisor` (1 <= used <=
// max_short_divisor_limbs, the leading one not zero) and shift is used - 1,
// or used where A is below B 10^(8 (count - used)) (`below`): the quotient
// then has `count` limbs, the leading one not zero, as divide_decimal has it.
void divide_by_short(const decimal_fields& dividend, const std::uint32_t* divisor, int used, bool below);

}  // namespace ostrel
