// The result text of one evaluation or derivative of a tree. Reading the
// values, walking the tree and writing the text are instantiated with the
// tree's own type, in its translation unit; the visitors only call them.
#pragma once

#include <ios>
#include <map>
#include <string>

#include "../eval_complex/treecalc_complex.hpp"
#include "../eval_real/treecalc.hpp"

namespace ostrel {

// get (values as texts) and get_from_float (values as floats).
template <class Tree, class Values>
std::string evaluation_text(const Tree& tree, const Values& values, std::streamsize digits,
                            int format);

template <class Tree>
std::string derivative_result_text(const Tree& tree, const std::string& variable,
                                   const value_text_list& values, std::streamsize digits,
                                   int format);

#define OSTREL_TREE_TEXTS(prefix, Tree)                                                    \
    prefix std::string evaluation_text(const Tree&, const value_text_list&, std::streamsize, \
                                       int);                                               \
    prefix std::string evaluation_text(const Tree&, const std::map<std::string, double>&,  \
                                       std::streamsize, int);                              \
    prefix std::string derivative_result_text(const Tree&, const std::string&,             \
                                              const value_text_list&, std::streamsize, int);

#define OSTREL_DECLARE_TREE_TEXTS(P)                           \
    OSTREL_TREE_TEXTS(extern template, treecalc<mp_real_<P>>) \
    OSTREL_TREE_TEXTS(extern template, treecalc_complex<mp_complex_<P>>)
OSTREL_SUPPORTED_PRECISIONS(OSTREL_DECLARE_TREE_TEXTS)
#undef OSTREL_DECLARE_TREE_TEXTS

}  // namespace ostrel
