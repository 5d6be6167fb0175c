// The extension module _ostrel: it only assembles what the rest provides.
#include <ios>
#include <string>
#include <utility>

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "../eval_real/treecalc.hpp"
#include "built_instance_caster.hpp"
#include "float_values_caster.hpp"
#include "fmtflags.hpp"
#include "ostrel.hpp"
#include "result_text.hpp"
#include "value_texts_caster.hpp"

namespace pybind11 {
namespace detail {

// With these casters, every bound method of Ostrel refuses an instance whose __init__ never ran,
// whether it arrives as self or as an argument.
template <>
struct type_caster<ostrel::Ostrel> : built_instance_caster<ostrel::Ostrel> {};
// mp_real_24 is bound with its own py::init, so a bare __new__ instance of it gets the same
// refusal.
template <>
struct type_caster<ostrel::mp_real_24> : built_instance_caster<ostrel::mp_real_24> {};

}  // namespace detail
}  // namespace pybind11

namespace py = pybind11;

// pyproject.toml's version, passed by CMake.
#ifndef OSTREL_VERSION
#error "OSTREL_VERSION is not defined: build the module through CMake"
#endif

namespace ostrel {

namespace {

// The docstring keeps its leading newline and indentation. It forms a Sphinx autosummary block for
// the ostrel module.
const char* const module_docstring =
    "\n"
    "        Arbitrary-precision ostrel parser and solver.\n"
    "        -----------------------\n"
    "\n"
    "        .. currentmodule:: ostrel\n"
    "\n"
    "        .. autosummary::\n"
    "           :toctree: _generate\n"
    "    ";

// The flags are plain integers; the class only gives them a namespace.
struct FmtFlags {};

// The flag values are plain ints, so FmtFlags.fixed | FmtFlags.left is evaluated as int | int and
// yields an int that get and str accept as format.
void bind_fmtflags(py::module_& m) {
    py::class_<FmtFlags> flags(m, "FmtFlags");
    flags.def("__or__", [](int a, int b) { return a | b; }, py::is_operator())
        .def("__and__", [](int a, int b) { return a & b; }, py::is_operator())
        .def("__xor__", [](int a, int b) { return a ^ b; }, py::is_operator())
        .def("__ior__", [](int a, int b) { return a |= b; }, py::is_operator())
        .def("__iand__", [](int a, int b) { return a &= b; }, py::is_operator())
        .def("__ixor__", [](int a, int b) { return a ^= b; }, py::is_operator())
        .def("__invert__", [](int a) { return ~a; }, py::is_operator());
    // Each published flag, composites included, becomes a read-only class attribute. The value is
    // captured by copy so that each lambda returns its own entry, and the ignored argument is the
    // class.
    for (const published_flag& flag : fmtflags_values) {
        const int value = flag.value;
        flags.def_property_readonly_static(flag.name, [value](const py::object&) { return value; });
    }
}

// pybind11's own constructor, with one check: converting the arguments runs
// Python code (an __index__ of the precision) that may call __init__ on the
// same object, and the object that it built is kept rather than built over.
// A second __init__ on a built object does not reach here: pybind11 ignores it.
void build_ostrel(py::detail::value_and_holder& self, std::string expression, unsigned precision,
                  char imaginary_unit, bool case_insensitive) {
    // The holder already exists only if Python code run during argument conversion has called
    // __init__ on this object. Storing a new Ostrel here would replace that object, so the call
    // fails instead.
    if (self.holder_constructed()) {
        throw py::type_error(
            "The Ostrel object was built while the arguments of its __init__ were converted");
    }
    // If the Ostrel constructor throws over the precision or the text, nothing is stored and the
    // instance stays unbuilt. Later calls on it are then refused by the caster.
    self.value_ptr() = new Ostrel(std::move(expression), precision, imaginary_unit, case_insensitive);
}

void bind_ostrel(py::module_& m) {
    // The defaults are precision 24, imaginary unit 'i' and case-sensitive parsing. The precision
    // and expression properties reuse the get_ and set_ methods bound beside them, so both
    // spellings validate and rebuild in the same way.
    py::class_<Ostrel>(m, "Ostrel")
        .def("__init__", &build_ostrel, py::detail::is_new_style_constructor(),
             py::arg("expression"), py::arg("precision") = 24, py::arg("imaginary_unit") = 'i',
             py::arg("case_insensitive") = false)
        .def("get_precision", &Ostrel::get_precision)
        .def("set_precision", &Ostrel::set_precision)
        .def_property("precision", &Ostrel::get_precision, &Ostrel::set_precision,
                      "Precision with which the calculations will be performed.")
        .def("get_expression", &Ostrel::get_expression)
        .def("set_expression", &Ostrel::set_expression)
        .def_property("expression", &Ostrel::get_expression, &Ostrel::set_expression,
                      "Ostrel expression that is ready for calculations.")
        .def("copy", &Ostrel::copy, py::return_value_policy::take_ownership,
             "Create copy of the Ostrel object.")
        .def("variables", &Ostrel::variables, py::return_value_policy::automatic,
             "Parsed variables from the expression.")
        .def("get", &Ostrel::get, py::arg("variables_to_values") = py::dict(),
             py::arg("digits") = 0, py::arg("format") = 0,
             "Calculate the value of the parsed ostrel string using the passed string values of "
             "the variables.")
        .def("get_derivative", &Ostrel::get_derivative, py::arg("variable"),
             py::arg("variables_to_values") = py::dict(), py::arg("digits") = 0,
             py::arg("format") = 0,
             "Calculate the value of the partial derivative of the ostrel.")
        .def(
            "get_from_float",
            [](const Ostrel& self, const float_values& values, std::streamsize digits,
               int format) { return self.get_from_float(values.values, digits, format); },
            py::arg("variables_to_values") = py::dict(), py::arg("digits") = 0,
            py::arg("format") = 0,
            "Calculate the value of the parsed ostrel string using the passed real values of "
            "the variables.");
}

// The constructor of mp_real_24 parses decimal text with the real tree's own number reader. Its
// str method writes the number through the same format_result as Ostrel results, where f takes
// FmtFlags bits.
void bind_mp_real_24(py::module_& m) {
    py::class_<mp_real_24>(m, "mp_real_24")
        .def(py::init([](const std::string& text) {
            return treecalc<mp_real_24>::number_from_text(text);
        }))
        .def(
            "str",
            [](const mp_real_24& number, std::streamsize digits, int f) {
                return format_result(number, digits, f);
            },
            py::arg("digits") = 0, py::arg("f") = 0,
            "Returns the number formatted as a string, with at least precision digits.");
}

// Each bind_ step registers one class on m. The version string comes from the build definition
// checked above, so a build outside CMake stops at compile time.
void init_module(py::module_& m) {
    m.doc() = module_docstring;
    bind_fmtflags(m);
    bind_ostrel(m);
    bind_mp_real_24(m);
    m.attr("__version__") = OSTREL_VERSION;
}

}  // namespace

}  // namespace ostrel

// PYBIND11_MODULE defines the entry point that Python runs when it imports _ostrel, and it hands
// the new module to init_module.
PYBIND11_MODULE(_ostrel, m) { ostrel::init_module(m); }
