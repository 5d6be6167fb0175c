/*
 * Ostrel keeps one normalised expression as a parsed tree at a supported precision. The tree lives
 * in a real or a complex variant, chosen by whether the imaginary unit appears as a whole word.
 * Construction, set_precision and set_expression all end in make_evaluator, after check_precision
 * and check_expression have validated the input. Evaluation, derivatives and the variable list are
 * dispatched by visitors to the variant that is_complex marks active.
 */
#include "ostrel.hpp"

#include <cctype>
#include <locale>
#include <regex>
#include <stdexcept>

#include <boost/algorithm/string/erase.hpp>

#include "../conversions/message_text.hpp"
#include "../eval_real/node_reading.hpp"
#include "visitors.hpp"

namespace ostrel {

// Takes the first supported precision, in list order, that is at least the request. If none is,
// result keeps whatever value the caller put in it.
void select_supported_precision(const unsigned& request, unsigned& result) {
    for (const unsigned supported : supported_precisions) {
        if (request <= supported) {
            result = supported;
            return;
        }
    }
}

namespace {

// The unit is found in the text as a variable name is: a word of its own.
// A name may not begin with a digit or '.', may not hold an operator, a
// bracket or one of the other forbidden characters, and loses its blanks; of
// what is left, ':' and the control characters form no word, and a byte above
// 127 is the Latin-1 code that pybind11 makes of one character, which never
// stands in the UTF-8 text. That leaves the ASCII letters and '_'.
bool is_possible_unit(char unit) {
    return (unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || unit == '_';
}

// The unit as the caller wrote it: quoted, in UTF-8; a control character by its
// code point.
std::string unit_text(char unit) {
    const auto code = static_cast<unsigned char>(unit);
    // C0 and C1 control codes print as a code point. For example, tab (code 9) gives U+0009.
    if (code < 0x20 || (code >= 0x7f && code < 0xa0)) {
        const char* const hex = "0123456789ABCDEF";
        return {'U', '+', '0', '0', hex[code >> 4], hex[code & 0xf]};
    }
    if (code < 0x80) return {'\'', unit, '\''};
    // A byte of 128 or more is read as a Latin-1 code point and re-encoded as two UTF-8 bytes. For
    // example, 0xE9 gives 0xC3 0xA9.
    return {'\'', static_cast<char>(0xc0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3f)),
            '\''};
}

}  // namespace

Ostrel::Ostrel(std::string text, unsigned request, char unit, bool insensitive)
    : imaginary_unit(unit), case_insensitive(insensitive) {
    // The precision is checked before the expression, so a bad precision is reported even when the
    // text is also bad. The requested value is stored apart from the effective one.
    const unsigned effective = check_precision(request);
    make_evaluator(request, effective, check_expression(text));
}

Ostrel::Ostrel(const Ostrel& source)
    : requested_precision(source.requested_precision),
      precision(source.precision),
      expression(source.expression),
      imaginary_unit(source.imaginary_unit),
      is_complex(source.is_complex),
      case_insensitive(source.case_insensitive) {
    // Only the active tree is copied, through copy_visitor. The inactive variant keeps its default
    // value.
    if (is_complex) {
        boost::apply_visitor(copy_visitor<complex_evaluator_variant>(complex_evaluator),
                             source.complex_evaluator);
    } else {
        boost::apply_visitor(copy_visitor<real_evaluator_variant>(real_evaluator),
                             source.real_evaluator);
    }
}

Ostrel::~Ostrel() = default;

unsigned Ostrel::check_precision(const unsigned& request) const {
    // 16 is the fallback when no supported precision is large enough. A result of 16 with a larger
    // request can only come from that fallback, so it is the too-large case.
    unsigned result = 16;
    select_supported_precision(request, result);
    if (result == 16 && request > 16) {
        throw std::invalid_argument(
            message_text("The selected precision value %s exceeds the allowed maximum %s",
                         {std::to_string(request), std::to_string(max_precision)}));
    }
    return result;
}

Ostrel::checked_expression Ostrel::check_expression(const std::string& text) const {
    if (text.empty()) throw std::invalid_argument("Cannot set the expression, the string is empty");

    if (!brackets_balanced(text)) throw std::invalid_argument(wrong_brackets_message);

    checked_expression checked{text, false};
    std::string& normalised = checked.text;
    // All spaces, newlines, carriage returns, tabs and vertical tabs are removed, so 'x + y' is
    // stored and parsed as 'x+y'.
    for (const char* blank : {" ", "\n", "\r", "\t", "\v"}) boost::algorithm::erase_all(normalised, blank);

    if (case_insensitive) {
        const auto& ctype = std::use_facet<std::ctype<char>>(std::locale());
        // The text is lowered in place with the global locale's ctype facet. It is non-empty here,
        // so &normalised[0] is valid.
        ctype.tolower(&normalised[0], &normalised[0] + normalised.size());
        const int unit = static_cast<unsigned char>(imaginary_unit);
        // The unit itself is not lowered, and an uppercase unit is refused outright.
        if (std::tolower(unit) != unit) {
            throw std::invalid_argument(
                "Uppercase imaginary unit for case insensitive expressions is not supported. "
                "Specify imaginary unit in lower case for case insensitive expressions.");
        }
    }

    if (!is_possible_unit(imaginary_unit)) {
        throw std::invalid_argument(message_text(
            "The imaginary unit %s cannot stand as a variable name. Specify an ASCII letter or "
            "'_' as the imaginary unit.",
            {unit_text(imaginary_unit)}));
    }

    // The unit is a letter or '_' by now, so it needs no regex escaping. The \b anchors match it
    // only as a whole word: 'sin(x)' is real, while '2*i' is complex.
    const std::string unit_pattern = std::string("\\b(") + imaginary_unit + ")\\b";
    const std::regex unit_regex(unit_pattern, case_insensitive ? std::regex_constants::icase
                                                               : std::regex_constants::ECMAScript);
    checked.is_complex = std::regex_search(normalised, unit_regex);
    if (checked.is_complex && normalised.find_first_of("<>") != std::string::npos) {
        throw std::invalid_argument(
            "The given ostrel expression with complex numbers contains wrong symbols: '<' or '>'");
    }
    return checked;
}

void Ostrel::make_evaluator(unsigned request, unsigned effective, checked_expression checked) {
    // Only the variant for the new kind is assigned. The other variant keeps any old tree, which
    // is ignored while is_complex points away from it.
    if (checked.is_complex) {
        complex_evaluator = make_complex_tree(effective, imaginary_unit, checked.text);
    } else {
        real_evaluator = make_real_tree(effective, checked.text);
    }
    // These members change only after the tree has been built, so a parse that throws leaves the
    // precision, the expression and the kind as they were.
    requested_precision = request;
    precision = effective;
    expression = std::move(checked.text);
    is_complex = checked.is_complex;
}

void Ostrel::set_precision(unsigned request) {
    const unsigned effective = check_precision(request);
    // The stored text was already checked and normalised, so it is rebuilt at the new precision
    // without checking it again, and its kind is reused.
    make_evaluator(request, effective, checked_expression{expression, is_complex});
}

void Ostrel::set_expression(const std::string& text) {
    // A new expression keeps both the requested and the effective precision, so there is no
    // precision to check again.
    make_evaluator(requested_precision, precision, check_expression(text));
}

std::unordered_set<std::string> Ostrel::variables() const {
    std::unordered_set<std::string> names;
    // variables_visitor fills names from the active tree, and repeated names collapse in the set.
    const variables_visitor visitor(names);
    if (is_complex) {
        boost::apply_visitor(visitor, complex_evaluator);
    } else {
        boost::apply_visitor(visitor, real_evaluator);
    }
    return names;
}

namespace {

template <class Visitor>
std::string visit_active(const Visitor& visitor, bool is_complex,
                         const real_evaluator_variant& real_evaluator,
                         const complex_evaluator_variant& complex_evaluator) {
    return is_complex ? boost::apply_visitor(visitor, complex_evaluator)
                      : boost::apply_visitor(visitor, real_evaluator);
}

}  // namespace

std::string Ostrel::get(const value_text_list& variables_to_values, std::streamsize digits,
                        int format) const {
    return visit_active(get_visitor(variables_to_values, digits, format), is_complex,
                        real_evaluator, complex_evaluator);
}

std::string Ostrel::get_from_float(const std::map<std::string, double>& variables_to_values,
                                   std::streamsize digits, int format) const {
    return visit_active(get_from_float_visitor(variables_to_values, digits, format), is_complex,
                        real_evaluator, complex_evaluator);
}

std::string Ostrel::get_derivative(const std::string& variable,
                                   const value_text_list& variables_to_values,
                                   std::streamsize digits, int format) const {
    // get_derivative_visitor takes its arguments in the reverse order of this method's parameters:
    // format, digits, values, then variable.
    return visit_active(get_derivative_visitor(format, digits, variables_to_values, variable),
                        is_complex, real_evaluator, complex_evaluator);
}

}  // namespace ostrel
