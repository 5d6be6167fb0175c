// Ostrel: one expression, parsed once at one precision, evaluated on demand.
#pragma once

#include <ios>
#include <map>
#include <string>
#include <unordered_set>

#include "evaluator_holders.hpp"

namespace ostrel {

// Writes into result the smallest supported precision not below the request;
// leaves it alone for a request above max_precision.
void select_supported_precision(const unsigned& request, unsigned& result);

class Ostrel {
public:
    Ostrel(std::string expression, unsigned precision, char imaginary_unit, bool case_insensitive);
    Ostrel(const Ostrel& source);
    Ostrel& operator=(const Ostrel&) = delete;
    // Out of line, like the copy: only ostrel.cpp instantiates the holders'
    // destruction, not every unit that binds or holds an Ostrel.
    ~Ostrel();

    unsigned get_precision() const { return precision; }
    void set_precision(unsigned request);
    std::string get_expression() const { return expression; }
    void set_expression(const std::string& text);

    Ostrel* copy() const { return new Ostrel(*this); }
    std::unordered_set<std::string> variables() const;

    std::string get(const value_text_list& variables_to_values, std::streamsize digits,
                    int format) const;
    std::string get_from_float(const std::map<std::string, double>& variables_to_values,
                               std::streamsize digits, int format) const;
    std::string get_derivative(const std::string& variable,
                               const value_text_list& variables_to_values,
                               std::streamsize digits, int format) const;

private:
    // A text that passed check_expression, with the mode it decides.
    struct checked_expression {
        std::string text;
        bool is_complex;
    };

    unsigned check_precision(const unsigned& request) const;
    checked_expression check_expression(const std::string& text) const;
    // Builds the tree and, only once it stands, commits every field: a
    // failure leaves the object exactly as it was.
    void make_evaluator(unsigned request, unsigned effective, checked_expression checked);

    unsigned requested_precision = 0;
    unsigned precision = 16;
    std::string expression;
    char imaginary_unit;
    bool is_complex = false;
    bool case_insensitive;
    real_evaluator_variant real_evaluator;
    complex_evaluator_variant complex_evaluator;
};

}  // namespace ostrel
