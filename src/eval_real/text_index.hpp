// What the nodes of one expression text need to find their splits, computed
// once per text: bracket levels and matches, the operators grouped by bracket
// level and symbol, runs of signs and the walks of exponent signs. Every node
// is a span of the one text, and each question about a span is answered in
// logarithmic time, so that a parse takes time near-linear in the text
// whatever the shape of its tree.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "text_span.hpp"

namespace ostrel {

// Per operator symbol, in the order of operator_symbols, the absolute index
// at which a span may be split for it, or no_position.
using span_positions = std::array<std::size_t, 10>;

class text_index {
public:
    explicit text_index(std::string text);

    const std::string& text() const { return text_; }

    // What find_operator_positions gives for the span's text, as absolute
    // indices.
    span_positions operator_positions(text_span span) const;

    // The ")" that closes the "(" at `open`, or no_position.
    std::size_t closing_bracket(std::size_t open) const;
    // The first "(", or the first ",", in the span; or no_position.
    std::size_t first_open_bracket(text_span span) const;
    std::size_t first_comma(text_span span) const;
    // How many signs stand at the start of the span.
    std::size_t leading_signs(text_span span) const;
    // True when every ")" of the span closes an earlier "(" of it and none is
    // left open.
    bool balanced(text_span span) const;

    // The "+" or "-" at `pos`, the span's split position for its symbol,
    // follows an operator. The same symbol further left, at the same bracket
    // level, used as a binary operator or as the sign at the span's start;
    // or no_position.
    std::size_t binary_sign_to_the_left(text_span span, std::size_t pos) const;
    // How many occurrences of the symbol at `pos`, at its bracket level and
    // after the span's first character, stand before `pos` after a character
    // that is neither an operator nor "e" or "E".
    std::size_t operator_chain(text_span span, std::size_t pos) const;

private:
    // The characters walked left of an "e" or "E" that precedes a sign at
    // `sign`: `word` is the first character after the operator or bracket
    // that ends the walk (0 at the start of the text); `number` the rightmost
    // number character in [word, sign - 1), `run` the first of the number
    // characters that end there (no_position when there is none).
    struct exponent_walk {
        std::size_t sign;
        std::size_t word;
        std::size_t number;
        std::size_t run;
    };
    // The operators of one bracket level and symbol, at
    // [first, last) of the entries, in ascending position.
    struct operator_group {
        long level;
        char symbol;
        std::size_t first;
        std::size_t last;
    };
    struct group_range {
        const operator_group* first;
        const operator_group* last;
    };

    void index_brackets();
    void index_signs();
    void index_operators();

    bool is_exponent_in_span(const exponent_walk& walk, std::size_t span_first) const;
    // The walk of the sign whose exponent test depends on where a span
    // starting at `span_first` begins, or null.
    const exponent_walk* walk_cut_by(std::size_t span_first) const;
    const exponent_walk* walk_at(std::size_t sign) const;

    group_range level_groups(long level) const;
    const operator_group* group_of(group_range groups, char symbol) const;
    // The last entry of the group before position `limit`, or no_position.
    std::size_t last_entry_before(const operator_group& group, std::size_t limit) const;
    // The rightmost position of the group in [span.first, limit) that
    // `previous_eligible` (previous_recordable_ or previous_binary_) admits,
    // judged inside the span; or no_position.
    std::size_t rightmost_eligible(const operator_group& group, text_span span, std::size_t limit,
                                   const std::vector<std::size_t>& previous_eligible) const;
    void find_sign_positions(group_range groups, text_span span, std::size_t& plus,
                             std::size_t& minus) const;
    std::size_t sign_split(text_span span, std::size_t sign, bool other_recorded) const;
    // The index in signs_ of the sign at `sign`.
    std::size_t sign_ordinal(std::size_t sign) const;

    std::string text_;
    std::vector<long> level_;                // level_[k]: "(" minus ")" in [0, k)
    std::vector<std::size_t> next_lower_;    // first k' > k with a lower level
    std::vector<std::size_t> opens_;         // every "(", ascending
    std::vector<std::size_t> closes_;        // its ")", or no_position
    std::vector<std::size_t> commas_;
    std::vector<std::size_t> signs_;            // every "+" and "-", ascending
    // Per sign: where the run of signs that holds it begins and ends (one
    // past), and the run of this one sign.
    std::vector<std::size_t> sign_run_first_;
    std::vector<std::size_t> sign_run_last_;
    std::vector<std::size_t> same_run_first_;
    std::vector<std::size_t> same_run_last_;
    std::vector<exponent_walk> walks_;          // ascending sign

    std::vector<operator_group> groups_;     // ascending level, then symbol
    std::vector<std::size_t> entry_position_;
    // Per entry, the nearest entry at or before it in its group that is a
    // sign a node may record (not the sign of an exponent), or one that may
    // be a binary "+" or "-" (after no operator, not an exponent's sign).
    std::vector<std::size_t> previous_recordable_;
    std::vector<std::size_t> previous_binary_;
    // Per entry, how many entries before it, in all, stand after a character
    // that is neither an operator nor "e" or "E".
    std::vector<std::size_t> chain_count_;
};

}  // namespace ostrel
