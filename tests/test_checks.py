"""Precision and expression checks, mode detection, and objects that survive failures."""

from decimal import Decimal

import pytest

from conftest import PRECISIONS, run_isolated
from ostrel import Ostrel

PRECISION_MESSAGE = "The selected precision value {} exceeds the allowed maximum 8192"
EMPTY_MESSAGE = "Cannot set the expression, the string is empty"
BRACKETS_MESSAGE = "The given expression contains the wrong location and / or number of brackets"
UPPERCASE_MESSAGE = (
    "Uppercase imaginary unit for case insensitive expressions is not supported. "
    "Specify imaginary unit in lower case for case insensitive expressions.")
COMPARISON_MESSAGE = (
    "The given ostrel expression with complex numbers contains wrong symbols: '<' or '>'")
PARSER_EMPTY_MESSAGE = "Expression string is empty or some substring within brackets is empty"
UNIT_MESSAGE = ("The imaginary unit {} cannot stand as a variable name. "
                "Specify an ASCII letter or '_' as the imaginary unit.")
NAME_UNITS = [chr(c) for c in range(ord("a"), ord("z") + 1)] + [
    chr(c) for c in range(ord("A"), ord("Z") + 1)] + ["_"]


def unit_name(unit):
    """The unit as the message names it: quoted, a control character by its code point."""
    code = ord(unit)
    return "U+{:04X}".format(code) if code < 0x20 or 0x7f <= code < 0xa0 else "'{}'".format(unit)


def raises_value_error(message, make):
    with pytest.raises(ValueError) as failure:
        make()
    assert str(failure.value) == message


def is_complex(o):
    """Complex results are written with "+i*(", real ones never."""
    return "+i*(" in o.get({name: "0.5" for name in o.variables()})


def snapshot(o, values):
    """Everything an object shows, its copy's view included."""
    copy = o.copy()
    return (o.get_precision(), o.get_expression(), o.variables(), o.get(values),
            o.get_from_float({k: float(v) for k, v in values.items()}, 10),
            copy.get_precision(), copy.get_expression(), copy.variables(), copy.get(values))


# --- precision ----------------------------------------------------------------

def rounding_cases():
    cases = [(0, 16), (1, 16), (20, 24)]
    previous = 0
    for precision in PRECISIONS:
        cases += [(previous + 1, precision), (precision, precision)]
        previous = precision
    return cases


@pytest.mark.parametrize("request_, effective", rounding_cases())
def test_precision_rounds_up_to_a_supported_one(request_, effective):
    assert Ostrel("1", request_).get_precision() == effective
    o = Ostrel("1", 8192)
    o.set_precision(request_)
    assert o.get_precision() == effective


@pytest.mark.parametrize("request_", [8193, 9000, 2 ** 31, 4294967295])
def test_precision_above_the_maximum(request_):
    message = PRECISION_MESSAGE.format(request_)
    raises_value_error(message, lambda: Ostrel("x", request_))
    o = Ostrel("x")
    raises_value_error(message, lambda: o.set_precision(request_))
    o.precision = 16
    with pytest.raises(ValueError):
        o.precision = request_
    assert o.get_precision() == 16


# --- expression text ------------------------------------------------------------

@pytest.mark.parametrize("text", ["(x", "x)", "(x))", ")x(", ")(", "((x)", "sin(x))+(1"])
def test_unbalanced_brackets(text):
    raises_value_error(BRACKETS_MESSAGE, lambda: Ostrel(text))


def test_only_round_brackets_are_counted():
    raises_value_error("Variable name '[x' contains forbidden characters: [", lambda: Ostrel("[x"))


def test_empty_text():
    raises_value_error(EMPTY_MESSAGE, lambda: Ostrel(""))
    raises_value_error(EMPTY_MESSAGE, lambda: Ostrel("x").set_expression(""))


@pytest.mark.parametrize("text", [" ", "  \n\t", "\r\v", "( )"])
def test_blank_text_reaches_the_parser_empty(text):
    raises_value_error(PARSER_EMPTY_MESSAGE, lambda: Ostrel(text))


@pytest.mark.parametrize("text, stored", [
    (" 2 * x\n", "2*x"),
    ("\t2\r*\vx ", "2*x"),
    ("s i n ( x )", "sin(x)"),
    ("2*x\f", "2*x\f"),
])
def test_white_space_removal(text, stored):
    o = Ostrel(text)
    assert o.get_expression() == stored
    assert o.variables() == ({"x\f"} if "\f" in stored else {"x"})


@pytest.mark.parametrize("text, stored, names", [
    ("2*X", "2*x", {"x"}),
    ("X+y", "x+y", {"x", "y"}),
    ("SIN(X)+PI", "sin(x)+pi", {"x"}),
    ("\u00c4X", "\u00c4x", {"\u00c4x"}),
])
def test_case_insensitive_lower_casing(text, stored, names):
    o = Ostrel(text, 24, "i", True)
    assert o.get_expression() == stored
    assert o.variables() == names
    assert Ostrel(text).get_expression() == text


def test_case_insensitive_values_use_lower_case_names():
    o = Ostrel("Sin(X)*0+X", 24, "i", True)
    assert o.get({"x": "2"}) == "2"
    with pytest.raises(ValueError):
        o.get({"X": "2"})


@pytest.mark.parametrize("unit", [chr(c) for c in range(ord("A"), ord("Z") + 1)])
def test_upper_case_unit_in_case_insensitive_mode(unit):
    raises_value_error(UPPERCASE_MESSAGE, lambda: Ostrel("x", 24, unit, True))
    assert Ostrel("x+1", 24, unit).get({"x": "1"}) == "2"


@pytest.mark.parametrize("unit", ["i", "j", "z", "1", "_", "$", "~", " "])
def test_other_ascii_units_pass_the_upper_case_test(unit):
    # Those that could not be a variable's name fail the next test, the unit's own.
    if unit in NAME_UNITS:
        Ostrel("x+1", 24, unit, True)
    else:
        raises_value_error(UNIT_MESSAGE.format(unit_name(unit)),
                           lambda: Ostrel("x+1", 24, unit, True))


def test_upper_case_unit_is_fine_in_case_sensitive_mode():
    assert is_complex(Ostrel("2*I", 24, "I"))
    assert not is_complex(Ostrel("2*i", 24, "I"))
    assert Ostrel("2*i", 24, "I").variables() == {"i"}


# A unit is found in the text as a variable's name is, a word of its own: a
# name may not begin with a digit or ".", may not hold the operators, brackets
# and other forbidden characters, loses its blanks, and ":" and the control
# characters form no word; above 127 pybind11 gives a Latin-1 byte that the
# UTF-8 text never holds.
@pytest.mark.parametrize("unit", list("()[]{}~!@#$%\\?,;`'\"|&=><+*/^-") + list(".:0123456789") + [
    " ", "\t", "\n", "\x00", "\x0c", "\x7f", "\x80", "\x85", "\x9f", "\xa0", "\xe9", "\xff"])
@pytest.mark.parametrize("insensitive", [False, True])
def test_unit_that_could_not_be_a_name(unit, insensitive):
    for text in ["x+1", "0.1*3", "2e-3*x"] + ["2*" + unit] * (unit not in "()"):
        raises_value_error(UNIT_MESSAGE.format(unit_name(unit)),
                           lambda: Ostrel(text, 16, unit, insensitive))


@pytest.mark.parametrize("unit", NAME_UNITS)
def test_unit_that_could_be_a_name(unit):
    name = unit * 2
    assert Ostrel("2*" + unit, 16, unit).get() == "0+i*(2)"
    assert Ostrel("2*(" + unit + ")+" + name, 16, unit).get({name: "1"}) == "1+i*(2)"
    # No word of its own: a part of a name or of a number's exponent.
    for text, expected in [("1+" + name, "2"), ("2e-3*" + name, "0.002"),
                           (unit + "1*" + name, "1")]:
        assert Ostrel(text, 16, unit).get({name: "1", unit + "1": "1"}) == expected


# --- mode detection ---------------------------------------------------------------

@pytest.mark.parametrize("text, unit, insensitive, complex_mode", [
    ("2*i", "i", False, True),
    ("i", "i", False, True),
    ("exp(i)", "i", False, True),
    ("(1+i)*x", "i", False, True),
    ("x-i", "i", False, True),
    ("2i", "i", False, False),
    ("xi", "i", False, False),
    ("sin(x)", "i", False, False),
    ("pi", "i", False, False),
    ("i2", "i", False, False),
    ("i_1", "i", False, False),
    ("2*I", "i", False, False),
    ("2*I", "i", True, True),
    ("2*j", "j", False, True),
    ("2*i", "j", False, False),
])
def test_mode_detection(text, unit, insensitive, complex_mode):
    # "<" is refused in complex mode only, whatever the parser would say.
    try:
        Ostrel(text + "<1", 24, unit, insensitive)
        refused = False
    except ValueError as failure:
        refused = str(failure) == COMPARISON_MESSAGE
    assert refused is complex_mode


@pytest.mark.parametrize("text", ["2*i", "i", "exp(i)", "(1+i)*x"])
def test_complex_results_have_the_complex_form(text):
    assert is_complex(Ostrel(text))


@pytest.mark.parametrize("text", ["xi", "sin(x)", "pi", "i2", "x<1", "x>1"])
def test_real_results_have_the_real_form(text):
    assert not is_complex(Ostrel(text))


@pytest.mark.parametrize("text", ["i<1", "x>i", "i>0", "(i)<(x)", "2*i+x>1"])
def test_comparisons_refused_in_complex_mode(text):
    raises_value_error(COMPARISON_MESSAGE, lambda: Ostrel(text))
    raises_value_error(COMPARISON_MESSAGE, lambda: Ostrel("x").set_expression(text))


@pytest.mark.parametrize("make, exception, message", [
    (lambda: Ostrel("", 9000), ValueError, PRECISION_MESSAGE.format(9000)),
    (lambda: Ostrel("(", 24, "I", True), ValueError, BRACKETS_MESSAGE),
    (lambda: Ostrel("", 24, "I", True), ValueError, EMPTY_MESSAGE),
    (lambda: Ostrel("x", 9000, "I", True), ValueError, PRECISION_MESSAGE.format(9000)),
    (lambda: Ostrel("x", 9000, "ab"), ValueError,
     "Expected a character, but multi-character string found"),
    (lambda: Ostrel("(i<1", 24), ValueError, BRACKETS_MESSAGE),
    (lambda: Ostrel("i<1+", 24), ValueError, COMPARISON_MESSAGE),
    (lambda: Ostrel("i<1*", 24, "I", True), ValueError, UPPERCASE_MESSAGE),
    (lambda: Ostrel("x+", 24, "(", False), ValueError, UNIT_MESSAGE.format("'('")),
    (lambda: Ostrel("(", 24, "."), ValueError, BRACKETS_MESSAGE),
    (lambda: Ostrel("", 24, "."), ValueError, EMPTY_MESSAGE),
    (lambda: Ostrel("x", 9000, "."), ValueError, PRECISION_MESSAGE.format(9000)),
    (lambda: Ostrel("x<1", 24, "I", True), ValueError, UPPERCASE_MESSAGE),
])
def test_order_of_the_checks(make, exception, message):
    with pytest.raises(exception) as failure:
        make()
    if message is not None:
        assert str(failure.value) == message


def test_switching_modes_with_set_expression():
    o = Ostrel("x+1")
    o.set_expression("2*i")
    assert o.get() == "0+i*(2)"
    o.set_expression("x+1")
    assert o.get({"x": "1"}) == "2"
    o.set_precision(6144)
    o.set_expression("3*i")
    assert o.get() == "0+i*(3)"
    assert o.get_precision() == 6144


# --- failed setters leave the object exactly as it was ----------------------------

@pytest.mark.parametrize("text, values", [
    ("x*2+1", {"x": "1.25"}),
    ("x*i+1", {"x": "1.25"}),
])
@pytest.mark.parametrize("fail", [
    lambda o: o.set_precision(9000),
    lambda o: o.set_precision(4294967295),
    lambda o: o.set_expression("i<1"),
    lambda o: o.set_expression("x>i"),
    lambda o: o.set_expression("2x"),
    lambda o: o.set_expression("2*i+3x"),
    lambda o: o.set_expression(""),
    lambda o: o.set_expression("(x"),
    lambda o: o.set_expression("x+"),
    lambda o: o.set_expression("a$b"),
    lambda o: o.set_expression("1+" * 20000 + "1"),
])
def test_failed_setter_changes_nothing(text, values, fail):
    o = Ostrel(text, 20)
    before = snapshot(o, values)
    with pytest.raises(ValueError):
        fail(o)
    assert snapshot(o, values) == before
    o.set_precision(32)
    o.set_expression("y-1")
    assert o.get({"y": "3"}) == "2"
    assert o.get_precision() == 32


def test_failed_setter_after_mode_switch():
    o = Ostrel("x+1")
    o.set_expression("i*x")
    before = snapshot(o, {"x": "2"})
    with pytest.raises(ValueError):
        o.set_expression("x+")
    with pytest.raises(ValueError):
        o.set_expression("i>x")
    assert snapshot(o, {"x": "2"}) == before
    assert o.get({"x": "2"}) == "0+i*(2)"


# --- nothing Python can pass crashes ----------------------------------------------

@pytest.mark.parametrize("code", list(range(0x80, 0x100)))
@pytest.mark.parametrize("insensitive", [False, True])
def test_units_from_the_upper_half_of_latin_1(code, insensitive):
    unit = chr(code)
    for text in ("x+1", "2*" + unit, unit + "+x"):
        with pytest.raises(ValueError) as failure:
            Ostrel(text, 24, unit, insensitive)
        # Whether such a byte counts as upper case is the runtime library's.
        assert (str(failure.value) == UNIT_MESSAGE.format(unit_name(unit))
                or (insensitive and str(failure.value) == UPPERCASE_MESSAGE))


NESTED_MESSAGE = ("Expression is nested too deeply: more than 10000 levels of operators, signs, "
                  "function calls or brackets")
BETWEEN_BRACKETS_MESSAGE = ("Expression cannot be parsed: there may be no mathematical operation "
                            "between brackets")
NUMBER_MESSAGE = "Unknown number value: {}"
FIRST_CHARACTER_MESSAGE = ("Variable name '{}' starts with the forbidden character '{}', a variable "
                           "name cannot begin with a number or a point")
# pybind11's message goes on with the signatures it accepts.
CONSTRUCTOR_TYPES_MESSAGE = "__init__(): incompatible constructor arguments. "
# The unit is found by ECMAScript word boundaries, which a name character that
# is no regex word character ('.', ':', a control or non-ASCII character) also
# makes: "x\x00y" with the unit x is one name of a complex expression.
UNIT_BESIDE_A_NUL = ("x\x00y", "x")

# What Ostrel(text, 24, unit) raises, with its message; or None and the value
# of every variable set to 1, as a test of the result text.
HOSTILE_EXPRESSIONS = [
    ("(" * 30000 + "x" + ")" * 30000, ValueError, NESTED_MESSAGE),
    ("sin(" * 30000 + "x" + ")" * 30000, ValueError, NESTED_MESSAGE),
    ("-" * 30000 + "1", ValueError, NESTED_MESSAGE),
    ("1+" * 30000 + "1", ValueError, NESTED_MESSAGE),
    ("x^" * 30000 + "x", ValueError, NESTED_MESSAGE),
    ("\x00", None, "1".__eq__),  # a name of one NUL
    ("x\x00y", None, "1".__eq__),
    ("f(,)", ValueError, PARSER_EMPTY_MESSAGE),
    ("()()", ValueError, BETWEEN_BRACKETS_MESSAGE),
    ("1e99999999999", ValueError, NUMBER_MESSAGE.format("1e99999999999")),
    ("1e18446744073709551617", ValueError, NUMBER_MESSAGE.format("1e18446744073709551617")),
    ("2*1e-9223372036854775809", ValueError, NUMBER_MESSAGE.format("1e-9223372036854775809")),
    ("9" * 20000, None, lambda text: Decimal(text) == Decimal(10) ** 20000),  # 10^20000 - 1, rounded
    ("." * 1000, ValueError, FIRST_CHARACTER_MESSAGE.format("." * 1000, ".")),
    ("x" * 100000, None, "1".__eq__),  # one name, not the unit x
    ("\ud800", TypeError, CONSTRUCTOR_TYPES_MESSAGE),  # no UTF-8 text: pybind11 refuses it
    ("\ufffd+\U0001f600", None, "2".__eq__),
]


def hostile_cases():
    for text, error, expected in HOSTILE_EXPRESSIONS:
        for unit in ("i", "x"):
            if (text, unit) == UNIT_BESIDE_A_NUL:
                expected = "1+i*(0)".__eq__
            yield pytest.param(text, unit, error, expected, id="%r-%s" % (text[:12], unit))


@pytest.mark.parametrize("text, unit, error, expected", list(hostile_cases()))
def test_hostile_expressions_fail_cleanly(text, unit, error, expected):
    if error is not None:
        with pytest.raises(error) as failure:
            Ostrel(text, 24, unit)
        if error is TypeError:
            assert str(failure.value).startswith(expected)
        else:
            assert str(failure.value) == expected
        return
    o = Ostrel(text, 24, unit)
    values = {name: "1" for name in o.variables()}
    assert expected(o.get(values))
    assert o.copy().get(values) == o.get(values)


@pytest.mark.parametrize("values", [
    {"x": "abc"}, {"x": ""}, {"x": "1\x00abc"}, {"x": "nan"}, {"x": "-inf"}, {"x": "1e999999999999"},
    {"x": "1" * 100000}, {"x": "\ud800"}, {"": "1"}, {"x": "1", "y": "zz"},
    {"x": "1e18446744073709551617"}, {"x": "-1e-9223372036854775809"}, {"x": "1e+"},
])
def test_hostile_values_fail_cleanly(values):
    for text in ("x/x", "x*i"):
        o = Ostrel(text)
        try:
            o.get(values)
        except (ValueError, RuntimeError, TypeError, UnicodeError):
            pass
        assert o.get({"x": "2"}) in ("1", "0+i*(2)")


HUGE_DIGITS = [10 ** 12, 2 ** 63 - 1, 2 ** 32 - 1, -1, -2, -2 ** 32 - 1, -2 ** 32 - 2, -2 ** 63]


@pytest.mark.parametrize("text, precision", [("x/3", 16), ("x/3", 8192), ("x*i/3", 24)])
def test_huge_digit_counts_never_hang(text, precision):
    # Each digit count with each float field: either a text or a ValueError /
    # MemoryError, and the object still answers afterwards.
    run_isolated("""
        from ostrel import Ostrel
        o = Ostrel({text!r}, {precision})
        for digits in {digits!r}:
            for flags in (0, 4096, 8192):
                print("digits", digits, "format", flags, flush=True)
                for call in (lambda: o.get({{"x": "1"}}, digits, flags),
                             lambda: o.get_from_float({{"x": 1.0}}, digits, flags)):
                    try:
                        assert isinstance(call(), str)
                    except (ValueError, MemoryError):
                        pass
        assert o.get({{"x": "3"}}, 5) in ("1", "0+i*(1)")
        """.format(text=text, precision=precision, digits=HUGE_DIGITS), timeout=10)


def test_huge_digit_counts_of_mp_real_24():
    run_isolated("""
        from ostrel import mp_real_24
        number = mp_real_24("2.5")
        for digits in {digits!r}:
            for flags in (0, 4096, 8192):
                try:
                    assert isinstance(number.str(digits, flags), str)
                except (ValueError, MemoryError):
                    pass
        assert number.str() == "2.5"
        """.format(digits=HUGE_DIGITS), timeout=10)
