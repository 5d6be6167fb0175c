// Copies of a tree are deep: they share no node with their source, keep
// every digit of its numbers and outlive it, and the source outlives them.
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "eval_real/parser_text.hpp"
#include "test_support.hpp"

namespace {

using ostrel_test::shape;
using ostrel_test::tree8192;

// Collects the address of every node reachable through left and right, using an explicit stack.
// Keeping them as a set lets two trees be compared by identity.
template <class Node>
std::set<const Node*> nodes_of(const Node& root) {
    std::set<const Node*> nodes;
    std::vector<const Node*> pending{&root};
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        nodes.insert(node);
        if (node->left) pending.push_back(node->left.get());
        if (node->right) pending.push_back(node->right.get());
    }
    return nodes;
}

// Equal shapes and node counts with no address in common show that the copy is deep.
TEST(TreeCopy, SharesNoNodeWithItsSource) {
    const tree8192 source("sin(x)*y-(pi+0.1)");
    const tree8192 copy(source);
    EXPECT_EQ(shape(copy), shape(source));
    EXPECT_EQ(shape(copy), "f:-(f:*(f:sin(v:x) v:y) f:+(n:pi n:0.1))");
    const auto source_nodes = nodes_of(source);
    const auto copy_nodes = nodes_of(copy);
    EXPECT_EQ(copy_nodes.size(), source_nodes.size());
    for (const tree8192* node : copy_nodes) EXPECT_EQ(source_nodes.count(node), 0u);
}

// The source is freed before the copy is read. The copy keeps pi at full precision, and with x=10,
// pi+0.1*10 is pi+1.
TEST(TreeCopy, OutlivesItsSourceWithEveryDigit) {
    using number = tree8192::number_type;
    auto source = std::make_shared<tree8192>("pi+0.1*x");
    const auto copy = std::make_shared<tree8192>(*source);
    source.reset();
    EXPECT_EQ(copy->left->value, number(ostrel::pi_text));
    EXPECT_EQ(copy->right->left->value, number("0.1"));
    EXPECT_EQ(copy->right->left->token, "0.1");
    EXPECT_EQ(copy->get({{"x", "10"}}), number(ostrel::pi_text) + 1);
}

// Here the copy is freed first and the source must stay whole. variables collects a, b and c but
// not f, which is a call's name.
TEST(TreeCopy, SourceOutlivesItsCopy) {
    const auto source = std::make_shared<tree8192>("f(a,b)-sin(c)");
    auto copy = std::make_shared<tree8192>(*source);
    copy.reset();
    EXPECT_EQ(shape(*source), "f:-(f:f(v:a v:b) f:sin(v:c))");
    EXPECT_FALSE(source->right->right);  // a one-argument call keeps no second child
    std::unordered_set<std::string> names;
    source->variables(names);
    EXPECT_EQ(names, (std::unordered_set<std::string>{"a", "b", "c"}));
}

}  // namespace
