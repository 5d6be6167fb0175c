// treecalc_complex: the complex twin of treecalc. Every node also carries the
// imaginary-unit letter of its tree; a leaf that is that letter is the number
// i. Members are defined in treecalc_complex_impl.hpp and instantiated once
// per precision in their own translation unit.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "../eval_real/tree_walks.hpp"
#include "../eval_real/value_texts.hpp"
#include "../numbers/numbers.hpp"

namespace ostrel {

template <class T>
class treecalc_complex {
public:
    using number_type = T;
    using part_type = typename T::value_type;
    using variable_values = std::map<std::string, T>;
    using operator_entry = T (*)(T, T);
    using function_entry = T (*)(T);
    using derivative_rule = T (*)(T, T);

    char kind = 'e';
    std::string token;
    T value;
    std::unique_ptr<treecalc_complex> left;
    std::unique_ptr<treecalc_complex> right;
    char imaginary_unit;
    // The table entry of an operator or function node, found when the tree is
    // built so that an evaluation looks nothing up; null when there is none.
    operator_entry binary_entry = nullptr;
    function_entry unary_entry = nullptr;
    // The root's values of the variables, kept from one call to the next
    // (get_from_texts); made at the first call, never copied.
    mutable std::unique_ptr<variable_slots<T>> call_values;

    // Parses the whole text into the tree below this node.
    treecalc_complex(char imaginary_unit, std::string expression);
    treecalc_complex(const treecalc_complex& source);
    treecalc_complex& operator=(const treecalc_complex&) = delete;
    ~treecalc_complex();

    T calculate(const variable_values& values) const;
    T get(const std::map<std::string, std::string>& variables_to_values) const;
    // As get, from views of the texts; calls on one tree come one at a time.
    T get_from_texts(const value_text_list& texts) const;
    T get_from_float(const std::map<std::string, double>& variables_to_values) const;
    void variables(std::unordered_set<std::string>& names) const;
    T derivative(const std::string& variable, const variable_values& values) const;

    // A variable's value from its text or float, as get and get_from_float
    // read it; the text is read up to its first NUL and must be followed by one.
    static T number_from_text(std::string_view text);
    static T number_from_float(double number);

    // Operator and function entries.
    static T op_or(T a, T b);
    static T op_and(T a, T b);
    static T op_equal(T a, T b);
    static T op_add(T a, T b);
    static T op_subtract(T a, T b);
    static T op_divide(T a, T b);
    // a / b without the check for a zero divisor, each part correctly rounded
    // (complex_division.hpp).
    static T quotient(T a, T b);
    // a b, each part correctly rounded (complex_product.hpp).
    static T op_multiply(T a, T b);
    static T op_power(T a, T b);
    static T fn_sin(T z);
    static T fn_asin(T z);
    static T fn_cos(T z);
    static T fn_acos(T z);
    static T fn_tan(T z);
    static T fn_atan(T z);
    static T fn_log(T z);
    static T fn_sqrt(T z);
    static T fn_exp(T z);
    static T fn_abs(T z);

    // Derivative rules: a is the first (or only) operand, b the second or zero.
    // The shared ones are defined in derivative/derivative_rules.hpp.
    static T derivative_rule_one(T a, T b);
    static T derivative_rule_minus_one(T a, T b);
    static T derivative_rule_multiply_left(T a, T b);
    static T derivative_rule_multiply_right(T a, T b);
    static T derivative_rule_divide_left(T a, T b);
    static T derivative_rule_divide_right(T a, T b);
    static T derivative_rule_power_left(T a, T b);
    static T derivative_rule_power_right(T a, T b);
    static T derivative_rule_sin(T a, T b);
    static T derivative_rule_asin(T a, T b);
    static T derivative_rule_cos(T a, T b);
    static T derivative_rule_acos(T a, T b);
    static T derivative_rule_tan(T a, T b);
    static T derivative_rule_atan(T a, T b);
    static T derivative_rule_log(T a, T b);
    static T derivative_rule_sqrt(T a, T b);
    static T derivative_rule_abs(T a, T b);

    static const std::map<std::string, operator_entry> operator_table;
    static const std::map<std::string, function_entry> function_table;
    static const std::map<std::string, derivative_rule> left_derivative_table;
    static const std::map<std::string, derivative_rule> right_derivative_table;
    static const T zero_constant;
    static const T one_constant;

    // Used by the shared tree walks.
    treecalc_complex(child_of, const treecalc_complex& parent);
    treecalc_complex(fields_of, const treecalc_complex& source);
    static int imaginary_unit_of(const treecalc_complex& node) {
        return static_cast<unsigned char>(node.imaginary_unit);
    }
    void read_number(const node_reading& reading);

private:
    static std::map<std::string, operator_entry> init_operator_table();
    static std::map<std::string, function_entry> init_function_table();
    static std::map<std::string, derivative_rule> init_left_derivative_table();
    static std::map<std::string, derivative_rule> init_right_derivative_table();
    static T init_zero_constant();
    static T init_one_constant();
};

#define OSTREL_DECLARE_COMPLEX(P) extern template class treecalc_complex<mp_complex_<P>>;
OSTREL_SUPPORTED_PRECISIONS(OSTREL_DECLARE_COMPLEX)
#undef OSTREL_DECLARE_COMPLEX

}  // namespace ostrel
