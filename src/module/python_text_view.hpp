// The bytes of a Python text as a view, without a copy: a str (its UTF-8
// form), bytes or bytearray, the texts that the module accepts for names and
// values.
#pragma once

#include <cstddef>
#include <string_view>

#include <pybind11/pybind11.h>

namespace ostrel {

// False for any other object and for a str that has no UTF-8 form (a lone
// surrogate). The UTF-8 form of a str is made once and kept by the str
// itself, so the view costs nothing when it is taken again.
inline bool python_text_view(pybind11::handle item, std::string_view& view) {
    PyObject* object = item.ptr();
    if (PyUnicode_Check(object)) {
        Py_ssize_t size = 0;
        const char* data = PyUnicode_AsUTF8AndSize(object, &size);
        if (data == nullptr) {
            PyErr_Clear();
            return false;
        }
        view = {data, static_cast<std::size_t>(size)};
        return true;
    }
    if (PyBytes_Check(object)) {
        view = {PyBytes_AS_STRING(object), static_cast<std::size_t>(PyBytes_GET_SIZE(object))};
        return true;
    }
    if (PyByteArray_Check(object)) {
        view = {PyByteArray_AS_STRING(object),
                static_cast<std::size_t>(PyByteArray_GET_SIZE(object))};
        return true;
    }
    return false;
}

// Whether `source` is a dict whose keys are texts and whose values pass
// `value_passes` (a test that runs no Python code): the casters' check at
// load time, before any entry is read.
template <class ValuePasses>
bool is_dict_of_texts_to(pybind11::handle source, ValuePasses&& value_passes) {
    if (!pybind11::isinstance<pybind11::dict>(source)) return false;
    for (const auto entry : pybind11::reinterpret_borrow<pybind11::dict>(source)) {
        std::string_view unused;
        if (!python_text_view(entry.first, unused) || !value_passes(entry.second)) return false;
    }
    return true;
}

}  // namespace ostrel
