// The derivative rules whose steps read the same for real and complex
// numbers, written once over the node type, and the table entries that both
// kinds share.
//
// Every product, quotient, sum and difference is the node's own
// (Node::op_multiply, Node::quotient, Node::op_add, Node::op_subtract): the
// correctly rounded one where the node has it.
//
// A rule takes the first (or only) operand a and the second operand b (the
// zero constant at a call) by value and returns the partial derivative of the
// operation by one operand. A test against a constant is the number type's
// equality: a zero of either sign equals zero, and a NaN (for a complex
// value, a NaN part) equals nothing, so it never makes a rule fail.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "../conversions/function_list.hpp"
#include "unit_products.hpp"

namespace ostrel {

template <class Node>
struct derivative_rules {
    using T = typename Node::number_type;

    static T one(T, T) { return Node::one_constant; }

    static T minus_one(T, T) { return Node::zero_constant - Node::one_constant; }

    static T multiply_left(T, T b) { return b; }

    static T multiply_right(T a, T) { return a; }

    static T divide_left(T, T b) {
        if (b == Node::zero_constant) {
            throw std::invalid_argument(
                "Division by zero during the computation the left path of the derivative");
        }
        return Node::quotient(Node::one_constant, std::move(b));
    }

    static T divide_right(T a, T b) {
        if (b == Node::zero_constant) {
            throw std::invalid_argument(
                "Division by zero during the computation of right path of the derivative");
        }
        T square = Node::op_multiply(b, b);
        // Where b^2 leaves the range and b does not, -(a/b)/b is the quotient
        // that may still lie within it.
        if ((square == Node::zero_constant || !is_finite_number(square)) && is_finite_number(b)) {
            return Node::zero_constant - Node::quotient(Node::quotient(std::move(a), b), b);
        }
        return Node::zero_constant - Node::quotient(std::move(a), std::move(square));
    }

    // A zero exponent makes the power constant in a: pow(a, -1) * 0 would be
    // NaN at a = 0.
    static T power_left(T a, T b) {
        if (b == Node::zero_constant) return Node::zero_constant;
        return Node::op_multiply(Node::op_power(std::move(a), Node::op_subtract(b, Node::one_constant)), b);
    }

    // A power that is zero (a zero base) stays zero near b: log(0) * 0 would
    // be NaN.
    static T power_right(T a, T b) {
        T power = Node::op_power(a, std::move(b));
        if (power == Node::zero_constant) return power;
        return Node::op_multiply(Node::fn_log(std::move(a)), power);
    }

    static T sin(T a, T) { return Node::fn_cos(std::move(a)); }

    static T asin(T a, T) {
        return Node::quotient(
            Node::one_constant,
            root_of_one_minus_square(a, "Division by zero during the computation of the arcsin derivative"));
    }

    static T cos(T a, T) { return Node::zero_constant - Node::fn_sin(std::move(a)); }

    static T acos(T a, T) {
        return Node::zero_constant -
               Node::quotient(
                   Node::one_constant,
                   root_of_one_minus_square(a, "Division by zero during the computation of the arccos derivative"));
    }

    static T tan(T a, T) {
        const T cosine = Node::fn_cos(std::move(a));
        if (cosine == Node::zero_constant) {
            throw std::invalid_argument(
                "Division by zero during the computation of the tangent derivative");
        }
        return Node::quotient(Node::one_constant, Node::op_multiply(cosine, cosine));
    }

    static T atan(T a, T) {
        return Node::quotient(Node::one_constant, Node::op_add(Node::op_multiply(a, a), Node::one_constant));
    }

    static T log(T a, T) {
        if (a == Node::zero_constant) {
            throw std::invalid_argument(
                "Division by zero during the computation of the natural logarithm derivative");
        }
        return Node::quotient(Node::one_constant, std::move(a));
    }

    static T sqrt(T a, T) {
        const T root = Node::fn_sqrt(std::move(a));
        if (root == Node::zero_constant) {
            throw std::invalid_argument(
                "Division by zero during the computation of the sqrt derivative");
        }
        return Node::quotient(Node::one_constant, root * 2);
    }

private:
    // sqrt(1 - a*a), refused with `message` where it is zero.
    static T root_of_one_minus_square(const T& a, const char* message) {
        // 1 - a*a as (1 - a)(1 + a): near a = +-1 the square would cancel
        // against 1, while the one of 1 - a and 1 + a that cancels is exact.
        const T below = Node::op_subtract(Node::one_constant, a);
        const T above = Node::op_add(Node::one_constant, a);
        const T complement = Node::op_multiply(below, above);
        if (complement == Node::zero_constant) throw std::invalid_argument(message);
        // Where the product leaves the range and a does not (a complex a far
        // beyond 1), the root of each factor: the same branch, and in range.
        if (!is_finite_number(complement) && is_finite_number(a)) {
            return Node::op_multiply(Node::fn_sqrt(below), Node::fn_sqrt(above));
        }
        return Node::fn_sqrt(complement);
    }
};

// Every rule of derivative_rules, applied to X(NODE, name).
#define OSTREL_SHARED_DERIVATIVE_RULES(X, NODE)                                              \
    X(NODE, one) X(NODE, minus_one) X(NODE, multiply_left) X(NODE, multiply_right)           \
    X(NODE, divide_left) X(NODE, divide_right) X(NODE, power_left) X(NODE, power_right)     \
    X(NODE, sin) X(NODE, asin) X(NODE, cos) X(NODE, acos) X(NODE, tan) X(NODE, atan)        \
    X(NODE, log) X(NODE, sqrt)

// Defines the member NODE<T>::derivative_rule_<name> as the shared rule.
#define OSTREL_DEFINE_SHARED_DERIVATIVE_RULE(NODE, NAME)                 \
    template <class T>                                                   \
    T NODE<T>::derivative_rule_##NAME(T a, T b) {                        \
        return derivative_rules<NODE<T>>::NAME(std::move(a), std::move(b)); \
    }

// The entries of the operators and of the elementary functions
// (conversions/function_list.hpp); each kind adds the functions of its own.
template <class Node>
std::map<std::string, typename Node::derivative_rule> shared_left_derivative_entries() {
    auto entries = function_list_entries(&function_members<Node>::derivative);
    entries.insert({{"+", &Node::derivative_rule_one},
                    {"-", &Node::derivative_rule_one},
                    {"*", &Node::derivative_rule_multiply_left},
                    {"/", &Node::derivative_rule_divide_left},
                    {"^", &Node::derivative_rule_power_left}});
    return entries;
}

template <class Node>
std::map<std::string, typename Node::derivative_rule> right_derivative_entries() {
    return {{"+", &Node::derivative_rule_one},
            {"-", &Node::derivative_rule_minus_one},
            {"*", &Node::derivative_rule_multiply_right},
            {"/", &Node::derivative_rule_divide_right},
            {"^", &Node::derivative_rule_power_right}};
}

}  // namespace ostrel
