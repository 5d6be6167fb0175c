// The real type's numbers read from texts and written to texts without the
// library's reader and writer give the library's own numbers and texts, digit
// for digit: the library is the oracle on every text, count and flag set,
// reading a text with more digits than the number holds once it is rounded
// onto the grid (grid_oracle.hpp), where the library's reader would cut it.
#include <cstdint>
#include <ios>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversions/decimal_writing.hpp"
#include "eval_real/treecalc.hpp"
#include "grid_oracle.hpp"
#include "test_support.hpp"

namespace {

using ostrel_test::digits;
using ostrel_test::digits_name;

template <class Digits>
class DecimalTexts : public ::testing::Test {};
using some_precisions = ::testing::Types<digits<16>, digits<24>, digits<64>, digits<256>>;
TYPED_TEST_SUITE(DecimalTexts, some_precisions, digits_name);

// Texts of every shape that the grammar allows: signs, leading and trailing
// zeros, points anywhere, more digits than the type holds, exponents near
// and far, up to the bounds of the type.
std::vector<std::string> sample_texts(unsigned precision, std::uint32_t seed) {
    std::vector<std::string> texts = {
        "1", "-1", "+1", "7.", ".5", "-.5", "0.000123", "00012.3400", "99999999", "100000000",
        "12345678.87654321", "0.99999999999999999999999999999999", "1e8", "1e-8", "1E7", "5e-1",
        "123e+0007", "-0.0000000001e-00", "1e67108855", "-1e-67108855", "9.99e67108850",
        "1e67108863", "1e-67108863", "1e67108864", "1e-67108864", "1e99999999", "1e-99999999",
        "0", "-0", "0.000", "0e5", "inf", "-inf", "nan"};
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<unsigned> length(1, 3 * precision + 20);
    std::uniform_int_distribution<int> choice(0, 7);
    std::uniform_int_distribution<int> exponent(-3000, 3000);
    for (int k = 0; k < 400; ++k) {
        std::string text = choice(random) == 0 ? "-" : choice(random) == 0 ? "+" : "";
        const unsigned count = length(random);
        std::string digits_text;
        for (unsigned d = 0; d < count; ++d) digits_text += static_cast<char>('0' + digit(random));
        if (choice(random) < 2) digits_text.insert(0, std::string(1 + count % 11, '0'));
        if (choice(random) < 2) digits_text += std::string(1 + count % 13, '0');
        if (choice(random) < 6) {
            digits_text.insert(digits_text.begin() + static_cast<std::ptrdiff_t>(
                                                         random() % (digits_text.size() + 1)),
                               '.');
        }
        text += digits_text;
        if (choice(random) < 3) text += (choice(random) < 4 ? "e" : "E") + std::to_string(exponent(random));
        texts.push_back(text);
    }
    return texts;
}

TYPED_TEST(DecimalTexts, ReadAsTheLibraryReadsThemRounded) {
    using number = ostrel::mp_real_<TypeParam::value>;
    using tree = ostrel::treecalc<number>;
    for (const std::string& text : sample_texts(TypeParam::value, 11)) {
        const bool special = text.find_first_of("infa") != std::string::npos;
        const number expected((special ? text : ostrel_test::rounded_on_grid<number>(text)).c_str());
        const number read = tree::number_from_text(text);
        if (isnan(expected)) {
            EXPECT_TRUE(isnan(read)) << text;
            continue;
        }
        EXPECT_EQ(read, expected) << text;
        EXPECT_EQ(signbit(read), signbit(expected)) << text;
        EXPECT_EQ(read.str(0, std::ios_base::scientific), expected.str(0, std::ios_base::scientific))
            << text;
    }
}

// Only the text up to its first NUL is read, and a refusal names just that.
TEST(DecimalTexts, ANulIsNoPartOfANumber) {
    using tree = ostrel_test::tree16;
    EXPECT_TRUE(ostrel_test::throws_exactly<std::runtime_error>(
        [] { tree::number_from_text(std::string("2.5\0" "77", 6)); },
        "Unable to parse the string \"2.5\\x0077\" as a floating point value."));
    EXPECT_TRUE(ostrel_test::throws_exactly<std::runtime_error>(
        [] { tree::number_from_text(std::string("2.5x\0" "7", 6)); },
        "Unable to parse the string \"2.5x\\x007\" as a floating point value."));
}

// The text, or the message of what the writer throws.
template <class Write>
std::string outcome(Write write) {
    try {
        return write();
    } catch (const std::exception& error) {
        return std::string("throws ") + error.what();
    }
}

TYPED_TEST(DecimalTexts, WrittenAsTheLibraryWrites) {
    using number = ostrel::mp_real_<TypeParam::value>;
    constexpr std::streamsize P = TypeParam::value;
    std::vector<number> numbers = {number(0), -number(0), number(1), number("0.5"),
                                   number("9.5"), number("0.125"), number("-0.0125"),
                                   number("99999999.5"), number("0.000999999999"),
                                   number(1) / 3, number(2) / 3, -number(1) / 7,
                                   number("9.999999999999999999999999999999999999999999999999")};
    for (const std::string& text : sample_texts(TypeParam::value, 23)) {
        const number value(text.c_str());
        // Far exponents in fixed notation would write millions of digits.
        if (!isfinite(value) || abs(value.backend().order()) > 5000) continue;
        numbers.push_back(value);
        numbers.push_back(value * value / 7);  // every limb in use
    }
    const std::ios_base::fmtflags fixed = std::ios_base::fixed;
    const std::ios_base::fmtflags scientific = std::ios_base::scientific;
    const std::vector<std::ios_base::fmtflags> flag_sets = {
        std::ios_base::fmtflags(0), fixed, scientific, fixed | scientific,
        std::ios_base::showpos, std::ios_base::showpoint, fixed | std::ios_base::showpoint,
        scientific | std::ios_base::uppercase | std::ios_base::showpos};
    const std::vector<std::streamsize> counts = {0, 1, 2, 3, 7, 8, 9, 15, 16, 17, P - 1, P, P + 1,
                                                 P + 8, P + 30, 3 * P, -3};
    for (const number& value : numbers) {
        for (const std::ios_base::fmtflags flags : flag_sets) {
            for (std::streamsize count : counts) {
                EXPECT_EQ(outcome([&] { return ostrel::decimal_text(value, count, flags); }),
                          outcome([&] { return value.str(count, flags); }))
                    << value.str(0, scientific) << " " << count << " " << flags;
            }
            if (!(flags & scientific) && (flags & fixed)) {
                // Negative counts round to the left of the point; at the
                // count that rounds just above the leading digit both fail.
                for (std::streamsize count = -12; count < 0; ++count) {
                    EXPECT_EQ(outcome([&] { return ostrel::decimal_text(value, count, flags); }),
                              outcome([&] { return value.str(count, flags); }))
                        << value.str(0, scientific) << " " << count;
                }
            }
        }
    }
}

}  // namespace
