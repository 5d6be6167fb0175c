// Small helpers shared by the C++ tests: the tree types, a printable shape
// of a tree, every field of a decimal number, random ones and those just
// below a power of ten, and an assertion on the exact type and message of
// an exception.
#pragma once

#include <cstddef>
#include <exception>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <boost/core/nvp.hpp>
#include <gtest/gtest.h>

#include "eval_real/treecalc.hpp"

namespace ostrel_test {

template <unsigned P>
using real_tree = ostrel::treecalc<ostrel::mp_real_<P>>;

using tree16 = real_tree<16>;
using tree24 = real_tree<24>;
using tree8192 = real_tree<8192>;

// Every real tree type, one per supported precision, for typed tests.
template <std::size_t... I>
::testing::Types<real_tree<ostrel::supported_precisions[I]>...> real_trees_of(
    std::index_sequence<I...>);
using all_real_trees =
    decltype(real_trees_of(std::make_index_sequence<ostrel::supported_precisions.size()>{}));

template <class Tree>
struct precision_of;
template <unsigned P>
struct precision_of<real_tree<P>> {
    static constexpr unsigned value = P;
};

// Names typed tests after the precision ("digits_16") instead of an index.
struct precision_name {
    template <class Tree>
    static std::string GetName(int) {
        return "digits_" + std::to_string(precision_of<Tree>::value);
    }
};

// A precision as a type, for typed tests over a few precisions of a number
// type rather than over the trees.
template <unsigned P>
struct digits {
    static constexpr unsigned value = P;
};
struct digits_name {
    template <class Digits>
    static std::string GetName(int) {
        return "digits_" + std::to_string(Digits::value);
    }
};

// An archive for a decimal number's serialize() that keeps every field it
// is handed, in order: every limb, the exponent, the sign, the class and the
// precision.
class field_dump {
public:
    template <class Field>
    field_dump& operator&(const boost::serialization::nvp<Field>& field) {
        values.push_back(static_cast<long long>(field.value()));
        return *this;
    }
    std::vector<long long> values;
};

// Every field of a decimal number, for comparisons field by field.
template <class T>
std::vector<long long> fields_of(T number) {
    field_dump dump;
    number.backend().serialize(dump, 0);
    return dump.values;
}

// An infinity of type T, negative where asked.
template <class T>
T infinity(bool negative) {
    const T value = std::numeric_limits<T>::infinity();
    return negative ? -value : value;
}

// A result of the number library as the evaluator has it: a finite one
// above 10^67108864, the largest finite number, which the library keeps
// where its product carries into the largest exponent, is an infinity of
// its sign.
template <class T>
T infinite_above_range(T value) {
    static const T largest("1e67108864");
    if (boost::multiprecision::isfinite(value) && abs(value) > largest) return infinity<T>(value < 0);
    return value;
}

// A decimal number of type T: random digits in the first `digits` held
// ones, `lead` of them before the point, then the exponent.
template <class T>
T random_decimal(std::mt19937& random, int digits, int lead, int exponent) {
    std::string text(1, static_cast<char>('1' + random() % 9));
    while (static_cast<int>(text.size()) < digits) text += static_cast<char>('0' + random() % 10);
    if (lead < digits) text.insert(static_cast<std::size_t>(lead), ".");
    return T(text + "e" + std::to_string(exponent));
}

// The number of type T just below 10^k: every held digit a nine.
template <class T>
T just_below_power(int k) {
    return T("0." + std::string(static_cast<std::size_t>(std::numeric_limits<T>::max_digits10), '9') + "e" +
             std::to_string(k));
}

// "kind:token" for a node and, in brackets, its children: -x is "f:-(n:0 v:x)".
// A missing left child next to a right one shows as "_".
template <class Node>
std::string shape(const Node& node) {
    std::string text = std::string(1, node.kind) + ":" + node.token;
    if (!node.left && !node.right) return text;
    text += "(";
    text += node.left ? shape(*node.left) : "_";
    if (node.right) text += " " + shape(*node.right);
    return text + ")";
}

template <class Tree>
std::string shape_of(const std::string& expression) {
    return shape(Tree(expression));
}

// Nodes and height (in nodes from the root to the deepest leaf) of a tree,
// without recursion, so that trees of any height can be measured.
struct tree_size {
    std::size_t nodes = 0;
    std::size_t height = 0;
};

template <class Node>
tree_size measure(const Node& root) {
    tree_size size;
    std::vector<std::pair<const Node*, std::size_t>> pending{{&root, 1}};
    while (!pending.empty()) {
        const auto [node, level] = pending.back();
        pending.pop_back();
        ++size.nodes;
        if (level > size.height) size.height = level;
        if (node->left) pending.emplace_back(node->left.get(), level + 1);
        if (node->right) pending.emplace_back(node->right.get(), level + 1);
    }
    return size;
}

// Passes when `action` throws `Exception` with exactly `message`: the type
// itself, or with `subclass_too` any type derived from it.
template <class Exception, bool subclass_too = false, class Action>
::testing::AssertionResult throws_exactly(Action&& action, const std::string& message) {
    try {
        std::forward<Action>(action)();
    } catch (const std::exception& error) {
        const bool type_fits = subclass_too ? dynamic_cast<const Exception*>(&error) != nullptr
                                            : typeid(error) == typeid(Exception);
        if (!type_fits) {
            return ::testing::AssertionFailure()
                   << "threw " << typeid(error).name() << ": " << error.what();
        }
        if (error.what() != message) {
            return ::testing::AssertionFailure() << "message: " << error.what();
        }
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "nothing was thrown";
}

// Calls `check` on every text over `alphabet` of up to `max_length`
// characters, shortest first, until it returns false.
template <class Check>
void for_every_text(const std::string& alphabet, std::size_t max_length, Check check) {
    std::string text;
    for (std::size_t length = 0; length <= max_length; ++length) {
        std::vector<std::size_t> digit(length, 0);  // an odometer over the alphabet
        text.assign(length, alphabet[0]);
        for (;;) {
            if (!check(text)) return;
            std::size_t k = 0;
            while (k < length && ++digit[k] == alphabet.size()) {
                digit[k] = 0;
                text[k] = alphabet[0];
                ++k;
            }
            if (k == length) break;
            text[k] = alphabet[digit[k]];
        }
    }
}

inline const std::string division_by_zero = "Division by zero during the '/' operation";

template <class Tree = tree16>
::testing::AssertionResult parse_fails(const std::string& expression, const std::string& message) {
    return throws_exactly<std::invalid_argument>([&] { Tree tree(expression); }, message);
}

}  // namespace ostrel_test
