// Tall and wide trees: every tree up to the height bound parses, evaluates,
// lists its variables, copies and is destroyed without exhausting the stack;
// one level more is refused with a clear message.
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

#include "test_support.hpp"

namespace {

using ostrel_test::measure;
using ostrel_test::parse_fails;

constexpr std::size_t bound = 10000;
const std::string too_tall =
    "Expression is nested too deeply: more than 10000 levels of operators, signs, function "
    "calls or brackets";

std::string repeat(const std::string& piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t k = 0; k < times; ++k) text += piece;
    return text;
}

// A text whose tree is `levels` nodes tall (root to deepest leaf), with the
// value it takes for the given x.
struct tall_family {
    const char* name;
    std::string (*text)(std::size_t levels);
    const char* x;
    long (*value)(std::size_t levels);
};

const tall_family families[] = {
    {"sum", [](std::size_t n) { return "x" + repeat("+x", n - 1); }, "1",
     [](std::size_t n) { return static_cast<long>(n); }},
    {"nested brackets",
     [](std::size_t n) { return repeat("x+(", n - 1) + "x" + repeat(")", n - 1); }, "1",
     [](std::size_t n) { return static_cast<long>(n); }},
    {"nested calls", [](std::size_t n) { return repeat("abs(", n - 1) + "x" + repeat(")", n - 1); },
     "-3", [](std::size_t) { return 3L; }},
    {"signs", [](std::size_t n) { return repeat("-", n - 1) + "x"; }, "3",
     [](std::size_t n) { return n % 2 == 1 ? 3L : -3L; }},
};

template <class Tree>
class TallTree : public ::testing::Test {
protected:
    // Parses, measures, evaluates, lists, copies and destroys a tree of
    // every family with `levels` levels.
    static void check_every_family(std::size_t levels) {
        for (const tall_family& family : families) {
            SCOPED_TRACE(family.name);
            auto tree = std::make_shared<Tree>(family.text(levels));
            const ostrel_test::tree_size size = measure(*tree);
            EXPECT_EQ(size.height, levels);
            EXPECT_EQ(tree->get({{"x", family.x}}), family.value(levels));
            std::unordered_set<std::string> names;
            tree->variables(names);
            EXPECT_EQ(names, std::unordered_set<std::string>{"x"});

            const auto copy = std::make_shared<Tree>(*tree);
            tree.reset();  // the copy outlives its source
            EXPECT_EQ(measure(*copy).nodes, size.nodes);
            EXPECT_EQ(copy->get({{"x", family.x}}), family.value(levels));
        }
    }
};

using tall_tree_types = ::testing::Types<ostrel_test::tree16, ostrel_test::tree8192>;
TYPED_TEST_SUITE(TallTree, tall_tree_types, ostrel_test::precision_name);

TYPED_TEST(TallTree, AThousandLevelsWork) { TestFixture::check_every_family(1000); }

TYPED_TEST(TallTree, TheBoundItselfWorks) { TestFixture::check_every_family(bound); }

TYPED_TEST(TallTree, OneLevelPastTheBoundIsRefused) {
    for (const tall_family& family : families) {
        EXPECT_TRUE(parse_fails<TypeParam>(family.text(bound + 1), too_tall)) << family.name;
    }
}

TYPED_TEST(TallTree, BracketsNestUpToTheBound) {
    const TypeParam tree(repeat("(", bound) + "x" + repeat(")", bound));
    EXPECT_EQ(ostrel_test::shape(tree), "v:x");
    EXPECT_TRUE(parse_fails<TypeParam>(repeat("(", bound + 1) + "x" + repeat(")", bound + 1),
                                       too_tall));
}

// Refused at once, before thousands of levels are built.
TEST(HugeText, AMillionTermsAreRefused) {
    EXPECT_TRUE(parse_fails("x" + repeat("+x", 999999), too_tall));
    EXPECT_TRUE(parse_fails(repeat("-", 1000000) + "x", too_tall));
    EXPECT_TRUE(parse_fails(repeat("(", 1000000) + "x" + repeat(")", 1000000), too_tall));
    EXPECT_TRUE(parse_fails(repeat("abs(", 1000000) + "x" + repeat(")", 1000000), too_tall));
}

// A balanced tree of 2^20 - 1 nodes: (x+x)+(x+x) doubled again and again.
TEST(HugeText, AMillionNodesInAWideTree) {
    std::string text = "x";
    for (int level = 1; level < 20; ++level) text = "(" + text + ")+(" + text + ")";
    auto tree = std::make_shared<ostrel_test::tree16>(text);
    const ostrel_test::tree_size size = measure(*tree);
    EXPECT_EQ(size.nodes, (1u << 20) - 1);
    EXPECT_EQ(size.height, 20u);
    EXPECT_EQ(tree->get({{"x", "1"}}), 1 << 19);

    const auto copy = std::make_shared<ostrel_test::tree16>(*tree);
    tree.reset();
    EXPECT_EQ(measure(*copy).nodes, size.nodes);
}

}  // namespace
