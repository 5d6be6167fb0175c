// Python's dict of value texts as views of its strings: the same dicts are
// accepted as by pybind11's std::map<std::string, std::string> (str, bytes and
// bytearray keys and values) under the same name in signatures, but no
// immutable string is copied and no map is built.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <boost/container/small_vector.hpp>

#include <pybind11/pybind11.h>

#include "../eval_real/value_texts.hpp"

namespace pybind11 {
namespace detail {

template <>
struct type_caster<ostrel::value_text_list> {
    PYBIND11_TYPE_CASTER(ostrel::value_text_list, const_name("dict[str, str]"));

    // The views must stay valid until the call returns, while later arguments
    // (an __index__ of digits or format) run Python code that may empty the
    // dict or resize a bytearray. So the caster holds a reference to every key
    // and value, whose str and bytes buffers cannot change, and reads a
    // bytearray, which can, from a copy of its own.
    bool load(handle source, bool convert) {
        if (!isinstance<dict>(source)) return false;
        const auto entries = reinterpret_borrow<dict>(source);
        value.clear();
        owners.clear();
        copies.clear();
        const size_t count = entries.size();
        value.reserve(count);
        owners.reserve(2 * count);
        for (const auto entry : entries) {
            std::string_view name;
            std::string_view text;
            if (!load_text(entry.first, convert, count, name) ||
                !load_text(entry.second, convert, count, text)) {
                return false;
            }
            value.push_back({name, text});
        }
        ostrel::sort_value_texts(value);
        return true;
    }

    static handle cast(const ostrel::value_text_list& texts, return_value_policy, handle) {
        dict entries;
        for (const ostrel::value_text& entry : texts) entries[str(entry.name)] = str(entry.text);
        return entries.release();
    }

private:
    bool load_text(handle item, bool convert, size_t count, std::string_view& view) {
        make_caster<std::string_view> caster;
        if (!caster.load(item, convert)) return false;
        view = cast_op<std::string_view>(caster);
        if (PyByteArray_Check(item.ptr())) {
            // Reserved once for every text of the dict, so that no copy moves
            // (a short string lives inside its std::string).
            if (copies.capacity() == 0) copies.reserve(2 * count);
            copies.emplace_back(view);
            view = copies.back();
        } else {
            owners.push_back(reinterpret_borrow<object>(item));
        }
        return true;
    }

    boost::container::small_vector<object, 16> owners;
    std::vector<std::string> copies;
};

}  // namespace detail
}  // namespace pybind11
