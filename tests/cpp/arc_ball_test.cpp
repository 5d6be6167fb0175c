// The arc sine's and cosine's balls (eval_real/arc_ball.cpp) hold the exact
// value and are as narrow as Arb's own, on both sides of the precision where
// the short angle's correction takes over: random arguments, exact and as the
// ball of a rounding, and the hard ones near 0, near +-1 (where Arb's own arc
// cosine cancels), near 1/sqrt(2) where the quotient turns over, and where
// small quotients, near 0 and near +-1, go back to the quotient's arc tangent.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversions/arb_header.hpp"
#include "conversions/function_kernels.hpp"

namespace {

struct ball {
    arb_t value;
    ball() { arb_init(value); }
    ~ball() { arb_clear(value); }
    ball(const ball&) = delete;
    ball& operator=(const ball&) = delete;
};

struct arc_function {
    const char* name;
    void (*ours)(arb_ptr, arb_srcptr, slong);
    void (*arb)(arb_ptr, arb_srcptr, slong);
};
const arc_function arc_functions[] = {
    {"asin", ostrel::arc_sine_ball, arb_asin},
    {"acos", ostrel::arc_cosine_ball, arb_acos},
};

// Bits of 16 and 1000 digits, either side of the correction's threshold, and
// of 4096 and 8192 digits (with the evaluator's 24 guard bits).
const slong precisions[] = {78, 3346, 3399, 3400, 3426, 13632, 27237};

// The texts of the arguments at `bits`: Arb reads each to nearest at the bits
// of the argument's reading, as the evaluator does.
std::vector<std::string> argument_texts(slong bits, std::mt19937_64& random) {
    // Where the quotient is 2^-(bits/20): x of that size, or 1 - |x| of its square.
    const std::string switch_digits = std::to_string(bits / 66);
    const std::string switch_nines(static_cast<std::size_t>(bits / 33), '9');
    std::vector<std::string> texts = {
        "0.7", "-0.7", "0.5", "-0.5", "1e-30", "-3e-7", "0.9999999999", "-0.9999999999",
        "0.70710678118654752440084436210484903928483593768847403658833986899536623923105351942519",
        "-0.70710678118654752440084436210484903928483593768847403658833986899536623923105351942519",
        "0.707106781", "0.707106782", "1e-" + switch_digits, "4e-" + switch_digits, "-2.5e-" + switch_digits,
        "1e-" + std::to_string(bits / 100 + 1), "1e-" + std::to_string(bits / 40 + 1),
        "0." + switch_nines, "-0." + switch_nines, "0." + switch_nines + "9", "-0." + switch_nines.substr(1) + "8",
        "1e-1233", "0.99999999999999999999999999999999999999999", "-0.999999999999999999999999999999999",
        "0." + std::string(static_cast<std::size_t>(bits / 7), '9'),
        "-0." + std::string(static_cast<std::size_t>(bits / 7), '9'),
        "0." + std::string(static_cast<std::size_t>(bits * 3 / 10 - 2), '9'),
        "-0." + std::string(static_cast<std::size_t>(bits * 3 / 10 - 2), '9'),
    };
    for (int k = 0; k < 8; ++k) {
        std::string text = random() % 2 == 0 ? "0." : "-0.";
        for (slong d = 0; d < bits * 3 / 10; ++d) text += static_cast<char>('0' + random() % 10);
        texts.push_back(text + (k < 2 ? "e-" + std::to_string(1 + random() % 40) : ""));
    }
    return texts;
}

// The argument's midpoint as an exact ball, or the ball of its rounding.
void set_argument(arb_ptr x, const std::string& text, slong bits, bool as_rounding) {
    arb_set_str(x, text.c_str(), bits + 16);
    if (!as_rounding) mag_zero(arb_radref(x));
}

TEST(ArcBall, HoldsTheExactValueAsNarrowAsArbs) {
    std::mt19937_64 random(29);
    ball x, ours, theirs, exact;
    for (const slong bits : precisions) {
        for (const std::string& text : argument_texts(bits, random)) {
            for (const bool as_rounding : {false, true}) {
                set_argument(x.value, text, bits, as_rounding);
                for (const arc_function& f : arc_functions) {
                    f.ours(ours.value, x.value, bits);
                    f.arb(theirs.value, x.value, bits);
                    // Arb's value of the midpoint, far more exact than the ball.
                    arb_set_arf(exact.value, arb_midref(x.value));
                    f.arb(exact.value, exact.value, 2 * bits + 256);
                    const std::string label = std::string(f.name) + "(" + text.substr(0, 40) + ") at " +
                                              std::to_string(bits) + (as_rounding ? " bits, rounded" : " bits");
                    // A rounding that reaches +-1 has no finite ball, Arb's or ours.
                    ASSERT_EQ(arb_is_finite(ours.value), arb_is_finite(theirs.value)) << label;
                    if (!arb_is_finite(theirs.value)) continue;
                    EXPECT_TRUE(arb_contains(ours.value, exact.value)) << label;
                    EXPECT_GE(arb_rel_accuracy_bits(ours.value), arb_rel_accuracy_bits(theirs.value) - 2) << label;
                    if (!as_rounding) {
                        EXPECT_GE(arb_rel_accuracy_bits(ours.value), bits - 4) << label;
                    }
                }
            }
        }
    }
}

TEST(ArcBall, LeavesZeroOneAndBeyondToArb) {
    ball x, ours, theirs;
    for (const char* text : {"0", "1", "-1", "1.5", "-2", "1.0000000000000000000000001"}) {
        for (const arc_function& f : arc_functions) {
            for (const slong bits : {slong{78}, slong{13632}}) {
                arb_set_str(x.value, text, bits);
                f.ours(ours.value, x.value, bits);
                f.arb(theirs.value, x.value, bits);
                EXPECT_TRUE(arb_equal(ours.value, theirs.value)) << f.name << "(" << text << ") at " << bits;
            }
        }
    }
}

}  // namespace
