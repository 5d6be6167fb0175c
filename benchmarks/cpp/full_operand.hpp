// The operands of the C++ benchmarks that fill every limb.
#pragma once

#include <limits>
#include <random>
#include <string>

namespace ostrel_bench {

// Random digits in every limb, eight of them before the point.
template <class T>
T full_operand(std::mt19937& random) {
    const unsigned limbs = std::numeric_limits<T>::max_digits10 / 8;
    std::string digits(1, static_cast<char>('1' + random() % 9));
    while (digits.size() < 8 * limbs) digits += static_cast<char>('0' + random() % 10);
    digits.insert(8, ".");
    return T(digits.c_str());
}

}  // namespace ostrel_bench
