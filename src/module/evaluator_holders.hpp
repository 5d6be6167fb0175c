// The two holders of an Ostrel's tree: one alternative per supported
// precision, in the order of supported_precisions. The trees are only
// declared here: their own units make, copy and destroy them.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include <boost/variant.hpp>

#include "tree_calls.hpp"

namespace ostrel {

template <class Indices>
struct evaluator_holders;

template <std::size_t... K>
struct evaluator_holders<std::index_sequence<K...>> {
    using real = boost::variant<std::shared_ptr<treecalc<mp_real_<supported_precisions[K]>>>...>;
    using complex = boost::variant<
        std::shared_ptr<treecalc_complex<mp_complex_<supported_precisions[K]>>>...>;
};

using precision_indices = std::make_index_sequence<supported_precisions.size()>;
using real_evaluator_variant = evaluator_holders<precision_indices>::real;
using complex_evaluator_variant = evaluator_holders<precision_indices>::complex;

// The tree of `text` at `precision` (one of supported_precisions).
real_evaluator_variant make_real_tree(unsigned precision, const std::string& text);
complex_evaluator_variant make_complex_tree(unsigned precision, char imaginary_unit,
                                            const std::string& text);

}  // namespace ostrel
