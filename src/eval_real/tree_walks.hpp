// The walks over an expression tree, written once for the real and the
// complex node. None of them recurses: each keeps its pending work in a
// container on the heap, so the height of a tree is bounded only by
// max_tree_height and never by the thread's stack.
//
// A Node provides the fields kind, token, value, left, right (owning
// std::unique_ptr), a constructor Node(child_of, const Node& parent) that
// makes a child in its start state, a constructor Node(fields_of, const Node&)
// that copies the fields alone, read_number(const node_reading&), and the
// static operator_table and function_table.
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include <boost/format.hpp>

#include "node_reading.hpp"

namespace ostrel {

struct child_of {};   // tag: a child node in its start state
struct fields_of {};  // tag: a copy of one node's own fields

extern const char* const value_not_found_message;     // one %s
extern const char* const function_not_found_message;  // one %s
extern const char* const unknown_kind_message;        // two %s

// The entry that evaluates an operator or function node, found once when the
// tree is built; null when the token names none (the walk then reports it).
template <class Node>
void resolve_entry(Node& node) {
    if (node.right) {
        const auto found = Node::operator_table.find(node.token);
        if (found != Node::operator_table.end()) node.binary_entry = found->second;
    } else {
        const auto found = Node::function_table.find(node.token);
        if (found != Node::function_table.end()) node.unary_entry = found->second;
    }
}

// Builds the subtree of `root` from `text`, left subtree before right
// subtree, so that the first failure in that order is the one reported.
// A failure leaves the nodes built so far attached to `root`, whose owner
// releases them.
template <class Node>
void parse_tree(Node& root, std::string text) {
    check_bracket_nesting(text);
    struct pending_node {
        Node* node;
        std::string text;
        std::size_t depth;
    };
    std::vector<pending_node> pending;
    pending.push_back({&root, std::move(text), 1});
    while (!pending.empty()) {
        pending_node work = std::move(pending.back());
        pending.pop_back();
        Node& node = *work.node;
        node_reading reading =
            read_node_text(std::move(work.text), work.depth, Node::imaginary_unit_of(node));
        switch (reading.form) {
            case node_form::sign:
                // The left operand of a sign is the number zero, whatever the unit.
                node.kind = 'f';
                node.token = std::move(reading.token);
                node.left.reset(new Node(child_of{}, node));
                node.left->kind = 'n';
                node.left->token = "0";
                node.right.reset(new Node(child_of{}, node));
                resolve_entry(node);
                pending.push_back({node.right.get(), std::move(reading.right_text), work.depth + 1});
                break;
            case node_form::binary:
            case node_form::call:
                node.kind = 'f';
                node.token = std::move(reading.token);
                node.left.reset(new Node(child_of{}, node));
                if (reading.has_right) {
                    node.right.reset(new Node(child_of{}, node));
                    pending.push_back(
                        {node.right.get(), std::move(reading.right_text), work.depth + 1});
                }
                resolve_entry(node);
                pending.push_back({node.left.get(), std::move(reading.left_text), work.depth + 1});
                break;
            case node_form::variable:
                node.kind = 'v';
                node.token = std::move(reading.token);
                break;
            case node_form::number:
                node.kind = 'n';
                node.token = reading.token;
                try {
                    node.read_number(reading);
                } catch (...) {
                    throw std::invalid_argument(
                        (boost::format(unknown_number_message) % reading.token).str());
                }
                break;
            case node_form::pi:
            case node_form::imaginary_unit:
                node.kind = 'n';
                node.token = reading.token;
                node.read_number(reading);
                break;
        }
    }
}

// Deep copy of the subtrees below `source` into `target`, whose own fields
// are already copied. On failure the nodes copied so far hang from `target`.
template <class Node>
void copy_subtrees(Node& target, const Node& source) {
    std::vector<std::pair<Node*, const Node*>> pending{{&target, &source}};
    while (!pending.empty()) {
        const auto [to, from] = pending.back();
        pending.pop_back();
        if (from->right) {
            to->right.reset(new Node(fields_of{}, *from->right));
            pending.emplace_back(to->right.get(), from->right.get());
        }
        if (from->left) {
            to->left.reset(new Node(fields_of{}, *from->left));
            pending.emplace_back(to->left.get(), from->left.get());
        }
    }
}

// Releases every node below `top` without recursion and without allocating:
// right rotations turn the subtree into a list whose head has no left child.
template <class Node>
void release_subtrees(Node& top) noexcept {
    for (std::unique_ptr<Node>* child : {&top.left, &top.right}) {
        Node* node = child->release();
        while (node != nullptr) {
            if (node->left) {
                Node* promoted = node->left.release();
                node->left.reset(promoted->right.release());
                promoted->right.reset(node);
                node = promoted;
            } else {
                Node* next = node->right.release();
                delete node;
                node = next;
            }
        }
    }
}

template <class Node>
void collect_variables(const Node& root, std::unordered_set<std::string>& names) {
    std::vector<const Node*> pending{&root};
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        if (node->kind == 'v') names.insert(node->token);
        if (node->right) pending.push_back(node->right.get());
        if (node->left) pending.push_back(node->left.get());
    }
}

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

// Looks up a variable's value; the walk's message when it has none.
template <class Map>
const typename Map::mapped_type& value_of_variable(const Map& values, const std::string& name) {
    const auto found = values.find(name);
    if (found == values.end()) {
        throw std::invalid_argument((boost::format(value_not_found_message) % name).str());
    }
    return found->second;
}

template <class Table>
const typename Table::mapped_type& entry_of_function(const Table& table, const std::string& name,
                                                     const char* message) {
    const auto found = table.find(name);
    if (found == table.end()) throw std::invalid_argument((boost::format(message) % name).str());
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
template <class Node, class Map>
const typename Node::number_type* leaf_value(const Node& node, const Map& values) {
    if (node.kind == 'n') return &node.value;
    if (node.kind == 'v') return &value_of_variable(values, node.token);
    return nullptr;
}

template <class Node>
bool is_leaf(const Node& node) {
    return node.kind == 'n' || node.kind == 'v';
}

[[noreturn]] void throw_function_not_found(const std::string& token);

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
    std::vector<step> pending{{&root, nullptr, false}};
    std::vector<number> results;
    results.reserve(8);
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
        if (node.right) {
            const number* right_leaf = leaf_value(*node.right, values);
            if (right_leaf) observer.leaf(*node.right);
            if (!node.binary_entry) throw_function_not_found(node.token);
            if (left_leaf && right_leaf) {
                observer.operation(node, *left_leaf, *right_leaf);
                results.push_back(node.binary_entry(*left_leaf, *right_leaf));
            } else if (left_leaf) {
                observer.operation(node, *left_leaf, results.back());
                results.back() = node.binary_entry(*left_leaf, std::move(results.back()));
            } else if (right_leaf) {
                observer.operation(node, results.back(), *right_leaf);
                results.back() = node.binary_entry(std::move(results.back()), *right_leaf);
            } else {
                number& left = results[results.size() - 2];
                observer.operation(node, left, results.back());
                left = node.binary_entry(std::move(left), std::move(results.back()));
                results.pop_back();
            }
        } else {
            if (!node.unary_entry) throw_function_not_found(node.token);
            if (left_leaf) {
                observer.call(node, *left_leaf);
                results.push_back(node.unary_entry(*left_leaf));
            } else {
                observer.call(node, results.back());
                results.back() = node.unary_entry(std::move(results.back()));
            }
        }
    }
    return std::move(results.back());
}

}  // namespace ostrel
