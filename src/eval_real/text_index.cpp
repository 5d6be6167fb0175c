/*
 * Indexes one expression text once so that questions about any span of it are answered by binary
 * searches instead of rescans. The constructor fills the tables in a fixed order: bracket levels
 * first, then sign runs and exponent walks, then the operator entries, which read both the levels
 * and the walks. Operator entries are sorted by level, symbol and position, so each
 * level-and-symbol group is a contiguous slice. Per-entry back links and prefix counts let a query
 * jump to the rightmost eligible entry or count entries in a slice. Queries correct the whole-text
 * judgement of an exponent sign only for the one walk that a span's start can cut.
 */
#include "text_index.hpp"

#include <algorithm>

#include "parser_text.hpp"

namespace ostrel {

namespace {

// Distinct bits, so one table byte can carry several classes of the same character.
enum character_class : unsigned char {
    operator_character = 1,
    operator_or_bracket = 2,
    number_character = 4,  // of number_literal_characters, no operator: digits, ".", "e", "E"
};

// Every byte's classes, looked up once per character instead of searched.
using class_table = std::array<unsigned char, 256>;

// A character found in several sets gets the bit of each.
class_table make_character_classes() {
    class_table table{};
    const auto mark = [&table](const std::string& characters, unsigned char bit) {
        for (const char c : characters) table[static_cast<unsigned char>(c)] |= bit;
    };
    mark(operator_symbols, operator_character);
    mark(operator_and_bracket_symbols, operator_or_bracket);
    for (const char c : number_literal_characters) {
        // A number literal character that is also an operator or bracket keeps only its operator
        // bits.
        if (operator_and_bracket_symbols.find(c) == std::string::npos) {
            table[static_cast<unsigned char>(c)] |= number_character;
        }
    }
    return table;
}

// Made at the first parse, after the character sets.
const class_table& character_classes() {
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe.
    static const class_table classes = make_character_classes();
    return classes;
}

// The cast to unsigned char keeps bytes above 127 from indexing the table with a negative value.
bool has_class(char c, character_class bit) {
    return (character_classes()[static_cast<unsigned char>(c)] & bit) != 0;
}

bool is_operator_symbol(char c) { return has_class(c, operator_character); }

bool is_operator_or_bracket(char c) { return has_class(c, operator_or_bracket); }

// The walk of an exponent sign counts these as part of a number.
bool is_number_character(char c) { return has_class(c, number_character); }

bool is_sign(char c) { return c == '+' || c == '-'; }

bool is_exponent_letter(char c) { return c == 'e' || c == 'E'; }

}  // namespace

// The order matters: index_operators reads level_ from index_brackets and, through walk_at, the
// walks built by index_signs.
text_index::text_index(std::string text) : text_(std::move(text)) {
    index_brackets();
    index_signs();
    index_operators();
}

void text_index::index_brackets() {
    const std::size_t n = text_.size();
    // One level per prefix, n + 1 of them, so level_[span.last] is the level just after a span
    // ends.
    level_.resize(n + 1);
    level_[0] = 0;
    std::vector<std::size_t> open_entries;  // into opens_, not yet closed
    for (std::size_t k = 0; k < n; ++k) {
        const char c = text_[k];
        // An unmatched ")" still lowers the level, which may go below zero, but closes nothing in
        // opens_.
        level_[k + 1] = level_[k] + (c == '(') - (c == ')');
        if (c == '(') {
            open_entries.push_back(opens_.size());
            opens_.push_back(k);
            // opens_ grows in text order and so stays ascending, which closing_bracket's binary
            // search needs; closes_ keeps no_position for a "(" never closed.
            closes_.push_back(no_position);
        } else if (c == ')' && !open_entries.empty()) {
            closes_[open_entries.back()] = k;
            open_entries.pop_back();
        } else if (c == ',') {
            commas_.push_back(k);
        }
    }
    next_lower_.resize(n + 1);
    std::vector<std::size_t> lower;  // ascending levels, nearest last
    // Right to left with a stack whose levels rise toward the nearest position: popping every
    // level at or above level_[k] leaves the nearest strictly lower one. For "(a)" the levels are
    // 0, 1, 1, 0, so next_lower_[1] is 3 and next_lower_[0] is no_position.
    for (std::size_t k = n + 1; k-- > 0;) {
        while (!lower.empty() && level_[lower.back()] >= level_[k]) lower.pop_back();
        next_lower_[k] = lower.empty() ? no_position : lower.back();
        lower.push_back(k);
    }
}

void text_index::index_signs() {
    const std::size_t n = text_.size();
    for (std::size_t k = 0; k < n; ++k) {
        if (!is_sign(text_[k])) continue;
        // A sign directly after the previous sign continues its run; in "a+-+b" the signs at 1, 2
        // and 3 share sign_run_first_ 1, but each starts its own same-symbol run.
        const bool after_sign = !signs_.empty() && signs_.back() + 1 == k;
        const bool after_same = after_sign && text_[k - 1] == text_[k];
        sign_run_first_.push_back(after_sign ? sign_run_first_.back() : k);
        same_run_first_.push_back(after_same ? same_run_first_.back() : k);
        signs_.push_back(k);
    }
    sign_run_last_.resize(signs_.size());
    same_run_last_.resize(signs_.size());
    for (std::size_t s = signs_.size(); s-- > 0;) {
        const std::size_t k = signs_[s];
        const bool before_sign = s + 1 < signs_.size() && signs_[s + 1] == k + 1;
        const bool before_same = before_sign && text_[k + 1] == text_[k];
        // Filled right to left so each sign can copy the one-past end from its right neighbour in
        // the run.
        sign_run_last_[s] = before_sign ? sign_run_last_[s + 1] : k + 1;
        same_run_last_[s] = before_same ? same_run_last_[s + 1] : k + 1;
    }
    // The words left of the exponent letters are disjoint: each ends at the
    // sign of the walk before, so all walks together read the text once.
    for (const std::size_t k : signs_) {
        if (k == 0 || !is_exponent_letter(text_[k - 1])) continue;
        // The walk begins with the word at the text's start and no number seen.
        exponent_walk walk{k, 0, no_position, no_position};
        bool run_open = false;
        // Starts at k - 2, skipping the exponent letter itself, and runs down to index 0.
        for (std::size_t j = k - 1; j-- > 0;) {
            const char c = text_[j];
            if (is_operator_or_bracket(c)) {
                walk.word = j + 1;
                break;
            }
            if (is_number_character(c)) {
                if (walk.number == no_position) {
                    walk.number = j;
                    run_open = true;
                }
                // run follows the number characters while they stay contiguous with the rightmost
                // one; a character of another class closes it. For "2e+3" number and run end as 0;
                // for "x2e+3" both are 1, the "x" closing the run.
                if (run_open) walk.run = j;
            } else {
                run_open = false;
            }
        }
        walks_.push_back(walk);
    }
}

void text_index::index_operators() {
    std::vector<std::size_t> positions;
    for (std::size_t k = 0; k < text_.size(); ++k) {
        if (is_operator_symbol(text_[k])) positions.push_back(k);
    }
    // Without operators every entry table stays empty.
    if (positions.empty()) return;

    // Sorted by level, then symbol, then position: two stable counting sorts.
    std::vector<std::size_t> by_symbol(positions.size());
    {
        // Counts land one slot above their symbol's index, so the prefix sums turn each slot into
        // its symbol's first output index: counts 2 and 1 for symbols 0 and 1 give starts 0 and 2.
        std::array<std::size_t, 11> start{};
        for (const std::size_t k : positions) ++start[operator_symbols.find(text_[k]) + 1];
        for (std::size_t s = 1; s < start.size(); ++s) start[s] += start[s - 1];
        for (const std::size_t k : positions) by_symbol[start[operator_symbols.find(text_[k])]++] = k;
    }
    // Levels may be negative after an unmatched ")", so the level sort offsets by the lowest level
    // found.
    long lowest = level_[positions.front()];
    long highest = lowest;
    for (const std::size_t k : positions) {
        lowest = std::min(lowest, level_[k]);
        highest = std::max(highest, level_[k]);
    }
    {
        // Being stable over by_symbol, this pass leaves equal levels in symbol order and equal
        // symbols in position order.
        std::vector<std::size_t> start(static_cast<std::size_t>(highest - lowest) + 2, 0);
        for (const std::size_t k : by_symbol) ++start[static_cast<std::size_t>(level_[k] - lowest) + 1];
        for (std::size_t s = 1; s < start.size(); ++s) start[s] += start[s - 1];
        entry_position_.resize(positions.size());
        for (const std::size_t k : by_symbol) {
            entry_position_[start[static_cast<std::size_t>(level_[k] - lowest)]++] = k;
        }
    }

    const std::size_t entries = entry_position_.size();
    previous_recordable_.resize(entries);
    previous_binary_.resize(entries);
    chain_count_.assign(entries + 1, 0);
    for (std::size_t e = 0; e < entries; ++e) {
        const std::size_t k = entry_position_[e];
        const char symbol = text_[k];
        // A new group starts wherever level or symbol changes; since entries are sorted, each pair
        // forms one contiguous group.
        if (groups_.empty() || groups_.back().level != level_[k] || groups_.back().symbol != symbol) {
            groups_.push_back(operator_group{level_[k], symbol, e, e});
        }
        ++groups_.back().last;
        const bool first_of_group = groups_.back().first == e;

        const char before = k > 0 ? text_[k - 1] : '\0';
        // Judged against the whole text (span start 0); walk_at finds a walk here because
        // index_signs makes one for every sign after "e" or "E".
        const bool exponent = is_sign(symbol) && k > 0 && is_exponent_letter(before) &&
                              is_exponent_in_span(*walk_at(k), 0);
        const bool recordable = !exponent;
        const bool binary = k > 0 && !is_operator_symbol(before) && !exponent;
        // The back links stop at a group's first entry, so following previous_recordable_ or
        // previous_binary_ never leaves the group.
        const std::size_t previous = first_of_group ? no_position : e - 1;
        previous_recordable_[e] =
            recordable ? e : previous == no_position ? no_position : previous_recordable_[previous];
        previous_binary_[e] =
            binary ? e : previous == no_position ? no_position : previous_binary_[previous];
        // chain_count_ is one prefix sum over all entries, not per group; a difference across a
        // slice inside one group still counts only that group's entries.
        const bool in_chain = k > 0 && !is_operator_symbol(before) && !is_exponent_letter(before);
        chain_count_[e + 1] = chain_count_[e] + (in_chain ? 1 : 0);
    }
}

// The walk of is_exponent_sign, from the character before the "e" down to
// the start of the span or the word, whichever comes first.
bool text_index::is_exponent_in_span(const exponent_walk& walk, std::size_t span_first) const {
    // The walk is read only from the later of the span's start and the word's start: the sign is
    // an exponent's when a number character lies in that stretch and the run ending at it reaches
    // back to the stretch's start.
    const std::size_t start = std::max(span_first, walk.word);
    if (walk.number == no_position || walk.number < start) return false;
    return walk.run <= start;
}

const text_index::exponent_walk* text_index::walk_at(std::size_t sign) const {
    const auto found = std::lower_bound(
        walks_.begin(), walks_.end(), sign,
        [](const exponent_walk& walk, std::size_t k) { return walk.sign < k; });
    // walks_ is ascending by sign because index_signs visits the signs in order, as this binary
    // search needs.
    return found != walks_.end() && found->sign == sign ? &*found : nullptr;
}

// Only the first operator or bracket at or after span_first can have a walk
// that passes span_first: every other walk stops at that character.
const text_index::exponent_walk* text_index::walk_cut_by(std::size_t span_first) const {
    const auto found = std::lower_bound(
        walks_.begin(), walks_.end(), span_first + 1,
        [](const exponent_walk& walk, std::size_t k) { return walk.sign < k; });
    // The first walk whose sign lies after span_first; the span cuts it only when its word starts
    // before span_first.
    return found != walks_.end() && found->word < span_first ? &*found : nullptr;
}

text_index::group_range text_index::level_groups(long level) const {
    const auto first = std::lower_bound(
        groups_.begin(), groups_.end(), level,
        [](const operator_group& group, long l) { return group.level < l; });
    // groups_ is ascending by level and holds one group per symbol of a level, so this extension
    // is short.
    auto last = first;
    while (last != groups_.end() && last->level == level) ++last;
    return group_range{groups_.data() + (first - groups_.begin()),
                       groups_.data() + (last - groups_.begin())};
}

const text_index::operator_group* text_index::group_of(group_range groups, char symbol) const {
    for (const operator_group* group = groups.first; group != groups.last; ++group) {
        if (group->symbol == symbol) return group;
    }
    return nullptr;
}

std::size_t text_index::last_entry_before(const operator_group& group, std::size_t limit) const {
    const auto begin = entry_position_.begin() + static_cast<std::ptrdiff_t>(group.first);
    const auto end = entry_position_.begin() + static_cast<std::ptrdiff_t>(group.last);
    // The first entry at or after limit; the one before it, if still in the group, is the last
    // before limit.
    const auto found = std::lower_bound(begin, end, limit);
    if (found == begin) return no_position;
    return static_cast<std::size_t>(found - entry_position_.begin()) - 1;
}

// The span's first character is eligible whatever stands before it, and
// only the walk cut by the span's start may judge a sign otherwise than it
// does in the whole text.
std::size_t text_index::rightmost_eligible(const operator_group& group, text_span span,
                                           std::size_t limit,
                                           const std::vector<std::size_t>& previous_eligible) const {
    const exponent_walk* cut = walk_cut_by(span.first);
    const bool cut_is_exponent = cut != nullptr && is_exponent_in_span(*cut, span.first);
    std::size_t best = no_position;
    // Each round jumps through previous_eligible to the nearest admitted entry, stopping once that
    // falls before the span.
    for (std::size_t e = last_entry_before(group, limit); e != no_position;) {
        const std::size_t eligible = previous_eligible[e];
        if (eligible == no_position) break;
        const std::size_t k = entry_position_[eligible];
        if (k < span.first) break;
        // The cut sign may pass as eligible in the whole text though, read from the span's start,
        // it is an exponent's sign; it is then skipped and the search goes on left of it, ending
        // past the group's first entry.
        if (cut != nullptr && k == cut->sign && k != span.first && cut_is_exponent) {
            e = eligible > group.first ? eligible - 1 : no_position;
            continue;
        }
        best = k;
        break;
    }
    const auto in_group = [&](std::size_t k) {
        return k < limit && k >= span.first && text_[k] == group.symbol && level_[k] == group.level;
    };
    // The reverse case: a sign that is an exponent's in the whole text but not inside the span is
    // missing from previous_eligible, so it is taken here when in the group and right of the best
    // so far.
    if (cut != nullptr && !cut_is_exponent && in_group(cut->sign) &&
        (best == no_position || cut->sign > best)) {
        best = cut->sign;
    }
    // Every other candidate lies right of the span's first character, so that character is the
    // answer only when none is found.
    if (best == no_position && in_group(span.first)) best = span.first;
    return best;
}

// The scan of find_operator_positions for "+" and "-", visiting only the
// signs that it records: at most two.
void text_index::find_sign_positions(group_range groups, text_span span, std::size_t& plus,
                                     std::size_t& minus) const {
    const operator_group* plus_group = group_of(groups, '+');
    const operator_group* minus_group = group_of(groups, '-');
    std::size_t limit = span.last;
    // Each round records one sign and lowers limit to it, so the loop runs at most twice.
    while (plus == no_position || minus == no_position) {
        const std::size_t next_plus =
            plus == no_position && plus_group != nullptr
                ? rightmost_eligible(*plus_group, span, limit, previous_recordable_)
                : no_position;
        const std::size_t next_minus =
            minus == no_position && minus_group != nullptr
                ? rightmost_eligible(*minus_group, span, limit, previous_recordable_)
                : no_position;
        if (next_plus == no_position && next_minus == no_position) return;
        // A missing candidate loses; of two, the one further right is taken.
        const bool is_plus = next_minus == no_position || (next_plus != no_position && next_plus > next_minus);
        const std::size_t sign = is_plus ? next_plus : next_minus;
        std::size_t& entry = is_plus ? plus : minus;
        const bool other_recorded = (is_plus ? minus : plus) != no_position;
        // sign - 1 is in range because sign lies after span.first here. A sign at the span's start
        // or right after an exponent letter is recorded where it stands; any other goes through
        // sign_split.
        if (sign == span.first || is_exponent_letter(text_[sign - 1])) {
            entry = sign;
        } else {
            entry = sign_split(span, sign, other_recorded);
        }
        // The search for the other symbol then looks only left of the one just recorded.
        limit = entry;
    }
}

// A run of signs moves the position onto the leftmost sign of the same kind
// in the run, through signs whose own symbol is not yet recorded.
std::size_t text_index::sign_split(text_span span, std::size_t sign, bool other_recorded) const {
    const std::size_t s = sign_ordinal(sign);
    // With the other symbol recorded, the position moves only to the start of its own same-symbol
    // run, kept inside the span.
    if (other_recorded) return std::max(same_run_first_[s], span.first);
    const std::size_t start = std::max(sign_run_first_[s], span.first);
    // Otherwise to the run's start if that holds the same symbol, else to just past the other
    // symbol's run there: in "a-++b" the "+" at 3 has run start 1, a "-" whose run ends at 2,
    // giving the "+" at 2.
    return text_[start] == text_[sign] ? start : same_run_last_[sign_ordinal(start)];
}

std::size_t text_index::sign_ordinal(std::size_t sign) const {
    // Precondition: sign is a position in signs_; otherwise this is where it would be inserted.
    return static_cast<std::size_t>(std::lower_bound(signs_.begin(), signs_.end(), sign) -
                                    signs_.begin());
}

span_positions text_index::operator_positions(text_span span) const {
    span_positions positions;
    positions.fill(no_position);
    if (span.first >= span.last) return positions;
    // level_[span.last] is the level just past the span, and the split operators sought stand at
    // that level.
    const group_range groups = level_groups(level_[span.last]);
    for (const operator_group* group = groups.first; group != groups.last; ++group) {
        if (is_sign(group->symbol)) continue;
        const std::size_t e = last_entry_before(*group, span.last);
        // The group's last entry before the span's end, taken only if it is not left of the span.
        if (e == no_position || entry_position_[e] < span.first) continue;
        positions[operator_symbols.find(group->symbol)] = entry_position_[e];
    }
    find_sign_positions(groups, span, positions[operator_symbols.find('+')],
                        positions[operator_symbols.find('-')]);
    return positions;
}

std::size_t text_index::closing_bracket(std::size_t open) const {
    const auto found = std::lower_bound(opens_.begin(), opens_.end(), open);
    // A position that holds no "(" gives no_position.
    if (found == opens_.end() || *found != open) return no_position;
    return closes_[static_cast<std::size_t>(found - opens_.begin())];
}

namespace {

std::size_t first_in(const std::vector<std::size_t>& positions, text_span span) {
    const auto found = std::lower_bound(positions.begin(), positions.end(), span.first);
    // The first stored position at or after span.first, accepted only before span.last.
    return found != positions.end() && *found < span.last ? *found : no_position;
}

}  // namespace

std::size_t text_index::first_open_bracket(text_span span) const { return first_in(opens_, span); }

std::size_t text_index::first_comma(text_span span) const { return first_in(commas_, span); }

std::size_t text_index::leading_signs(text_span span) const {
    if (span.first >= span.last || !is_sign(text_[span.first])) return 0;
    // The run's one-past end is clamped to the span: for "--x" from 0 to 3 the run ends at 2,
    // giving two signs.
    return std::min(sign_run_last_[sign_ordinal(span.first)], span.last) - span.first;
}

bool text_index::balanced(text_span span) const {
    const std::size_t lower = next_lower_[span.first];
    // Equal levels at both ends, and no prefix inside the span dropping below the start level,
    // that is, no ")" that closes a "(" from before the span.
    return level_[span.last] == level_[span.first] && (lower == no_position || lower > span.last);
}

std::size_t text_index::binary_sign_to_the_left(text_span span, std::size_t pos) const {
    const operator_group* group = group_of(level_groups(level_[pos]), text_[pos]);
    // Precondition: pos holds an operator symbol, so its group exists at its level;
    // previous_binary_ admits only signs that follow no operator and are not an exponent's.
    return rightmost_eligible(*group, span, pos, previous_binary_);
}

std::size_t text_index::operator_chain(text_span span, std::size_t pos) const {
    const operator_group* group = group_of(level_groups(level_[pos]), text_[pos]);
    const auto begin = entry_position_.begin() + static_cast<std::ptrdiff_t>(group->first);
    const auto end = entry_position_.begin() + static_cast<std::ptrdiff_t>(group->last);
    // The group's entries strictly after span.first and before pos; their count is the difference
    // of the two prefix sums.
    const auto from = std::lower_bound(begin, end, span.first + 1);
    const auto to = std::lower_bound(from, end, pos);
    return chain_count_[static_cast<std::size_t>(to - entry_position_.begin())] -
           chain_count_[static_cast<std::size_t>(from - entry_position_.begin())];
}

}  // namespace ostrel
