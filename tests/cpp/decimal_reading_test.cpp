// Reading real number texts: the grammar of a number decided before the
// library reads, one message for every refusal, and the texts handed on
// where the library's own exponent arithmetic would overflow. The library
// itself, on texts that it reads safely, is the oracle.
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "conversions/decimal_reading.hpp"
#include "test_support.hpp"

namespace {

using ostrel::decimal_reading_text;
using ostrel_test::for_every_text;
using ostrel_test::throws_exactly;
using ostrel_test::tree16;
using ostrel_test::tree8192;

std::string unreadable(const std::string& text) {
    return "Unable to parse the string \"" + text + "\" as a floating point value.";
}

::testing::AssertionResult refused(const std::string& text) {
    return throws_exactly<std::runtime_error>(
        [&] { decimal_reading_text(text.c_str(), text.size()); }, unreadable(text));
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

TEST(DecimalReading, KeepsEveryTextThatTheLibraryReads) {
    for (const char* text :
         {"0", "-0", "+7", "1.5", "-2.5e-3", "0.", ".5", "007", "00.00", "1e+05", "1E005",
          "1e0000000000000000000000005", "1e-2147483648", "1e2147483647", "-1e-2147483647",
          "0e2147483647", "0.0e-2147483648", "inf", "-INF", "+infinity", "INFINITY", "nan",
          "-NAN", "NaN", "12345678e2147483640", "123456789e2147483639", "0.001e-2147483645"}) {
        EXPECT_EQ(decimal_reading_text(text, std::strlen(text)), text);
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
            const std::string handed_on = decimal_reading_text(text.c_str(), text.size());
            EXPECT_EQ(handed_on, text);
            return handed_on == text;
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

struct rewrite_case {
    const char* text;
    const char* handed_on;
};

class Rewrite : public ::testing::TestWithParam<rewrite_case> {};

TEST_P(Rewrite, HandsOnATextThatTheLibraryReadsSafely) {
    const char* const text = GetParam().text;
    EXPECT_EQ(decimal_reading_text(text, std::strlen(text)), GetParam().handed_on);
}

// The exponent of the first significant digit decides: beyond the 32-bit
// range the number overflows (the sign's infinity) or underflows (zero).
INSTANTIATE_TEST_SUITE_P(
    NearTheExponentBounds, Rewrite,
    ::testing::Values(rewrite_case{"99999999999999999999e2147483640", "1e2147483647"},
                      rewrite_case{"-99999999999999999999e2147483640", "-1e2147483647"},
                      rewrite_case{"+123456789.5e2147483640", "+1e2147483647"},
                      rewrite_case{"10e2147483647", "1e2147483647"},
                      rewrite_case{"0.000001e-2147483645", "1e-2147483647"},
                      rewrite_case{"-0.000001e-2147483645", "-1e-2147483647"},
                      rewrite_case{"0.01e-2147483647", "1e-2147483647"},
                      rewrite_case{".1e-2147483648", "1e-2147483647"}));

std::string long_text(std::size_t digits) { return std::string(digits, '3'); }

std::string handed_on(const std::string& text) { return decimal_reading_text(text.c_str(), text.size()); }

TEST(DecimalReading, CutsALongTextToItsLeadingDigits) {
    const std::size_t kept = ostrel::max_read_digits;
    const std::string cut = "3." + long_text(kept - 1);
    EXPECT_EQ(handed_on(long_text(kept)), long_text(kept));
    EXPECT_EQ(handed_on(long_text(kept + 1)), cut + "e" + std::to_string(kept));
    EXPECT_EQ(handed_on("-0.00" + long_text(kept) + "e-5"), "-" + cut + "e-8");
    EXPECT_EQ(handed_on("1" + long_text(kept) + "e2147483600"), "1e2147483647");
    EXPECT_EQ(handed_on("." + std::string(kept, '0')), "." + std::string(kept, '0'));
}

// Long texts are handed on shortened; the library reads the original alike.
template <class Number>
void expect_long_texts_read_alike() {
    const std::string digits = "9" + long_text(3 * ostrel::max_read_digits) + "7";
    for (const std::string& text :
         {digits, "-" + digits + "e-123", "0." + std::string(ostrel::max_read_digits, '0') +
                                              digits + "e40000",
          "12." + digits + "E+0077", digits + "e-67100000", "-" + digits + "e67000000",
          std::string(ostrel::max_read_digits, '0') + "1." + digits}) {
        const std::string shortened = handed_on(text);
        EXPECT_LT(shortened.size(), ostrel::max_read_digits + 20);
        EXPECT_EQ(Number(shortened.c_str()), Number(text.c_str())) << text.substr(0, 40);
    }
}

TEST(DecimalReading, LongTextsReadAsTheLibraryReadsThem) {
    expect_long_texts_read_alike<tree16::number_type>();
    expect_long_texts_read_alike<tree8192::number_type>();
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
