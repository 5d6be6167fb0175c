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

// Post-order evaluation with an explicit stack: children left before right,
// both always evaluated, then the node's table entry.
template <class Node, class Map>
typename Node::number_type evaluate_tree(const Node& root, const Map& values) {
    using number = typename Node::number_type;
    struct step {
        const Node* node;
        bool children_done;
    };
    std::vector<step> pending{{&root, false}};
    std::vector<number> results;
    results.reserve(8);
    while (!pending.empty()) {
        step& top = pending.back();
        const Node& node = *top.node;
        switch (node.kind) {
            case 'n':
                results.push_back(node.value);
                pending.pop_back();
                continue;
            case 'v':
                results.push_back(value_of_variable(values, node.token));
                pending.pop_back();
                continue;
            case 'f':
                break;
            default:
                throw_unknown_kind(unknown_kind_message, node.token, node.kind);
        }
        if (!node.left) {
            throw std::invalid_argument(
                (boost::format(function_not_found_message) % node.token).str());
        }
        if (!top.children_done) {
            top.children_done = true;
            if (node.right) pending.push_back({node.right.get(), false});
            pending.push_back({node.left.get(), false});
            continue;
        }
        pending.pop_back();
        if (node.right) {
            const auto entry =
                entry_of_function(Node::operator_table, node.token, function_not_found_message);
            number& left = results[results.size() - 2];
            left = entry(std::move(left), std::move(results.back()));
            results.pop_back();
        } else {
            const auto entry =
                entry_of_function(Node::function_table, node.token, function_not_found_message);
            results.back() = entry(std::move(results.back()));
        }
    }
    return std::move(results.back());
}

}  // namespace ostrel
