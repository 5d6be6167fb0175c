// Evaluating a tree, written once for the real and the complex node: the
// values of the variables, the non-recursive walk and its messages.
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "value_texts.hpp"

namespace ostrel {

extern const char* const value_not_found_message;     // one %s
extern const char* const function_not_found_message;  // one %s
extern const char* const unknown_kind_message;        // two %s

// The variable values of one evaluation, read from the caller's texts or
// floats; every entry is read, used or not, in the order of the names.
template <class Node, class Given>
typename Node::variable_values read_values(const std::map<std::string, Given>& given) {
    typename Node::variable_values values;
    for (const auto& [name, source] : given) {
        if constexpr (std::is_same_v<Given, std::string>) {
            values.emplace(name, Node::number_from_text(source));
        } else {
            values.emplace(name, Node::number_from_float(source));
        }
    }
    return values;
}

template <class Node>
typename Node::variable_values read_values(const value_text_list& given) {
    typename Node::variable_values values;
    for (const value_text& entry : given) {
        values.emplace(std::string(entry.name), Node::number_from_text(entry.text));
    }
    return values;
}

[[noreturn]] void throw_value_not_found(const std::string& name);

// Looks up a variable's value; the walk's message when it has none.
template <class Map>
const typename Map::mapped_type& value_of_variable(const Map& values, const std::string& name) {
    const auto found = values.find(name);
    if (found == values.end()) throw_value_not_found(name);
    return found->second;
}

// The evaluation's (or the derivative's) message for a token without an entry.
[[noreturn]] void throw_function_not_found(const std::string& token,
                                           const char* message = function_not_found_message);

template <class Table>
const typename Table::mapped_type& entry_of_function(const Table& table, const std::string& name,
                                                     const char* message) {
    const auto found = table.find(name);
    if (found == table.end()) throw_function_not_found(name, message);
    return found->second;
}

[[noreturn]] void throw_unknown_kind(const char* message, const std::string& token, char kind);

// Sees nothing of an evaluation. An observer of evaluate_tree is told of each
// leaf once its value is known, and of each operator or call with the values
// of its operands just before its entry is applied.
struct no_evaluation_observer {
    template <class Node>
    void leaf(const Node&) {}
    template <class Node, class Number>
    void operation(const Node&, const Number&, const Number&) {}
    template <class Node, class Number>
    void call(const Node&, const Number&) {}
};

// The value of a leaf child, or null for a child that is evaluated on the
// stack. Looking a variable up here, when its turn comes, keeps the order in
// which failures are met.
template <class Map, class Node>
const typename Map::mapped_type& value_of_leaf(const Map& values, const Node& leaf) {
    return value_of_variable(values, leaf.token);
}

template <class Node, class Map>
const typename Node::number_type* leaf_value(const Node& node, const Map& values) {
    if (node.kind == 'n') return &node.value;
    if (node.kind == 'v') return &value_of_leaf(values, node);
    return nullptr;
}

template <class Node>
bool is_leaf(const Node& node) {
    return node.kind == 'n' || node.kind == 'v';
}

// Post-order evaluation with an explicit stack: children left before right,
// both always evaluated, then the node's entry. Leaf operands are handed to
// the entries straight from the tree or the map, without a stop on the stack.
template <class Node, class Map, class Observer = no_evaluation_observer>
typename Node::number_type evaluate_tree(const Node& root, const Map& values,
                                         Observer&& observer = Observer{}) {
    using number = typename Node::number_type;
    if (const number* value = leaf_value(root, values)) {
        observer.leaf(root);
        return *value;
    }
    struct step {
        const Node* node;
        const number* left_leaf;  // the left operand when it is a leaf
        bool expanded;
    };
    // Small trees are walked without allocating: the first steps and values
    // live in the frame (a few KB at most), taller ones spill to the heap.
    boost::container::small_vector<step, 32> pending{{&root, nullptr, false}};
    boost::container::small_vector<number, std::max<std::size_t>(1, 2048 / sizeof(number))> results;
    while (!pending.empty()) {
        step& top = pending.back();
        const Node& node = *top.node;
        if (!top.expanded) {
            if (node.kind != 'f') throw_unknown_kind(unknown_kind_message, node.token, node.kind);
            if (!node.left) throw_function_not_found(node.token);
            top.expanded = true;
            top.left_leaf = leaf_value(*node.left, values);
            if (top.left_leaf) observer.leaf(*node.left);
            const bool left_on_stack = top.left_leaf == nullptr;
            if (node.right && !is_leaf(*node.right)) pending.push_back({node.right.get(), nullptr, false});
            if (left_on_stack) pending.push_back({node.left.get(), nullptr, false});
            continue;
        }
        const number* left_leaf = top.left_leaf;
        pending.pop_back();
        // The root's value is returned as its entry gives it: a number of
        // thousands of digits costs a copy as much as a short operation.
        const bool root_done = pending.empty();
        if (node.right) {
            const number* right_leaf = leaf_value(*node.right, values);
            if (right_leaf) observer.leaf(*node.right);
            if (!node.binary_entry) throw_function_not_found(node.token);
            if (left_leaf && right_leaf) {
                observer.operation(node, *left_leaf, *right_leaf);
                if (root_done) return node.binary_entry(*left_leaf, *right_leaf);
                results.push_back(node.binary_entry(*left_leaf, *right_leaf));
            } else if (left_leaf) {
                observer.operation(node, *left_leaf, results.back());
                if (root_done) return node.binary_entry(*left_leaf, std::move(results.back()));
                results.back() = node.binary_entry(*left_leaf, std::move(results.back()));
            } else if (right_leaf) {
                observer.operation(node, results.back(), *right_leaf);
                if (root_done) return node.binary_entry(std::move(results.back()), *right_leaf);
                results.back() = node.binary_entry(std::move(results.back()), *right_leaf);
            } else {
                number& left = results[results.size() - 2];
                observer.operation(node, left, results.back());
                if (root_done) return node.binary_entry(std::move(left), std::move(results.back()));
                left = node.binary_entry(std::move(left), std::move(results.back()));
                results.pop_back();
            }
        } else {
            if (!node.unary_entry) throw_function_not_found(node.token);
            if (left_leaf) {
                observer.call(node, *left_leaf);
                if (root_done) return node.unary_entry(*left_leaf);
                results.push_back(node.unary_entry(*left_leaf));
            } else {
                observer.call(node, results.back());
                if (root_done) return node.unary_entry(std::move(results.back()));
                results.back() = node.unary_entry(std::move(results.back()));
            }
        }
    }
    return std::move(results.back());
}

}  // namespace ostrel
