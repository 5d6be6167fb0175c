// Member definitions of treecalc_complex. Included only by the translation
// units that instantiate one precision each.
#pragma once

#include <stdexcept>

#include <boost/math/special_functions/hypot.hpp>

#include "../conversions/binary_reading.hpp"
#include "../conversions/function_list.hpp"
#include "../conversions/function_rows.hpp"
#include "../conversions/mp_scratch.hpp"
#include "../eval_real/parser_text.hpp"
#include "../numbers/numbers.hpp"
#include "complex_division.hpp"
#include "complex_power.hpp"
#include "complex_product.hpp"
#include "complex_special_values.hpp"
#include "library_zero_parts.hpp"
#include "mpc_evaluation.hpp"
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

// Powers of ten read through GMP: beyond them the library's reader serves.
inline constexpr long long max_gmp_read_exponent = 20000;

// A part from a decimal text. For mantissas of limbs (48 digits and more) the
// library's reader rounds to nearest, as MPFR does, but for exact ties, and
// GMP's integer arithmetic reaches the same part far sooner (0.1 ms against
// 1 ms at 8192 digits). The value is read with one bit more than the part
// holds, which tells the ties apart: an exact tie goes to the library's
// reader, and a value rounded onto the midpoint is rounded once more, towards
// the side that the first rounding left. The smaller parts, whose mantissa is
// one built-in integer, round otherwise and keep the library's reader.
template <class Part>
Part part_from_text(std::string_view text) {
    using bridge = part_bridge<typename Part::backend_type>;
    std::string rewritten;  // only for a text that the library cannot read as it is
    long long exponent = 0;
    bool split = false;
    if constexpr (!bridge::trivial_mantissa) {
        mp_scratch::complex_state& scratch = thread_scratch().complex;
        std::string& digits = scratch.part_digits;
        const char* const readable =
            read_part_text(text.data(), text.size(), rewritten, &digits, exponent,
                           max_gmp_read_exponent, split);
        if (split) {
            mpfr_session session;
            const mpfr_ptr value = mpc_realref(scratch.variables.first.at(bridge::bits + 1));
            const int ternary = scratch.conversion.read(value, digits.c_str(), exponent);
            const bool on_midpoint = mpfr_min_prec(value) > bridge::bits;
            if (!(on_midpoint && ternary == 0)) {
                mpfr_prec_round(value, bridge::bits,
                                !on_midpoint ? MPFR_RNDN : ternary > 0 ? MPFR_RNDD : MPFR_RNDU);
                Part part;
                bridge::from_mpfr(part.backend(), value, scratch.integer[0]);
                return part;
            }
        }
        return Part(readable);
    } else {
        return Part(read_part_text(text.data(), text.size(), rewritten, nullptr, exponent, 0, split));
    }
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
T treecalc_complex<T>::number_from_text(std::string_view text) {
    return T(detail::part_from_text<part_type>(text), part_type());
}

template <class T>
T treecalc_complex<T>::number_from_float(double number) {
    return T(part_type(number), part_type());
}

template <class T>
T treecalc_complex<T>::get(const std::map<std::string, std::string>& variables_to_values) const {
    return get_from_texts(value_texts_of(variables_to_values));
}

template <class T>
T treecalc_complex<T>::get_from_texts(const value_text_list& texts) const {
    return evaluate_value_texts(*this, texts);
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
    return quotient(std::move(a), std::move(b));
}

template <class T>
T treecalc_complex<T>::quotient(T a, T b) {
    return correctly_rounded_quotient(a, b);
}

template <class T>
T treecalc_complex<T>::op_multiply(T a, T b) {
    return correctly_rounded_product(a, b);
}

// "^" and the elementary functions are correctly rounded, by MPC or by
// closed forms from MPFR, wherever the parts of the arguments and of the
// result are finite and the arguments are within the function's bounds
// (mpc_evaluation.hpp); finite arguments beyond them raise ValueError, and the
// rest (infinite and NaN parts, zero bases and exponents) has the library's
// results (complex_special_values.hpp). Zero parts of an argument are read as
// the library reads them (library_zero_parts.hpp), so that signed zeros and
// branch sides are the library's too.
namespace detail {

template <class T>
using zero_parts = library_zero_parts<T>;

template <class T>
T library_sqrt(const T& z) {
    return sqrt(z);
}

// The complex entry of a function from its row (function_rows.hpp).
template <class T>
T mpc_or_library(elementary_function f, const T& z, T (*library)(const T&)) {
    const function_row& row = row_of(f);
    const T argument = zero_parts<T>::argument(row.zero_rule, z);
    T result;
    if (mpc_evaluation<T>::evaluate(row.mpc_entry, argument, result, row.complex_bounds, row.acb_entry)) {
        zero_parts<T>::fix_result(row.zero_rule, z, result);
        return result;
    }
    mpc_evaluation<T>::require_bounds(row.name, argument, row.complex_bounds);
    return library(z);
}

template <class T>
bool is_half_integer(const T& z) {
    if (z.imag() != 0 || !boost::multiprecision::isfinite(z.real())) return false;
    const typename T::value_type twice = ldexp(z.real(), 1);
    return trunc(twice) == twice;
}

}  // namespace detail

// MPC 1.3 loses the negative zero imaginary part of a negative real base
// where the power is exact ((-4-0i)^0.5 comes out as 2i): such a base is taken
// from above the cut, by a^b = conj(conj(a)^conj(b)). Beyond MPC's bounds a
// positive real base with a real exponent takes MPFR's real power.
template <class T>
T treecalc_complex<T>::op_power(T a, T b) {
    if (a == zero_constant || b == zero_constant) return complex_special_values<T>::pow(a, b);
    const bool below_cut = detail::zero_parts<T>::is_below_negative_axis(a);
    const T base = below_cut ? conj(a) : a;
    const T exponent = below_cut ? conj(b) : b;
    T result;
    // Arb's power but for exponents n/2: an integer power is short and exact,
    // and MPC's square root with it is the faster.
    const acb_binary_kernel ball = detail::is_half_integer(b) ? nullptr : acb_pow;
    if (!mpc_evaluation<T>::evaluate(complex_power, base, power_base_bounds, exponent, power_exponent_bounds,
                                     result, false, ball)) {
        if (!is_finite_number(a) || !is_finite_number(b)) {
            return complex_special_values<T>::pow(a, b);
        }
        // Never refused: beyond the range the real power is an infinity (or 0).
        if (a.imag() == 0 && a.real() > 0 && b.imag() == 0 &&
            mpc_evaluation<T>::evaluate(positive_real_power, a, unbounded_bounds, b, unbounded_bounds,
                                        result, true)) {
            return result;
        }
        mpc_evaluation<T>::require_bounds("power", a, power_base_bounds);
        mpc_evaluation<T>::require_bounds("power", b, power_exponent_bounds);
        // The modulus lies beyond the parts' range: infinite parts with the
        // signs of the phase, or else the library's own formula, exp(b log a),
        // from the entries; its pow at thousands of digits takes many seconds.
        if (!mpc_evaluation<T>::evaluate(complex_power_beyond_range, base, power_base_bounds, exponent,
                                         power_exponent_bounds, result, true)) {
            return fn_exp(b * fn_log(a));
        }
    }
    if (below_cut) result = conj(result);
    detail::zero_parts<T>::fix_power_result(a, b, result);
    return result;
}

template <class T>
T treecalc_complex<T>::fn_sin(T z) {
    return detail::mpc_or_library(elementary_function::sin, z, complex_special_values<T>::sin);
}

template <class T>
T treecalc_complex<T>::fn_asin(T z) {
    return detail::mpc_or_library(elementary_function::asin, z, complex_special_values<T>::asin);
}

template <class T>
T treecalc_complex<T>::fn_cos(T z) {
    return detail::mpc_or_library(elementary_function::cos, z, complex_special_values<T>::cos);
}

template <class T>
T treecalc_complex<T>::fn_acos(T z) {
    return detail::mpc_or_library(elementary_function::acos, z, complex_special_values<T>::acos);
}

template <class T>
T treecalc_complex<T>::fn_tan(T z) {
    return detail::mpc_or_library(elementary_function::tan, z, complex_special_values<T>::tan);
}

template <class T>
T treecalc_complex<T>::fn_atan(T z) {
    return detail::mpc_or_library(elementary_function::atan, z, complex_special_values<T>::atan);
}

template <class T>
T treecalc_complex<T>::fn_log(T z) {
    return detail::mpc_or_library(elementary_function::log, z, complex_special_values<T>::log);
}

template <class T>
T treecalc_complex<T>::fn_sqrt(T z) {
    return detail::mpc_or_library(elementary_function::sqrt, z, detail::library_sqrt<T>);
}

template <class T>
T treecalc_complex<T>::fn_exp(T z) {
    return detail::mpc_or_library(elementary_function::exp, z, complex_special_values<T>::exp);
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
    auto table = function_list_entries(&function_members<treecalc_complex>::entry);
    table.emplace("abs", &fn_abs);
    return table;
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
