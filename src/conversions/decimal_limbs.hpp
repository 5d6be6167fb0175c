// The integer of a decimal number's limbs (eight digits each, most
// significant first) in GMP, and back.
#pragma once

#include <cstdint>
#include <string>

#include <gmp.h>

namespace ostrel {

inline constexpr std::uint32_t limb_base = 100000000;  // a limb holds eight decimal digits
inline constexpr int limb_digits = 8;

// Sets `integer` to the integer of `count` limbs; `digits` is a buffer.
void integer_of_limbs(mpz_ptr integer, const std::uint32_t* limbs, int count, std::string& digits);

// Writes the integer q, of `count` limbs (its leading one not zero), into
// `limbs`; q is overwritten and `digits` is a buffer.
void limbs_of_integer(mpz_ptr q, std::uint32_t* limbs, int count, std::string& digits);

}  // namespace ostrel
