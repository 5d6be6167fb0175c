// Python's dict of value texts as views of its strings: the same dicts are
// accepted as by pybind11's std::map<std::string, std::string> (str, bytes and
// bytearray keys and values) under the same name in signatures, but no
// string is copied and no map is built.
#pragma once

#include <string_view>

#include <pybind11/pybind11.h>

#include "../eval_real/value_texts.hpp"
#include "python_text_view.hpp"

namespace pybind11 {
namespace detail {

template <>
struct type_caster<ostrel::value_text_list> {
    static constexpr auto name = const_name("dict[str, str]");
    template <typename>
    using cast_op_type = ostrel::value_text_list&;

    // Only checks the entries. Converting the later arguments (an __index__
    // of digits or format) runs Python code that may empty the dict or resize
    // a bytearray, so the views are taken once every argument is converted,
    // when the call begins; from then on no Python code runs until it returns.
    bool load(handle source, bool) {
        const auto is_text = [](handle value) {
            std::string_view unused;
            return ostrel::python_text_view(value, unused);
        };
        if (!ostrel::is_dict_of_texts_to(source, is_text)) return false;
        entries = source;
        return true;
    }

    operator ostrel::value_text_list&() {
        if (!entries) return texts;
        const auto values = reinterpret_borrow<dict>(entries);
        entries = handle();
        texts.reserve(values.size());
        for (const auto entry : values) {
            std::string_view key;
            std::string_view text;
            if (!ostrel::python_text_view(entry.first, key) ||
                !ostrel::python_text_view(entry.second, text)) {
                throw type_error("the values dict changed while the arguments were converted: "
                                 "names and values must be str, bytes or bytearray");
            }
            texts.push_back({key, text});
        }
        ostrel::sort_value_texts(texts);
        return texts;
    }

    static handle cast(const ostrel::value_text_list& list, return_value_policy, handle) {
        dict result;
        for (const ostrel::value_text& entry : list) result[str(entry.name)] = str(entry.text);
        return result.release();
    }

private:
    handle entries;
    ostrel::value_text_list texts;
};

}  // namespace detail
}  // namespace pybind11
