// Member definitions of treecalc. Included only by the translation units
// that instantiate one precision each.
#pragma once

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "../conversions/decimal_fields.hpp"
#include "../conversions/decimal_reading.hpp"
#include "../conversions/float_reading.hpp"
#include "../conversions/function_list.hpp"
#include "decimal_division.hpp"
#include "decimal_power.hpp"
#include "decimal_product.hpp"
#include "decimal_sum.hpp"
#include "parser_text.hpp"
#include "real_functions.hpp"
#include "treecalc.hpp"

namespace ostrel {

template <class T>
treecalc<T>::treecalc(std::string expression) {
    // The object itself is the root: parse_tree sets its kind, token and entries and attaches its
    // children.
    parse_tree(*this, std::move(expression));
}

template <class T>
treecalc<T>::treecalc(child_of, const treecalc&) {}

template <class T>
treecalc<T>::treecalc(fields_of, const treecalc& source)
    : kind(source.kind),
      token(source.token),
      value(source.value),
      binary_entry(source.binary_entry),
      unary_entry(source.unary_entry) {}

template <class T>
treecalc<T>::treecalc(const treecalc& source) : treecalc(fields_of{}, source) {
    copy_subtrees(*this, source);
}

template <class T>
treecalc<T>::~treecalc() {
    // Empties left and right without recursion before the members are destroyed, so the unique_ptr
    // destructors find nothing left to free and a tall tree costs no deep call chain.
    release_subtrees(*this);
}

// The library's reader cuts a text after the last digit that the number
// holds, so pi is handed over rounded to those digits: the first limb holds
// its 3, every other limb eight of its decimals.
template <class T>
void treecalc<T>::read_number(const node_reading& reading) {
    // For example, a type whose max_digits10 is 40 gets pi rounded to 32 decimals.
    constexpr std::size_t pi_decimals = std::numeric_limits<T>::max_digits10 - 8;
    // Only the pi form uses the rounded constant; every other reading, whatever its form, is read
    // from its token through number_from_text.
    value = reading.form == node_form::pi ? T(pi_text_rounded(pi_decimals).c_str())
                                          : number_from_text(reading.token);
}

template <class T>
T treecalc<T>::calculate(const variable_values& values) const {
    return evaluate_tree(*this, values);
}

namespace detail {

// Makes `number`, which a reading onto the grid was given, the number read:
// as written, an infinity of its sign above the range, the library's zero
// below it, or `library()` where the library reads the input itself.
template <class T, class Library>
void finish_reading(grid_reading reading, T& number, Library library) {
    switch (reading) {
        case grid_reading::written:
            return;
        case grid_reading::above_range:
            // The infinity's sign is taken from the value that the grid reading left in the
            // backend.
            number = number.backend().isneg() ? -std::numeric_limits<T>::infinity()
                                              : std::numeric_limits<T>::infinity();
            return;
        case grid_reading::below_range:
            // A positive zero, whatever the sign of the text.
            number = T(0);
            return;
        case grid_reading::by_library:
            // The lambda runs only in this case, so the library's own reader is used just for the
            // inputs the grid reader hands back.
            number = library();
            return;
    }
}

}  // namespace detail

template <class T>
T treecalc<T>::number_from_text(std::string_view text) {
    T number;
    // The lambda copies the view into a std::string because the library's constructor takes a C
    // string and a view need not end in a NUL.
    detail::finish_reading(read_decimal_fields(text.data(), text.size(), decimal_fields_of(number)), number,
                           [text] { return T(std::string(text).c_str()); });
    return number;
}

template <class T>
T treecalc<T>::number_from_float(double number) {
    // Infinities, NaN and both zeros go straight to the library's constructor; only finite nonzero
    // doubles are placed on the decimal grid.
    if (!std::isfinite(number) || number == 0) return T(number);
    T value;
    detail::finish_reading(read_float_fields(number, decimal_fields_of(value)), value, [number] { return T(number); });
    return value;
}

template <class T>
T treecalc<T>::get(const std::map<std::string, std::string>& variables_to_values) const {
    // The views point into the map's own strings; a std::map already gives them in ascending order
    // with no name twice, as value_text_list requires.
    return get_from_texts(value_texts_of(variables_to_values));
}

template <class T>
T treecalc<T>::get_from_texts(const value_text_list& texts) const {
    // Reuses the root's slots from call to call; the texts must be ascending with no name twice,
    // for example after sort_value_texts.
    return evaluate_value_texts(*this, texts);
}

template <class T>
T treecalc<T>::get_from_float(const std::map<std::string, double>& variables_to_values) const {
    // Builds a fresh map of values on every call, and every entry is read even when the tree does
    // not use it.
    return calculate(read_values<treecalc>(variables_to_values));
}

template <class T>
void treecalc<T>::variables(std::unordered_set<std::string>& names) const {
    // Adds to `names` without clearing it first, so a caller can gather the variables of several
    // trees into one set.
    collect_variables(*this, names);
}

// Truth values are the constants 1 and 0; an operand is true when it is not
// equal to zero, so NaN and the infinities are true.

template <class T>
T treecalc<T>::op_or(T left, T right) {
    return (left != zero_constant || right != zero_constant) ? one_constant : zero_constant;
}

template <class T>
T treecalc<T>::op_and(T left, T right) {
    return (left != zero_constant && right != zero_constant) ? one_constant : zero_constant;
}

template <class T>
T treecalc<T>::op_equal(T left, T right) {
    return left == right ? one_constant : zero_constant;
}

template <class T>
T treecalc<T>::op_greater(T left, T right) {
    return left > right ? one_constant : zero_constant;
}

template <class T>
T treecalc<T>::op_less(T left, T right) {
    return left < right ? one_constant : zero_constant;
}

template <class T>
T treecalc<T>::op_add(T left, T right) {
    return correctly_rounded_sum(left, right, false);
}

template <class T>
T treecalc<T>::op_subtract(T left, T right) {
    return correctly_rounded_sum(left, right, true);
}

template <class T>
T treecalc<T>::op_divide(T left, T right) {
    // Only the '/' operator rejects a zero divisor; quotient, below, divides without this check.
    if (right == zero_constant) {
        throw std::invalid_argument("Division by zero during the '/' operation");
    }
    divide_in_place(left, right);
    return left;
}

template <class T>
T treecalc<T>::quotient(T left, T right) {
    divide_in_place(left, right);
    return left;
}

template <class T>
T treecalc<T>::op_multiply(T left, T right) {
    multiply_decimal_in_place(left, right);
    return left;
}

template <class T>
T treecalc<T>::op_power(T left, T right) {
    return power_by_mpfr(std::move(left), std::move(right), one_constant,
                         [](T& base, T& exponent) {
                             // The lambda passes the library's own power to power_by_mpfr as its
                             // second way of computing, with one_constant passed along.
                             return power_by_library(base, exponent, one_constant);
                         });
}

template <class T>
T treecalc<T>::fn_sin(T x) {
    return circular_by_mpfr(elementary_function::sin, std::move(x));
}

template <class T>
T treecalc<T>::fn_asin(T x) {
    return circular_by_mpfr(elementary_function::asin, std::move(x));
}

template <class T>
T treecalc<T>::fn_cos(T x) {
    return circular_by_mpfr(elementary_function::cos, std::move(x));
}

template <class T>
T treecalc<T>::fn_acos(T x) {
    return circular_by_mpfr(elementary_function::acos, std::move(x));
}

template <class T>
T treecalc<T>::fn_tan(T x) {
    return circular_by_mpfr(elementary_function::tan, std::move(x));
}

template <class T>
T treecalc<T>::fn_atan(T x) {
    return circular_by_mpfr(elementary_function::atan, std::move(x));
}

template <class T>
T treecalc<T>::fn_log(T x) {
    // log, sqrt and exp pass the library's function, found by argument-dependent lookup on T, as
    // the alternative to the mpfr path.
    return computed_by_mpfr(elementary_function::log, std::move(x), [](const T& v) { return log(v); });
}

template <class T>
T treecalc<T>::fn_sqrt(T x) {
    return computed_by_mpfr(elementary_function::sqrt, std::move(x), [](const T& v) { return sqrt(v); });
}

template <class T>
T treecalc<T>::fn_exp(T x) {
    return computed_by_mpfr(elementary_function::exp, std::move(x), [](const T& v) { return exp(v); });
}

template <class T>
T treecalc<T>::fn_sign(T x) {
    return T(sign(x));
}

template <class T>
T treecalc<T>::fn_abs(T x) {
    return abs(x);
}

template <class T>
std::map<std::string, typename treecalc<T>::operator_entry> treecalc<T>::init_operator_table() {
    // resolve_entry looks up these tokens only for nodes that have a right child; a sign node uses
    // "+" or "-" with a zero left operand.
    return {{"|", &op_or},       {"&", &op_and},      {"=", &op_equal},    {">", &op_greater},
            {"<", &op_less},     {"+", &op_add},      {"-", &op_subtract}, {"/", &op_divide},
            {"*", &op_multiply}, {"^", &op_power}};
}

template <class T>
std::map<std::string, typename treecalc<T>::function_entry> treecalc<T>::init_function_table() {
    // The shared list comes first; emplace does not replace an existing key, so a "sign" or "abs"
    // already in the list would keep its entry.
    auto table = function_list_entries(&function_members<treecalc>::entry);
    table.emplace("sign", &fn_sign);
    table.emplace("abs", &fn_abs);
    return table;
}

template <class T>
T treecalc<T>::init_zero_constant() {
    // Both constants are built from text, like every number the trees read.
    return T("0");
}

template <class T>
T treecalc<T>::init_one_constant() {
    return T("1");
}

template <class T>
const std::map<std::string, typename treecalc<T>::operator_entry> treecalc<T>::operator_table =
    treecalc<T>::init_operator_table();

template <class T>
const std::map<std::string, typename treecalc<T>::function_entry> treecalc<T>::function_table =
    treecalc<T>::init_function_table();

template <class T>
const T treecalc<T>::zero_constant = treecalc<T>::init_zero_constant();

template <class T>
const T treecalc<T>::one_constant = treecalc<T>::init_one_constant();

}  // namespace ostrel
