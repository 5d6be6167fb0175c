"""The Python surface of the module: names, arguments, docstrings, FmtFlags, mp_real_24."""

import re
from decimal import Decimal

import mpmath
import pytest
from hypothesis import given
from hypothesis import strategies as st

import ostrel
from conftest import assert_close, oracle
from ostrel import FmtFlags, Ostrel, mp_real_24
from ostrel import _ostrel

MODULE_DOC = (
    "\n"
    "        Arbitrary-precision ostrel parser and solver.\n"
    "        -----------------------\n"
    "\n"
    "        .. currentmodule:: ostrel\n"
    "\n"
    "        .. autosummary::\n"
    "           :toctree: _generate\n"
    "    "
)


def test_module_docstring_and_version():
    assert _ostrel.__doc__ == MODULE_DOC
    assert _ostrel.__version__ == "4.0.3"
    assert ostrel.__version__ == "4.0.3"


def test_package_reexports_the_extension():
    from ostrel import Ostrel as imported

    assert imported is _ostrel.Ostrel
    assert ostrel.FmtFlags is _ostrel.FmtFlags
    assert ostrel.mp_real_24 is _ostrel.mp_real_24
    assert imported("1+2").get() == "3"


# --- FmtFlags -------------------------------------------------------------

FLAG_VALUES = [
    ("default", 0), ("fixed", 8192), ("internal", 256), ("left", 64), ("right", 128),
    ("scientific", 4096), ("showpoint", 16), ("showpos", 32), ("skipws", 1), ("unitbuf", 2),
    ("uppercase", 4), ("adjustfield", 448), ("floatfield", 12288),
]


@pytest.mark.parametrize("name, value", FLAG_VALUES)
def test_fmtflags_values(name, value):
    flag = getattr(FmtFlags, name)
    assert type(flag) is int
    assert flag == value


def test_fmtflags_combined_fields():
    assert FmtFlags.adjustfield == FmtFlags.left | FmtFlags.right | FmtFlags.internal
    assert FmtFlags.floatfield == FmtFlags.scientific | FmtFlags.fixed
    assert FmtFlags.fixed | FmtFlags.showpos == 8224


@pytest.mark.parametrize("name, args, result", [
    ("__or__", (8192, 32), 8224),
    ("__and__", (6, 3), 2),
    ("__xor__", (5, 1), 4),
    ("__ior__", (1, 2), 3),
    ("__iand__", (6, 3), 2),
    ("__ixor__", (5, 1), 4),
    ("__invert__", (0,), -1),
    ("__invert__", (-2147483648,), 2147483647),
    ("__or__", (1, "x"), NotImplemented),
    ("__and__", (1.5, 1), NotImplemented),
    ("__xor__", (2 ** 31, 1), NotImplemented),
    ("__ior__", (None, 1), NotImplemented),
    ("__invert__", ("x",), NotImplemented),
])
def test_fmtflags_operators(name, args, result):
    value = getattr(FmtFlags, name)(*args)
    assert type(value) is type(result)
    assert value == result


def test_fmtflags_has_no_constructor():
    with pytest.raises(TypeError):
        FmtFlags()


@pytest.mark.parametrize("name", [name for name, _ in FLAG_VALUES])
def test_fmtflags_are_read_only(name):
    with pytest.raises(AttributeError):
        setattr(FmtFlags, name, 1)
    assert getattr(FmtFlags, name) == dict(FLAG_VALUES)[name]


# --- Ostrel signatures and docstrings -------------------------------------

def signature_arguments(function):
    """(name, default text or None) of every argument after self in the docstring."""
    first_line = function.__doc__.splitlines()[0]
    inner = first_line[first_line.index("(") + 1:first_line.rindex(") ->")]
    arguments = []
    for part in re.split(r", (?=\w+: )", inner)[1:]:
        name, _, rest = part.partition(": ")
        default = rest.partition(" = ")[2] or None
        arguments.append((name, default))
    return arguments


def docstring_text(function):
    """The docstring without its signature line."""
    return "\n".join(function.__doc__.splitlines()[1:]).strip()


@pytest.mark.parametrize("method, arguments, doc", [
    ("__init__", [("expression", None), ("precision", "24"), ("imaginary_unit", "'i'"),
                  ("case_insensitive", "False")], ""),
    ("get_precision", [], ""),
    ("get_expression", [], ""),
    ("copy", [], "Create copy of the Ostrel object."),
    ("variables", [], "Parsed variables from the expression."),
    ("get", [("variables_to_values", "{}"), ("digits", "0"), ("format", "0")],
     "Calculate the value of the parsed ostrel string using the passed string values of "
     "the variables."),
    ("get_derivative", [("variable", None), ("variables_to_values", "{}"), ("digits", "0"),
                        ("format", "0")],
     "Calculate the value of the partial derivative of the ostrel."),
    ("get_from_float", [("variables_to_values", "{}"), ("digits", "0"), ("format", "0")],
     "Calculate the value of the parsed ostrel string using the passed real values of "
     "the variables."),
])
def test_method_signatures_and_docstrings(method, arguments, doc):
    function = getattr(Ostrel, method)
    assert signature_arguments(function) == arguments
    assert docstring_text(function) == doc


@pytest.mark.parametrize("method", ["set_precision", "set_expression"])
def test_setters_have_one_unnamed_argument(method):
    function = getattr(Ostrel, method)
    assert signature_arguments(function) == [("arg0", None)]
    assert docstring_text(function) == ""


@pytest.mark.parametrize("prop, doc", [
    ("precision", "Precision with which the calculations will be performed."),
    ("expression", "Ostrel expression that is ready for calculations."),
])
def test_property_docstrings(prop, doc):
    descriptor = Ostrel.__dict__[prop]
    assert descriptor.__doc__ == doc
    assert descriptor.fdel is None


def test_members_are_exactly_the_bound_ones():
    public = {name for name in vars(Ostrel) if not name.startswith("_")}
    assert public == {"get_precision", "set_precision", "precision", "get_expression",
                      "set_expression", "expression", "copy", "variables", "get",
                      "get_derivative", "get_from_float"}
    assert {name for name in vars(mp_real_24) if not name.startswith("_")} == {"str"}


def observable(o, values=None):
    """What an object shows of itself, for comparisons of whole objects."""
    values = values or {}
    return (o.get_precision(), o.get_expression(), o.variables(), o.get(values))


@pytest.mark.parametrize("make", [
    lambda: Ostrel("x*2+i"),
    lambda: Ostrel("x*2+i", 24),
    lambda: Ostrel("x*2+i", 24, "i", False),
    lambda: Ostrel(expression="x*2+i", precision=24, imaginary_unit="i",
                   case_insensitive=False),
    lambda: Ostrel(case_insensitive=False, imaginary_unit="i", expression="x*2+i"),
])
def test_constructor_defaults_by_position_and_keyword(make):
    assert observable(make(), {"x": "1.5"}) == observable(Ostrel("x*2+i"), {"x": "1.5"})
    assert make().get({"x": "1.5"}) == "3+i*(1)"


def test_constructor_default_case_switch_keeps_upper_case():
    assert Ostrel("X+I").variables() == {"X", "I"}


def test_precision_and_expression_properties():
    o = Ostrel(" x + 1 ", 20)
    assert o.precision == o.get_precision() == 24
    assert o.expression == o.get_expression() == "x+1"
    o.precision = 32
    assert o.get_precision() == 32
    o.expression = "x * 2"
    assert o.get_expression() == "x*2"
    assert o.get({"x": "4"}) == "8"
    with pytest.raises(AttributeError):
        del o.precision
    with pytest.raises(AttributeError):
        del o.expression


@pytest.mark.parametrize("call", [
    lambda o: o.set_precision(precision=32),
    lambda o: o.set_precision(arg0=32),
    lambda o: o.set_expression(expression="x"),
    lambda o: o.set_expression(arg0="x"),
])
def test_setters_are_positional_only(call):
    o = Ostrel("y+1")
    with pytest.raises(TypeError):
        call(o)
    assert observable(o, {"y": "1"}) == (24, "y+1", {"y"}, "2")
    o.set_precision(32)
    o.set_expression("x")
    assert observable(o, {"x": "3"}) == (32, "x", {"x"}, "3")


@pytest.mark.parametrize("call", [
    lambda o: o.get(),
    lambda o: o.get({}),
    lambda o: o.get({}, 0, 0),
    lambda o: o.get(variables_to_values={}, digits=0, format=0),
    lambda o: o.get(format=0),
    lambda o: o.get_from_float(),
    lambda o: o.get_from_float(variables_to_values={}, digits=0, format=0),
])
def test_evaluation_defaults(call):
    assert call(Ostrel("1/4+2")) == "2.25"


def test_evaluation_keywords():
    o = Ostrel("x/8")
    expected = "1.250e-01"
    assert o.get(variables_to_values={"x": "1"}, digits=3, format=FmtFlags.scientific) == expected
    assert o.get_from_float(format=FmtFlags.scientific, digits=3,
                            variables_to_values={"x": 1.0}) == expected


def test_get_takes_texts_and_get_from_float_numbers():
    o = Ostrel("x+1")
    with pytest.raises(TypeError):
        o.get({"x": 3})
    assert o.get_from_float({"x": 3}) == "4"
    assert o.get_from_float({"x": 3.5}) == "4.5"


# --- argument conversion ----------------------------------------------------

@pytest.mark.parametrize("call", [
    lambda: Ostrel("x", -1),
    lambda: Ostrel("x", 2 ** 32),
    lambda: Ostrel("x", 24.0),
    lambda: Ostrel("x", "24"),
    lambda: Ostrel("x", None),
    lambda: Ostrel(None),
    lambda: Ostrel(12),
    lambda: Ostrel(),
    lambda: Ostrel("x", prec=24),
    lambda: Ostrel("x", 24, "i", False, 1),
    lambda: Ostrel("x", 24, 105),
])
def test_constructor_conversion_errors(call):
    with pytest.raises(TypeError):
        call()


@pytest.mark.parametrize("call", [
    lambda o: o.set_precision(-1),
    lambda o: o.set_precision(2 ** 32),
    lambda o: o.set_precision(32.0),
    lambda o: o.set_expression(None),
    lambda o: o.set_expression(5),
    lambda o: o.get({"x": 1}),
    lambda o: o.get({1: "1"}),
    lambda o: o.get([("x", "1")]),
    lambda o: o.get({"x": "1"}, 1.5),
    lambda o: o.get({"x": "1"}, 2 ** 63),
    lambda o: o.get({"x": "1"}, -2 ** 63 - 1),
    lambda o: o.get({"x": "1"}, 0, 2 ** 31),
    lambda o: o.get({"x": "1"}, 0, -2 ** 31 - 1),
    lambda o: o.get({"x": "1"}, 0, 0.0),
    lambda o: o.get_from_float({"x": "1"}),
    lambda o: o.get_from_float({"x": None}),
    lambda o: o.get_from_float({"x": 1.0}, 2 ** 63),
    lambda o: o.get_derivative(),
    lambda o: o.get_derivative(None),
    lambda o: o.get_derivative("x", {"x": 1}),
    lambda o: o.get(values={}),
])
def test_method_conversion_errors_leave_object_usable(call):
    o = Ostrel("x+1")
    with pytest.raises(TypeError):
        call(o)
    assert observable(o, {"x": "1"}) == (24, "x+1", {"x"}, "2")


@pytest.mark.parametrize("unit, message", [
    (None, "Cannot convert None to a character"),
    ("", "Cannot convert empty string to a character"),
    ("ij", "Expected a character, but multi-character string found"),
    ("\u0100", "Character code point not in range(0x100)"),
    ("\u20ac", "Character code point not in range(0x100)"),
])
def test_imaginary_unit_conversion(unit, message):
    with pytest.raises(ValueError) as failure:
        Ostrel("x", 24, unit)
    assert str(failure.value) == message


# --- mp_real_24 -------------------------------------------------------------

@pytest.mark.parametrize("text, args, expected", [
    ("1.5", (), "1.5"),
    ("1.5", (0, 0), "1.5"),
    ("-0.25", (), "-0.25"),
    ("1e30", (3,), "1e+30"),
    ("1.5", (3, FmtFlags.scientific), "1.500e+00"),
    ("1.5", (3, FmtFlags.fixed | FmtFlags.showpos), "+1.500"),
    ("123456789012345678901234", (), "123456789012345678901234"),
])
def test_mp_real_24_text(text, args, expected):
    assert mp_real_24(text).str(*args) == expected


def test_mp_real_24_keywords():
    number = mp_real_24("1.5")
    assert number.str(digits=3, f=FmtFlags.scientific) == "1.500e+00"
    with pytest.raises(TypeError):
        mp_real_24(text="1.5")
    with pytest.raises(TypeError):
        number.str(precision=3)


def unreadable_message(text):
    return 'Unable to parse the string "{}" as a floating point value.'.format(text)


@pytest.mark.parametrize("text", [
    "1e5x", "1ex", "1e99999999999", "abc", "1.5x", "1,5", " 1", "yy", "1.5.5", "--1", "", "-",
    "+", "e5", "Inf", ".", "nanxyz",
])
def test_mp_real_24_bad_text(text):
    with pytest.raises(RuntimeError) as failure:
        mp_real_24(text)
    assert str(failure.value) == unreadable_message(text)


@pytest.mark.parametrize("text, expected", [
    ("99999999999999999999e2147483640", "inf"), ("-99999999999999999999e2147483640", "-inf"),
    ("0.000001e-2147483645", 0), ("1" + "0" * 30000, "1e30000"), ("nan", "nan"), ("0.", 0),
])
def test_mp_real_24_reads_as_values_are_read(text, expected):
    written = mp_real_24(text).str()
    with oracle(24):
        assert_close(written, mpmath.mpf(expected), 24)
    assert Ostrel("x").get({"x": text}) == written


def test_mp_real_24_has_no_arithmetic():
    with pytest.raises(TypeError):
        mp_real_24("1") + mp_real_24("1")
    with pytest.raises(TypeError):
        mp_real_24(1.5)


@given(mantissa=st.integers(-(10 ** 24) + 1, 10 ** 24 - 1), exponent=st.integers(-400, 400),
       digits=st.sampled_from([0, 24, 30]))
def test_mp_real_24_round_trip(mantissa, exponent, digits):
    # 24 significant digits are held exactly and written back unchanged.
    text = "{}e{}".format(mantissa, exponent)
    written = mp_real_24(text).str(digits)
    assert Decimal(written) == Decimal(text)
    assert mp_real_24(written).str(digits) == written
