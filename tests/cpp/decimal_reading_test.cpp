// Reading real number texts: the grammar of a number decided before the
// library reads, one message for every refusal, the numbers whose exponent
// the library's own arithmetic would overflow, and the digits beyond the
// grid rounded. The library itself, on texts that it reads exactly, is the
// oracle, and on longer ones the grid rounding worked out on the digits
// (grid_oracle.hpp).
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "grid_oracle.hpp"
#include "test_support.hpp"

namespace {

using ostrel_test::for_every_text;
using ostrel_test::rounded_on_grid;
using ostrel_test::throws_exactly;
using ostrel_test::tree16;
using ostrel_test::tree24;
using ostrel_test::tree8192;

std::string unreadable(const std::string& text) {
    return "Unable to parse the string \"" + text + "\" as a floating point value.";
}

::testing::AssertionResult refused(const std::string& text) {
    return throws_exactly<std::runtime_error>([&] { tree16::number_from_text(text); }, unreadable(text));
}

// Whether ostrel reads `text` as the number that the library reads from
// `library_text`, its sign and NaN alike.
template <class Tree>
::testing::AssertionResult reads_as(const std::string& text, const std::string& library_text) {
    using number = typename Tree::number_type;
    const number read = Tree::number_from_text(text);
    const number expected(library_text.c_str());
    if (isnan(expected) ? isnan(read) : read == expected && signbit(read) == signbit(expected)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << text.substr(0, 60) << " reads as " << read.str(0, std::ios_base::scientific)
                                         << ", not " << expected.str(0, std::ios_base::scientific);
}

// The library also reads texts that are no number: one without a digit
// before its exponent (e5, ".") as a zero or a failure in std::stol, one
// that only begins with a NaN spelling (nanxyz) as NaN, and an infinity or
// NaN followed by an exponent (infe5) as that special value. Those are
// refused: a number has a digit before its exponent, or is a special word
// after its sign and nothing else.
bool is_number(const std::string& text) {
    std::string mantissa = text.substr(0, text.find('e'));
    if (mantissa == text) mantissa = text.substr(0, text.find('E'));
    const std::size_t sign = !mantissa.empty() && (mantissa[0] == '-' || mantissa[0] == '+');
    const std::string word = text.substr(sign);
    for (const char* special : {"inf", "INF", "infinity", "INFINITY", "nan", "NAN", "NaN"}) {
        if (word == special) return true;
    }
    return mantissa.find_first_of("0123456789") != std::string::npos &&
           mantissa.find_first_not_of("+-.0123456789") == std::string::npos;
}

template <class Number>
bool library_reads(const std::string& text) {
    try {
        Number number(text.c_str());
    } catch (const std::exception&) {
        return false;
    }
    return is_number(text);
}

TEST(DecimalReading, ReadsEveryTextThatTheLibraryReadsExactly) {
    for (const char* text :
         {"0", "-0", "+7", "1.5", "-2.5e-3", "0.", ".5", "007", "00.00", "1e+05", "1E005",
          "1e0000000000000000000000005", "1e-2147483648", "1e2147483647", "-1e-2147483647",
          "0e2147483647", "0.0e-2147483648", "inf", "-INF", "+infinity", "INFINITY", "nan",
          "-NAN", "NaN", "12345678e2147483640", "123456789e2147483639", "0.001e-2147483645"}) {
        EXPECT_TRUE(reads_as<tree16>(text, text));
        EXPECT_TRUE(library_reads<tree16::number_type>(text)) << text;
    }
}

TEST(DecimalReading, RefusesWithOneMessageWhatTheLibraryCannotRead) {
    for (const char* text :
         {"", "-", "+", "e5", "e8", "-e0", "E5", "yy", "1.5.5", "--1", "+-1", " 1", "1 ", "1,5",
          "0x1", "1L", "1.5L", "Inf", "Infinity", "na", "-nane", "nan1e", "nanE", "1e", "1e+",
          "1e-", "1ex", "1e5x", "1E5e3", "1e5E3", "1e1.5", "1e 5", "1e--5", "1e2147483648",
          "1e-2147483649", "1e99999999999", "\"1\"", "%s", ".", "-.", "+.e", ".e5", "infe5",
          "INFE-5", "nanxyz", "nan e5", "NaNE5", "nanEEe5"}) {
        EXPECT_TRUE(refused(text));
    }
}

// Every text over `alphabet` of up to `max_length` characters; returns how
// many of them the library reads.
std::size_t expect_agreement_on_short_texts(const std::string& alphabet, std::size_t max_length) {
    std::size_t readable = 0;
    for_every_text(alphabet, max_length, [&](const std::string& text) {
        const bool expected = library_reads<tree16::number_type>(text);
        readable += expected ? 1 : 0;
        if (expected) {
            const ::testing::AssertionResult read = reads_as<tree16>(text, text);
            EXPECT_TRUE(read);
            return static_cast<bool>(read);
        }
        const ::testing::AssertionResult refusal = refused(text);
        EXPECT_TRUE(refusal) << '"' << text << '"';
        return static_cast<bool>(refusal);
    });
    return readable;
}

TEST(DecimalReading, AgreesWithTheLibraryOnEveryShortText) {
    // Each sample holds plenty of both answers.
    EXPECT_GT(expect_agreement_on_short_texts("+-.09eE", 6), 2500u);
    EXPECT_GT(expect_agreement_on_short_texts("-9enaif", 6), 30u);
    EXPECT_GT(expect_agreement_on_short_texts("+NAIFE.", 5), 3u);
}

struct bound_case {
    const char* text;
    const char* read_as;  // by the library
};

class NearTheBounds : public ::testing::TestWithParam<bound_case> {};

TEST_P(NearTheBounds, ReadsTheNumberOfItsFirstDigit) {
    EXPECT_TRUE(reads_as<tree16>(GetParam().text, GetParam().read_as));
    EXPECT_TRUE(reads_as<tree8192>(GetParam().text, GetParam().read_as));
}

// The exponent of the first significant digit decides: beyond the 32-bit
// range the number overflows (the sign's infinity) or underflows (zero).
INSTANTIATE_TEST_SUITE_P(
    ExponentBounds, NearTheBounds,
    ::testing::Values(bound_case{"99999999999999999999e2147483640", "1e2147483647"},
                      bound_case{"-99999999999999999999e2147483640", "-1e2147483647"},
                      bound_case{"+123456789.5e2147483640", "+1e2147483647"},
                      bound_case{"10e2147483647", "1e2147483647"},
                      bound_case{"0.000001e-2147483645", "1e-2147483647"},
                      bound_case{"-0.000001e-2147483645", "-1e-2147483647"},
                      bound_case{"0.01e-2147483647", "1e-2147483647"},
                      bound_case{".1e-2147483648", "1e-2147483647"}));

std::string long_text(std::size_t digits) { return std::string(digits, '3'); }

// Long texts of every shape read as the grid rounding of their digits.
template <class Tree>
void expect_long_texts_rounded() {
    using number = typename Tree::number_type;
    const std::size_t many = 3 * static_cast<std::size_t>(std::numeric_limits<number>::max_digits10);
    const std::string digits = "9" + long_text(many) + "7";
    const std::string nines = std::string(many, '9');
    for (const std::string& text :
         {digits, "-" + digits + "e-123", "0." + std::string(many, '0') + digits + "e40000",
          "12." + digits + "E+0077", digits + "e-67100000", "-" + digits + "e67000000",
          std::string(many, '0') + "1." + digits, nines, "0." + nines, "-" + nines + "e-67108864",
          "1." + std::string(many, '0') + "5", "1.5" + std::string(many, '0'), nines + "e67108863",
          "9.99" + nines + "e-67108865", "1.0" + std::string(many, '0') + "1e67108864",
          long_text(many) + "5" + std::string(many, '0') + "1"}) {
        EXPECT_TRUE(reads_as<Tree>(text, rounded_on_grid<number>(text)));
    }
}

TEST(DecimalReading, LongTextsRoundOntoTheGrid) {
    expect_long_texts_rounded<tree16>();
    expect_long_texts_rounded<tree24>();
    expect_long_texts_rounded<tree8192>();
}

template <class Tree>
void expect_bounds_read_soundly() {
    using number = typename Tree::number_type;
    const number inf = std::numeric_limits<number>::infinity();
    const Tree tree("x");
    EXPECT_EQ(tree.get({{"x", "99999999999999999999e2147483640"}}), inf);
    EXPECT_EQ(tree.get({{"x", "-99999999999999999999e2147483640"}}), -inf);
    EXPECT_EQ(tree.get({{"x", "0.000001e-2147483645"}}), 0);
    // A negative number that underflows is the library's zero, the same as
    // it reads at the bound itself.
    const number tiny = tree.get({{"x", "-0.000001e-2147483645"}});
    EXPECT_EQ(tiny, 0);
    EXPECT_EQ(boost::multiprecision::signbit(tiny),
              boost::multiprecision::signbit(number("-1e-2147483647")));
    // Literals are read alike.
    EXPECT_EQ(Tree("99999999999999999999e2147483640").get({}), inf);
    EXPECT_EQ(Tree("0.000001e-2147483645+0").get({}), 0);
}

TEST(DecimalReading, NumbersBeyondTheExponentBoundsAreInfiniteOrZero) {
    expect_bounds_read_soundly<tree16>();
    expect_bounds_read_soundly<tree8192>();
}

TEST(DecimalReading, RefusesANulAndNamesIt) {
    const tree16 tree("x");
    EXPECT_TRUE(throws_exactly<std::runtime_error>(
        [&] { tree.get({{"x", std::string("2\0" "1", 3)}}); }, unreadable("2\\x001")));
    EXPECT_TRUE(throws_exactly<std::runtime_error>(
        [&] { tree.get({{"x", std::string("\0", 1)}}); }, unreadable("\\x00")));
}

TEST(DecimalReading, LiteralsKeepTheParsersMessage) {
    EXPECT_TRUE(ostrel_test::parse_fails("1e99999999999", "Unknown number value: 1e99999999999"));
    EXPECT_TRUE(ostrel_test::parse_fails("2*1e-2147483649", "Unknown number value: 1e-2147483649"));
}

}  // namespace
