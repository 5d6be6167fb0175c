// The derivative walk, written once for the real and the complex node.
//
// The partial derivative follows from the chain rule, node by node: at an
// operator (or a call with two arguments) L(a, b)*da + R(a, b)*db with the
// rules L of left_derivative_table and R of right_derivative_table, at a call
// with one argument F(u, 0)*du with F of left_derivative_table. The
// expression as a whole is never evaluated, only the operands of the root.
//
// The failure a caller sees is fixed: for each operand of the root, left
// before right, first any failure of evaluating that operand (in the order
// calculate meets it), then any failure of its derivative (post-order; at
// each node the table lookups, then R, then L); last the root's own lookups
// and rules. One post-order pass per operand reaches that order while
// evaluating every node once: the derivative steps ride along with the
// evaluation, and a failure among them is held back until the evaluation of
// that operand has ended, because every evaluation failure of the operand
// comes first.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>


#include "../eval_real/tree_walks.hpp"

namespace ostrel {

inline constexpr char derivative_not_found_message[] =
    "The required function is not found during the calculation of the derivative, id: %s";
inline constexpr char derivative_unknown_kind_message[] =
    "Unknown error during the calculation of the derivative, id: %s, kind: %s";

// L(a, b)*da + R(a, b)*db at `node`, the right term first.
template <class Node, class T = typename Node::number_type>
T derivative_of_operation(const Node& node, const T& a, const T& da, const T& b, const T& db) {
    const auto left_rule =
        entry_of_function(Node::left_derivative_table, node.token, derivative_not_found_message);
    const auto right_rule =
        entry_of_function(Node::right_derivative_table, node.token, derivative_not_found_message);
    // An operand of a power that does not change adds nothing; its rule
    // times zero would be NaN where the rule is not finite (a zero base).
    const bool power = node.token == "^";
    T right = power && db == Node::zero_constant ? Node::zero_constant
                                                 : Node::op_multiply(right_rule(a, b), db);
    T left = power && da == Node::zero_constant ? Node::zero_constant
                                                : Node::op_multiply(left_rule(a, b), da);
    return Node::op_add(std::move(left), std::move(right));
}

// F(u, 0)*du at the call `node`.
template <class Node, class T = typename Node::number_type>
T derivative_of_call(const Node& node, const T& u, const T& du) {
    const auto rule =
        entry_of_function(Node::left_derivative_table, node.token, derivative_not_found_message);
    return Node::op_multiply(rule(u, Node::zero_constant), du);
}

// Follows evaluate_tree over one operand of the root and takes the
// derivative step of every node it evaluates, keeping the derivatives of the
// pending nodes on its own stack. The first failure of a step is kept, and
// no step is taken after it.
template <class Node>
class derivative_observer {
public:
    using number = typename Node::number_type;

    explicit derivative_observer(const std::string& variable) : variable_(variable) {}

    void leaf(const Node& node) {
        if (failure_) return;
        derivatives_.push_back(node.kind == 'v' && node.token == variable_ ? Node::one_constant
                                                                            : Node::zero_constant);
    }

    void operation(const Node& node, const number& a, const number& b) {
        if (failure_) return;
        try {
            const number db = pop();
            const number da = pop();
            derivatives_.push_back(derivative_of_operation(node, a, da, b, db));
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    void call(const Node& node, const number& u) {
        if (failure_) return;
        try {
            const number du = pop();
            derivatives_.push_back(derivative_of_call(node, u, du));
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    // The derivative of the operand, or its first failure.
    number result() {
        if (failure_) std::rethrow_exception(failure_);
        return pop();
    }

private:
    number pop() {
        number top = std::move(derivatives_.back());
        derivatives_.pop_back();
        return top;
    }

    const std::string& variable_;
    std::vector<number> derivatives_;
    std::exception_ptr failure_;
};

template <class Node, class T = typename Node::number_type>
std::pair<T, T> value_and_derivative(const Node& operand, const std::string& variable,
                                     const typename Node::variable_values& values) {
    derivative_observer<Node> observer(variable);
    T value = evaluate_tree(operand, values, observer);
    T derivative = observer.result();
    return {std::move(value), std::move(derivative)};
}

template <class Node, class T = typename Node::number_type>
T differentiate_tree(const Node& root, const std::string& variable,
                     const typename Node::variable_values& values) {
    switch (root.kind) {
        case 'n':
            return Node::zero_constant;
        case 'v':
            return root.token == variable ? Node::one_constant : Node::zero_constant;
        case 'f':
            break;
        default:
            throw_unknown_kind(derivative_unknown_kind_message, root.token, root.kind);
    }
    if (!root.left) throw_function_not_found(root.token, derivative_not_found_message);
    const auto [a, da] = value_and_derivative(*root.left, variable, values);
    if (!root.right) return derivative_of_call(root, a, da);
    const auto [b, db] = value_and_derivative(*root.right, variable, values);
    return derivative_of_operation(root, a, da, b, db);
}

}  // namespace ostrel
