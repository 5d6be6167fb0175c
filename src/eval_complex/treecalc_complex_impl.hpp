// Member definitions of treecalc_complex. Included only by the translation
// units that instantiate one precision each.
#pragma once

#include <stdexcept>

#include <boost/math/special_functions/hypot.hpp>

#include "../eval_real/parser_text.hpp"
#include "binary_reading.hpp"
#include "treecalc_complex.hpp"

namespace ostrel {

template <class T>
treecalc_complex<T>::treecalc_complex(char unit, std::string expression)
    : imaginary_unit(unit) {
    parse_tree(*this, std::move(expression));
}

template <class T>
treecalc_complex<T>::treecalc_complex(child_of, const treecalc_complex& parent)
    : imaginary_unit(parent.imaginary_unit) {}

template <class T>
treecalc_complex<T>::treecalc_complex(fields_of, const treecalc_complex& source)
    : kind(source.kind),
      token(source.token),
      value(source.value),
      imaginary_unit(source.imaginary_unit),
      binary_entry(source.binary_entry),
      unary_entry(source.unary_entry) {}

template <class T>
treecalc_complex<T>::treecalc_complex(const treecalc_complex& source)
    : treecalc_complex(fields_of{}, source) {
    copy_subtrees(*this, source);
}

template <class T>
treecalc_complex<T>::~treecalc_complex() {
    release_subtrees(*this);
}

namespace detail {

template <class Part>
Part part_from_text(const std::string& text) {
    return Part(binary_reading_text(text.c_str()).c_str());
}

}  // namespace detail

// Every number of a complex tree is made from two parts; the imaginary part
// of a literal, of pi and of a variable's value is zero.
template <class T>
void treecalc_complex<T>::read_number(const node_reading& reading) {
    switch (reading.form) {
        case node_form::pi:
            value = T(part_type(pi_text), part_type());
            break;
        case node_form::imaginary_unit:
            value = T(part_type(), part_type(1));
            break;
        default:
            value = number_from_text(reading.token);
            break;
    }
}

template <class T>
T treecalc_complex<T>::calculate(const variable_values& values) const {
    return evaluate_tree(*this, values);
}

template <class T>
T treecalc_complex<T>::number_from_text(const std::string& text) {
    return T(detail::part_from_text<part_type>(text), part_type());
}

template <class T>
T treecalc_complex<T>::number_from_float(double number) {
    return T(part_type(number), part_type());
}

template <class T>
T treecalc_complex<T>::get(const std::map<std::string, std::string>& variables_to_values) const {
    return calculate(read_values<treecalc_complex>(variables_to_values));
}

template <class T>
T treecalc_complex<T>::get_from_float(const std::map<std::string, double>& variables_to_values) const {
    return calculate(read_values<treecalc_complex>(variables_to_values));
}

template <class T>
void treecalc_complex<T>::variables(std::unordered_set<std::string>& names) const {
    collect_variables(*this, names);
}

// Equality compares both parts exactly; a value is true when it is not zero,
// so a NaN or infinite part makes it true.

template <class T>
T treecalc_complex<T>::op_or(T a, T b) {
    return (a != zero_constant || b != zero_constant) ? one_constant : zero_constant;
}

template <class T>
T treecalc_complex<T>::op_and(T a, T b) {
    return (a != zero_constant && b != zero_constant) ? one_constant : zero_constant;
}

template <class T>
T treecalc_complex<T>::op_equal(T a, T b) {
    return a == b ? one_constant : zero_constant;
}

template <class T>
T treecalc_complex<T>::op_add(T a, T b) {
    return a + b;
}

template <class T>
T treecalc_complex<T>::op_subtract(T a, T b) {
    return a - b;
}

template <class T>
T treecalc_complex<T>::op_divide(T a, T b) {
    if (b == zero_constant) throw std::invalid_argument("Division by zero during the '/' operation");
    return a / b;
}

template <class T>
T treecalc_complex<T>::op_multiply(T a, T b) {
    return a * b;
}

template <class T>
T treecalc_complex<T>::op_power(T a, T b) {
    return pow(a, b);
}

template <class T>
T treecalc_complex<T>::fn_sin(T z) {
    return sin(z);
}

template <class T>
T treecalc_complex<T>::fn_asin(T z) {
    return asin(z);
}

template <class T>
T treecalc_complex<T>::fn_cos(T z) {
    return cos(z);
}

template <class T>
T treecalc_complex<T>::fn_acos(T z) {
    return acos(z);
}

template <class T>
T treecalc_complex<T>::fn_tan(T z) {
    return tan(z);
}

template <class T>
T treecalc_complex<T>::fn_atan(T z) {
    return atan(z);
}

template <class T>
T treecalc_complex<T>::fn_log(T z) {
    return log(z);
}

template <class T>
T treecalc_complex<T>::fn_sqrt(T z) {
    return sqrt(z);
}

template <class T>
T treecalc_complex<T>::fn_exp(T z) {
    return exp(z);
}

// The modulus, as a real number with a positive zero imaginary part; an
// infinite part raises Boost.Math's overflow error.
template <class T>
T treecalc_complex<T>::fn_abs(T z) {
    return T(boost::math::hypot(z.real(), z.imag()), part_type());
}

template <class T>
std::map<std::string, typename treecalc_complex<T>::operator_entry>
treecalc_complex<T>::init_operator_table() {
    return {{"|", &op_or},       {"&", &op_and},      {"=", &op_equal},
            {"+", &op_add},      {"-", &op_subtract}, {"/", &op_divide},
            {"*", &op_multiply}, {"^", &op_power}};
}

template <class T>
std::map<std::string, typename treecalc_complex<T>::function_entry>
treecalc_complex<T>::init_function_table() {
    return {{"sin", &fn_sin},   {"asin", &fn_asin}, {"cos", &fn_cos},   {"acos", &fn_acos},
            {"tan", &fn_tan},   {"atan", &fn_atan}, {"log", &fn_log},   {"sqrt", &fn_sqrt},
            {"exp", &fn_exp},   {"abs", &fn_abs}};
}

template <class T>
T treecalc_complex<T>::init_zero_constant() {
    return T(part_type("0.0"), part_type("0.0"));
}

template <class T>
T treecalc_complex<T>::init_one_constant() {
    return T(part_type("1.0"), part_type("0.0"));
}

template <class T>
const std::map<std::string, typename treecalc_complex<T>::operator_entry>
    treecalc_complex<T>::operator_table = treecalc_complex<T>::init_operator_table();

template <class T>
const std::map<std::string, typename treecalc_complex<T>::function_entry>
    treecalc_complex<T>::function_table = treecalc_complex<T>::init_function_table();

template <class T>
const T treecalc_complex<T>::zero_constant = treecalc_complex<T>::init_zero_constant();

template <class T>
const T treecalc_complex<T>::one_constant = treecalc_complex<T>::init_one_constant();

}  // namespace ostrel
