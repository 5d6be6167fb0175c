// Python's dict of float values for get_from_float. pybind11's own
// std::map<std::string, double> caster converts each value while it walks the
// dict with borrowed references, and before the later arguments are
// converted: a __float__ that empties the dict frees the object that the
// caster reads again. Here the entries are taken, each with a reference of its
// own, once every argument is converted, and only then converted to floats.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include <boost/container/small_vector.hpp>
#include <pybind11/pybind11.h>

#include "python_text_view.hpp"

namespace ostrel {

struct float_values {
    std::map<std::string, double> values;
};

}  // namespace ostrel

namespace pybind11 {
namespace detail {

template <>
struct type_caster<ostrel::float_values> {
    static constexpr auto name = const_name("dict[str, float]");
    template <typename>
    using cast_op_type = ostrel::float_values&;

    // Only checks the entries, as pybind11 would refuse them; no Python code
    // runs here.
    bool load(handle source, bool) {
        if (!ostrel::is_dict_of_texts_to(source, is_number)) return false;
        entries = reinterpret_borrow<object>(source);
        return true;
    }

    // The dict as it stands when the call begins: every value is converted,
    // in the dict's order, and the first of equal names is kept, as a
    // std::map filled in that order keeps it. A __float__ may change the dict
    // or drop its entries; the references taken here keep each key and value
    // alive until the call ends.
    operator ostrel::float_values&() {
        if (!entries) return converted;
        boost::container::small_vector<std::pair<object, object>, 8> items;
        PyObject* key = nullptr;
        PyObject* value = nullptr;
        Py_ssize_t position = 0;
        while (PyDict_Next(entries.ptr(), &position, &key, &value)) {
            items.emplace_back(reinterpret_borrow<object>(key), reinterpret_borrow<object>(value));
        }
        entries = object();
        for (const auto& item : items) {
            std::string_view variable;
            if (!ostrel::python_text_view(item.first, variable)) {
                throw type_error("the values dict changed while the arguments were converted: "
                                 "names must be str, bytes or bytearray");
            }
            const double number = float_of(item.first, item.second);
            converted.values.emplace(variable, number);
        }
        return converted;
    }

private:
    // What pybind11's conversion to double would try: a float or an object
    // with a numeric slot (__float__, __index__, ...).
    static bool is_number(handle item) {
        return PyFloat_Check(item.ptr()) || PyNumber_Check(item.ptr()) != 0;
    }

    // A value that does not convert raises TypeError naming its key, caused by
    // the conversion's own error; KeyboardInterrupt and its kind pass through.
    static double float_of(handle key, handle value) {
        const double number = PyFloat_AsDouble(value.ptr());
        if (number != -1.0 || PyErr_Occurred() == nullptr) return number;
        error_already_set cause;
        if (!cause.matches(PyExc_Exception)) throw cause;
        const auto message = reinterpret_steal<str>(
            PyUnicode_FromFormat("the value of %R in the values dict is not a float", key.ptr()));
        const char* text = message ? PyUnicode_AsUTF8(message.ptr()) : nullptr;
        if (text == nullptr) throw error_already_set();
        cause.restore();
        raise_from(PyExc_TypeError, text);
        throw error_already_set();
    }

    object entries;
    ostrel::float_values converted;
};

}  // namespace detail
}  // namespace pybind11
