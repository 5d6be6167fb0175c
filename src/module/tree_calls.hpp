// What the module does with a tree: parse it, copy it, list its variables and
// write the text of one evaluation or derivative. Each is instantiated with
// the tree's own type, in its translation unit; the holders and the visitors
// only call them, and so never see the number library's definitions.
#pragma once

#include <ios>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>

#include "../eval_real/value_texts.hpp"
#include "../numbers/number_types.hpp"

namespace ostrel {

template <class T>
class treecalc;
template <class T>
class treecalc_complex;

// The root of the tree parsed from `text`; a real tree ignores the unit.
template <class Tree>
std::shared_ptr<Tree> parsed_root(char imaginary_unit, const std::string& text);

// The root of a deep copy of `root`.
template <class Tree>
std::shared_ptr<Tree> copied_root(const Tree& root);

template <class Tree>
void add_variables(const Tree& root, std::unordered_set<std::string>& names);

// get (values as texts) and get_from_float (values as floats).
template <class Tree, class Values>
std::string evaluation_text(const Tree& tree, const Values& values, std::streamsize digits,
                            int format);

template <class Tree>
std::string derivative_result_text(const Tree& tree, const std::string& variable,
                                   const value_text_list& values, std::streamsize digits,
                                   int format);

#define OSTREL_TREE_CALLS(prefix, Tree)                                                    \
    prefix std::shared_ptr<Tree> parsed_root(char, const std::string&);                   \
    prefix std::shared_ptr<Tree> copied_root(const Tree&);                                \
    prefix void add_variables(const Tree&, std::unordered_set<std::string>&);             \
    prefix std::string evaluation_text(const Tree&, const value_text_list&, std::streamsize, \
                                       int);                                               \
    prefix std::string evaluation_text(const Tree&, const std::map<std::string, double>&,  \
                                       std::streamsize, int);                              \
    prefix std::string derivative_result_text(const Tree&, const std::string&,             \
                                              const value_text_list&, std::streamsize, int);

#define OSTREL_DECLARE_TREE_CALLS(P)                           \
    OSTREL_TREE_CALLS(extern template, treecalc<mp_real_<P>>) \
    OSTREL_TREE_CALLS(extern template, treecalc_complex<mp_complex_<P>>)
OSTREL_SUPPORTED_PRECISIONS(OSTREL_DECLARE_TREE_CALLS)
#undef OSTREL_DECLARE_TREE_CALLS

}  // namespace ostrel
