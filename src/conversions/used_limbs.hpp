// How many of a decimal number's limbs are in use: up to the last one that is
// not zero. A short value (1.25, a small integer) at thousands of digits has
// a thousand limbs of zeros after it, which a test of one limb a step takes
// longer to pass than the operation on the value takes.
#pragma once

#include <cstdint>

namespace ostrel {

// The count of the first limbs up to the last one of `count` that is not
// zero; one where all are zero.
inline int used_limb_count(const std::uint32_t* limbs, int count) {
    constexpr int block = 64;  // tested together, in vector registers
    while (count > block) {
        const std::uint32_t* const first = limbs + count - block;
        std::uint32_t any = 0;
        for (int k = 0; k < block; ++k) any |= first[k];
        if (any != 0) break;
        count -= block;
    }
    while (count > 1 && limbs[count - 1] == 0) --count;
    return count;
}

}  // namespace ostrel
