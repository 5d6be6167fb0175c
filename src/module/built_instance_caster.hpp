// Python can make an instance of a bound class without running its __init__
// (Ostrel.__new__(Ostrel), or copy.copy, which goes the same way). pybind11
// would hand its methods memory that it allocates on first use and that no
// constructor ever filled; this caster refuses such an instance, as self or as
// any other argument, with TypeError.
#pragma once

#include <pybind11/pybind11.h>

#include "../conversions/message_text.hpp"

namespace ostrel {

inline const char* const unbuilt_instance_message =
    "The %s object was never built: its __init__ did not run";

}  // namespace ostrel

namespace pybind11 {
namespace detail {

template <class T>
struct built_instance_caster : type_caster_base<T> {
    bool load(handle source, bool convert) {
        const type_info* info = get_type_info(typeid(T));
        if (info != nullptr && PyObject_TypeCheck(source.ptr(), info->type)) {
            auto* const object = reinterpret_cast<instance*>(source.ptr());
            const value_and_holder held = object->get_value_and_holder(info, false);
            if (held.inst != nullptr && !held.holder_constructed()) {
                const str type_name = handle(reinterpret_cast<PyObject*>(Py_TYPE(source.ptr())))
                                          .attr("__name__");
                throw type_error(ostrel::message_text(ostrel::unbuilt_instance_message,
                                                      {type_name.cast<std::string>()}));
            }
        }
        return type_caster_base<T>::load(source, convert);
    }
};

}  // namespace detail
}  // namespace pybind11
