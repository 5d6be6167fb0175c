// Copying, releasing and listing a tree, written once for the real and the
// complex node, without recursion. A Node provides a constructor
// Node(fields_of, const Node&) that copies one node's own fields.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ostrel {

struct fields_of {};  // tag: a copy of one node's own fields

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

// visit(node) for every variable leaf of the tree, without recursion.
template <class Node, class Visit>
void for_each_variable_leaf(const Node& root, Visit visit) {
    std::vector<const Node*> pending{&root};
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        if (node->kind == 'v') visit(*node);
        if (node->right) pending.push_back(node->right.get());
        if (node->left) pending.push_back(node->left.get());
    }
}

template <class Node>
void collect_variables(const Node& root, std::unordered_set<std::string>& names) {
    for_each_variable_leaf(root, [&names](const Node& leaf) { names.insert(leaf.token); });
}

}  // namespace ostrel
