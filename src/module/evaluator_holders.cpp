/*
 * Builds the tree holders that are indexed by precision. A precision chosen at run time is matched
 * against supported_precisions by compile-time recursion over K. The matching alternative of the
 * real or complex variant is then made by parsing the text at that precision.
 */
#include "evaluator_holders.hpp"

#include <stdexcept>

namespace ostrel {

namespace {

// Calls make(std::integral_constant<unsigned, P>) for the supported precision P
// that equals `precision`.
template <std::size_t K = 0, class Make>
auto at_precision(unsigned precision, Make&& make) {
    constexpr unsigned P = supported_precisions[K];
    if constexpr (K + 1 < supported_precisions.size()) {
        if (precision != P) return at_precision<K + 1>(precision, std::forward<Make>(make));
    } else {
        // The last entry was reached without a match, so the search ends here with a logic error
        // rather than building anything.
        if (precision != P) throw std::logic_error("unsupported precision");
    }
    return make(std::integral_constant<unsigned, P>{});
}

}  // namespace

real_evaluator_variant make_real_tree(unsigned precision, const std::string& text) {
    return at_precision(precision, [&](auto p) -> real_evaluator_variant {
        // decltype(p)::value turns the matched precision back into a template argument. The real
        // tree is given 0 where the complex tree takes the imaginary unit.
        return parsed_root<treecalc<mp_real_<decltype(p)::value>>>(0, text);
    });
}

complex_evaluator_variant make_complex_tree(unsigned precision, char imaginary_unit,
                                            const std::string& text) {
    return at_precision(precision, [&](auto p) -> complex_evaluator_variant {
        return parsed_root<treecalc_complex<mp_complex_<decltype(p)::value>>>(imaginary_unit, text);
    });
}

}  // namespace ostrel
