// The text of a binary part is the number library's own, digit for digit,
// whatever the number, the digit count and the format flags.
#include <cstdint>
#include <ios>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversions/part_text.hpp"
#include "numbers/numbers.hpp"

namespace {

template <unsigned P>
void compare_with_the_library(std::uint32_t seed) {
    using part = ostrel::mp_complex_part_<P>;
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> exponent(-1200, 1200);
    std::uniform_int_distribution<int> digit(0, 9);
    const std::vector<std::streamsize> digit_counts = {0, 1, 2, 5, 6, 11, 12, P - 1, P, P + 7, 2 * P, -3};
    const std::ios_base::fmtflags scientific = std::ios_base::scientific;
    const std::ios_base::fmtflags fixed = std::ios_base::fixed;
    const std::vector<std::ios_base::fmtflags> flag_sets = {
        std::ios_base::fmtflags(0), scientific, fixed, scientific | std::ios_base::showpos,
        fixed | std::ios_base::showpoint, std::ios_base::showpoint, scientific | fixed};

    // 13/128 and 33/32768 lie just above a power of ten with a binary
    // exponent that guesses one below it: their last digits are exact ties at
    // 6 and 12 digits, and 5 and 11 digits put them below one half.
    std::vector<part> numbers = {part(1), part(-1), part("0.5"), part("9.5"), part("0.125"),
                                 part("999999.5"), part("1e-300"), part("-12345678901234567890"),
                                 part("0.1015625"), part("-0.001007080078125")};
    for (int k = 0; k < 40; ++k) {
        std::string text = k % 3 == 0 ? "-" : "";
        for (unsigned d = 0; d < P + 3; ++d) text += static_cast<char>('0' + digit(random));
        text += "e" + std::to_string(exponent(random));
        numbers.emplace_back(text.c_str());
        numbers.push_back(ldexp(numbers.back(), exponent(random)));  // binary neighbours
    }
    for (const part& number : numbers) {
        for (const std::streamsize digits : digit_counts) {
            for (const auto flags : flag_sets) {
                ASSERT_EQ(ostrel::library_part_text(number, digits, flags), number.str(digits, flags))
                    << "digits " << digits << ", flags " << flags;
            }
        }
    }
}

TEST(PartText, IsTheLibrarysAt16Digits) { compare_with_the_library<16>(16); }
TEST(PartText, IsTheLibrarysAt64Digits) { compare_with_the_library<64>(64); }
TEST(PartText, IsTheLibrarysAt1024Digits) { compare_with_the_library<1024>(1024); }

}  // namespace
