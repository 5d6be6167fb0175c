// Building a tree from a text, written once for the real and the complex
// node. A Node provides the fields kind, token, value, left, right (owning
// std::unique_ptr), binary_entry and unary_entry, a constructor
// Node(child_of, const Node& parent) that makes a child in its start state,
// read_number(const node_reading&), and the static operator_table and
// function_table. Nothing here recurses: pending work waits in a container on
// the heap, so a tree's height is bounded only by max_tree_height.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "node_reading.hpp"

namespace ostrel {

struct child_of {};   // tag: a child node in its start state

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
// Each node is read from its span of the one text.
template <class Node>
void parse_tree(Node& root, std::string text) {
    const node_reader reader(std::move(text));
    struct pending_node {
        Node* node;
        text_span text;
        std::size_t depth;
    };
    std::vector<pending_node> pending;
    pending.push_back({&root, reader.whole_text(), 1});
    while (!pending.empty()) {
        const pending_node work = pending.back();
        pending.pop_back();
        Node& node = *work.node;
        node_reading reading = reader.read(work.text, work.depth, Node::imaginary_unit_of(node));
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
                pending.push_back({node.right.get(), reading.right_text, work.depth + 1});
                break;
            case node_form::binary:
            case node_form::call:
                node.kind = 'f';
                node.token = std::move(reading.token);
                node.left.reset(new Node(child_of{}, node));
                if (reading.has_right) {
                    node.right.reset(new Node(child_of{}, node));
                    pending.push_back({node.right.get(), reading.right_text, work.depth + 1});
                }
                resolve_entry(node);
                pending.push_back({node.left.get(), reading.left_text, work.depth + 1});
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
                    throw_unknown_number(reading.token);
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

}  // namespace ostrel
