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
// and rules. A token's rules are searched once per derivative (rule_memo):
// the first node that has the token meets any refusal of the search, as it
// would meet it without the memo. One post-order pass per operand reaches that order while
// evaluating every node once: the derivative steps ride along with the
// evaluation, and a failure among them is held back until the evaluation of
// that operand has ended, because every evaluation failure of the operand
// comes first.
#pragma once

#include <array>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "../eval_real/tree_walks.hpp"
#include "unit_products.hpp"

namespace ostrel {

inline constexpr char derivative_not_found_message[] =
    "The required function is not found during the calculation of the derivative, id: %s";
inline constexpr char derivative_unknown_kind_message[] =
    "Unknown error during the calculation of the derivative, id: %s, kind: %s";

// A derivative in the walk, or a rule's value: a number, or a value known
// exactly, which the walk need not hold. A product by an exact 1 or -1 then
// skips the library's multiplication of every limb (product_by_unit), with
// the same result.
enum class exact_value : unsigned char { none, zero, one, minus_one };

template <class T>
struct factor {
    const T& number;  // for an exact value, the constant that it stands for
    exact_value exact;
};

inline bool is_unit(exact_value exact) {
    return exact == exact_value::one || exact == exact_value::minus_one;
}

template <class Node, class T = typename Node::number_type>
const T& constant_of(exact_value exact) {
    // The rule's own -1, so that its every bit (a complex zero part's sign
    // included) is the rule's.
    static const T minus_one = Node::derivative_rule_minus_one(Node::zero_constant, Node::zero_constant);
    return exact == exact_value::one ? Node::one_constant
                                     : exact == exact_value::minus_one ? minus_one : Node::zero_constant;
}

// The rules of + and - read no operand and cannot fail: their value is known.
template <class Node>
exact_value exact_value_of_rule(typename Node::derivative_rule rule) {
    if (rule == &Node::derivative_rule_one) return exact_value::one;
    if (rule == &Node::derivative_rule_minus_one) return exact_value::minus_one;
    return exact_value::none;
}

template <class T>
bool is_zero(const factor<T>& derivative, const T& zero) {
    return derivative.exact == exact_value::zero ||
           (derivative.exact == exact_value::none && derivative.number == zero);
}

// f * g, the product of the expression's own `*`.
template <class Node, class T>
T formed_product(const factor<T>& f, const factor<T>& g) {
    if (is_unit(f.exact)) return product_by_unit(f.number, true, g.number);
    if (is_unit(g.exact)) return product_by_unit(f.number, false, g.number);
    return Node::op_multiply(f.number, g.number);
}

inline std::size_t index_of_exact(exact_value exact) {
    return static_cast<std::size_t>(exact) - 1;
}

// The product of two exact values, formed once: the walk meets one at every
// constant under + and -.
template <class Node, class T = typename Node::number_type>
const T& product_of_exacts(exact_value f, exact_value g) {
    constexpr std::size_t count = 3;
    static const auto products = [] {
        std::array<std::array<T, count>, count> table;
        const exact_value exacts[count] = {exact_value::zero, exact_value::one, exact_value::minus_one};
        for (const exact_value row : exacts) {
            for (const exact_value column : exacts) {
                table[index_of_exact(row)][index_of_exact(column)] = formed_product<Node>(
                    factor<T>{constant_of<Node>(row), row}, factor<T>{constant_of<Node>(column), column});
            }
        }
        return table;
    }();
    return products[index_of_exact(f)][index_of_exact(g)];
}

// An existing number that is f * g bit for bit, or null where the product
// must be formed: a product of two exact values, a real product by an exact
// zero, a product by an exact 1 that leaves the other factor as it is.
template <class Node, class T>
const T* product_without_forming(const factor<T>& f, const factor<T>& g) {
    if (f.exact != exact_value::none && g.exact != exact_value::none) return &product_of_exacts<Node>(f.exact, g.exact);
    if (g.exact == exact_value::zero) return known_product_by_zero(f.number);
    if (f.exact == exact_value::zero) return known_product_by_zero(g.number);
    if (f.exact == exact_value::one && product_by_one_is_itself(g.number)) return &g.number;
    if (g.exact == exact_value::one && product_by_one_is_itself(f.number)) return &f.number;
    return nullptr;
}

// f * g.
template <class Node, class T>
T product(const factor<T>& f, const factor<T>& g) {
    if (const T* known = product_without_forming<Node>(f, g)) return *known;
    return formed_product<Node>(f, g);
}

// A rule of a table, with what its value is where that is known without
// calling it: the rules of + and - are exact, those of * an operand itself.
template <class Node>
struct resolved_rule {
    enum class operand_kind : unsigned char { none, first, second };

    typename Node::derivative_rule rule = nullptr;  // null where the table has none
    exact_value exact = exact_value::none;
    operand_kind operand = operand_kind::none;
};

template <class Node>
resolved_rule<Node> resolve(typename Node::derivative_rule rule) {
    using operand_kind = typename resolved_rule<Node>::operand_kind;
    operand_kind operand = operand_kind::none;
    if (rule == &Node::derivative_rule_multiply_left) operand = operand_kind::second;
    if (rule == &Node::derivative_rule_multiply_right) operand = operand_kind::first;
    return {rule, exact_value_of_rule<Node>(rule), operand};
}

// Both rules of a token and whether it is the power.
template <class Node>
struct node_rules {
    resolved_rule<Node> left;
    resolved_rule<Node> right;
    bool power = false;
};

// The rules of the tokens met in one derivative, each token searched in the
// tables once: a tree holds few distinct ones, met at every node.
template <class Node>
class rule_memo {
public:
    // The rules of `node`'s token; the message where the left table has none
    // (a missing right rule is refused where it is needed).
    node_rules<Node> of(const Node& node) {
        for (const entry& known : entries_) {
            if (known.token == node.token) return known.rules;
        }
        node_rules<Node> rules;
        rules.left = resolve<Node>(
            entry_of_function(Node::left_derivative_table, node.token, derivative_not_found_message));
        const auto right = Node::right_derivative_table.find(node.token);
        if (right != Node::right_derivative_table.end()) rules.right = resolve<Node>(right->second);
        rules.power = node.token == "^";
        entries_.push_back({node.token, rules});
        return rules;
    }

private:
    struct entry {
        std::string_view token;  // the first node's, which outlives the walk
        node_rules<Node> rules;
    };
    boost::container::small_vector<entry, 8> entries_;
};

// The value of rule(a, b) as a factor, where it is known without calling
// the rule; `value` holds it elsewhere.
template <class Node, class T>
factor<T> rule_factor(const resolved_rule<Node>& rule, const T& a, const T& b, const T* value) {
    using operand_kind = typename resolved_rule<Node>::operand_kind;
    if (rule.exact != exact_value::none) return {constant_of<Node>(rule.exact), rule.exact};
    if (rule.operand == operand_kind::first) return {a, exact_value::none};
    if (rule.operand == operand_kind::second) return {b, exact_value::none};
    return {*value, exact_value::none};
}

template <class Node>
bool is_known(const resolved_rule<Node>& rule) {
    return rule.exact != exact_value::none || rule.operand != resolved_rule<Node>::operand_kind::none;
}

// rule(a, b) * derivative as an existing number, where the rule needs no
// call and the product no multiplication; else null.
template <class Node, class T>
const T* known_rule_product(const resolved_rule<Node>& rule, const T& a, const T& b, const factor<T>& derivative) {
    if (!is_known(rule)) return nullptr;
    return product_without_forming<Node>(rule_factor(rule, a, b, static_cast<const T*>(nullptr)), derivative);
}

// rule(a, b) * derivative.
template <class Node, class T>
T rule_product(const resolved_rule<Node>& rule, const T& a, const T& b, const factor<T>& derivative) {
    if (is_known(rule)) return product<Node>(rule_factor(rule, a, b, static_cast<const T*>(nullptr)), derivative);
    const T value = rule.rule(a, b);
    // An operand that does not change adds nothing, also where its rule leaves
    // the range at finite operands (-a/b^2 for a tiny b): that times zero would
    // be NaN. Infinite and NaN operands keep the product's NaN.
    if (derivative.exact == exact_value::zero && !is_finite_number(value) && is_finite_number(a) &&
        is_finite_number(b)) {
        return Node::zero_constant;
    }
    return product<Node>(rule_factor(rule, a, b, &value), derivative);
}

// L(a, b)*da + R(a, b)*db at `node`, the right term first. A term that is
// an existing number goes to the sum as it is.
template <class Node, class T = typename Node::number_type>
T derivative_of_operation(const Node& node, const node_rules<Node>& rules, const T& a, const factor<T>& da,
                          const T& b, const factor<T>& db) {
    if (!rules.right.rule) throw_function_not_found(node.token, derivative_not_found_message);
    // An operand of a power that does not change adds nothing; its rule
    // times zero would be NaN where the rule is not finite (a zero base).
    if (rules.power) {
        T right = is_zero(db, Node::zero_constant) ? Node::zero_constant : rule_product<Node>(rules.right, a, b, db);
        T left = is_zero(da, Node::zero_constant) ? Node::zero_constant : rule_product<Node>(rules.left, a, b, da);
        return Node::op_add(std::move(left), std::move(right));
    }
    const T* right_known = known_rule_product(rules.right, a, b, db);
    const T* left_known = known_rule_product(rules.left, a, b, da);
    if (right_known && left_known) return Node::op_add(*left_known, *right_known);
    if (right_known) return Node::op_add(rule_product<Node>(rules.left, a, b, da), *right_known);
    T right = rule_product<Node>(rules.right, a, b, db);
    if (left_known) return Node::op_add(*left_known, std::move(right));
    T left = rule_product<Node>(rules.left, a, b, da);
    return Node::op_add(std::move(left), std::move(right));
}

// F(u, 0)*du at the call `node`.
template <class Node, class T = typename Node::number_type>
T derivative_of_call(const node_rules<Node>& rules, const T& u, const factor<T>& du) {
    return rule_product<Node>(rules.left, u, Node::zero_constant, du);
}

// A derivative that the walk hands on: `number` holds the value also where
// `exact` is known.
template <class T>
struct held_derivative {
    T number;
    exact_value exact;

    factor<T> view() const { return {number, exact}; }
};

// Follows evaluate_tree over one operand of the root and takes the
// derivative step of every node it evaluates, keeping the derivatives of the
// pending nodes on its own stack: for each its kind, and the number where it
// is not exact. The first failure of a step is kept, and no step is taken
// after it.
template <class Node>
class derivative_observer {
public:
    using number = typename Node::number_type;

    derivative_observer(const std::string& variable, rule_memo<Node>& rules)
        : variable_(variable), rules_(rules) {}

    void leaf(const Node& node) {
        if (failure_) return;
        exacts_.push_back(node.kind == 'v' && node.token == variable_ ? exact_value::one : exact_value::zero);
    }

    void operation(const Node& node, const number& a, const number& b) {
        if (failure_) return;
        try {
            std::size_t held = numbers_.size();
            const factor<number> db = top(exacts_.back(), held);
            const factor<number> da = top(exacts_[exacts_.size() - 2], held);
            replace(2, held, derivative_of_operation(node, rules_.of(node), a, da, b, db));
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    void call(const Node& node, const number& u) {
        if (failure_) return;
        try {
            std::size_t held = numbers_.size();
            const factor<number> du = top(exacts_.back(), held);
            replace(1, held, derivative_of_call(rules_.of(node), u, du));
        } catch (...) {
            failure_ = std::current_exception();
        }
    }

    // The derivative of the operand, or its first failure.
    held_derivative<number> result() {
        if (failure_) std::rethrow_exception(failure_);
        const exact_value exact = exacts_.back();
        if (exact != exact_value::none) return {constant_of<Node>(exact), exact};
        return {std::move(numbers_.back()), exact};
    }

private:
    // The derivative of kind `exact` below the `held` numbers still unread.
    factor<number> top(exact_value exact, std::size_t& held) const {
        if (exact != exact_value::none) return {constant_of<Node>(exact), exact};
        return {numbers_[--held], exact};
    }

    // The `count` top derivatives, whose numbers begin at `held`, replaced by
    // `derivative`.
    void replace(std::size_t count, std::size_t held, number derivative) {
        exacts_.resize(exacts_.size() - count);
        while (numbers_.size() > held) numbers_.pop_back();
        numbers_.push_back(std::move(derivative));
        exacts_.push_back(exact_value::none);
    }

    const std::string& variable_;
    rule_memo<Node>& rules_;
    std::vector<exact_value> exacts_;
    std::vector<number> numbers_;
    std::exception_ptr failure_;
};

template <class Node, class T = typename Node::number_type>
std::pair<T, held_derivative<T>> value_and_derivative(const Node& operand, const std::string& variable,
                                                      const typename Node::variable_values& values,
                                                      rule_memo<Node>& rules) {
    derivative_observer<Node> observer(variable, rules);
    T value = evaluate_tree(operand, values, observer);
    held_derivative<T> derivative = observer.result();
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
    rule_memo<Node> rules;
    const auto [a, da] = value_and_derivative(*root.left, variable, values, rules);
    if (!root.right) return derivative_of_call(rules.of(root), a, da.view());
    const auto [b, db] = value_and_derivative(*root.right, variable, values, rules);
    return derivative_of_operation(root, rules.of(root), a, da.view(), b, db.view());
}

}  // namespace ostrel
