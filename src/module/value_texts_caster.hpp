// Python's dict of value texts as views of its strings: the same dicts are
// accepted as by pybind11's std::map<std::string, std::string> (str, bytes and
// bytearray keys and values) under the same name in signatures, but no
// string is copied and no map is built.
#pragma once

#include <string_view>

#include <pybind11/pybind11.h>

#include "../eval_real/value_texts.hpp"

namespace pybind11 {
namespace detail {

template <>
struct type_caster<ostrel::value_text_list> {
    PYBIND11_TYPE_CASTER(ostrel::value_text_list, const_name("dict[str, str]"));

    // The views point into the dict's strings, which the call's arguments
    // keep alive; no Python code runs while they are read.
    bool load(handle source, bool convert) {
        if (!isinstance<dict>(source)) return false;
        const auto entries = reinterpret_borrow<dict>(source);
        value.clear();
        value.reserve(entries.size());
        for (const auto entry : entries) {
            make_caster<std::string_view> key;
            make_caster<std::string_view> text;
            if (!key.load(entry.first, convert) || !text.load(entry.second, convert)) return false;
            value.push_back({cast_op<std::string_view>(key), cast_op<std::string_view>(text)});
        }
        ostrel::sort_value_texts(value);
        return true;
    }

    static handle cast(const ostrel::value_text_list& texts, return_value_policy, handle) {
        dict entries;
        for (const ostrel::value_text& entry : texts) entries[str(entry.name)] = str(entry.text);
        return entries.release();
    }
};

}  // namespace detail
}  // namespace pybind11
