"""Complex mode: reading variable values, result texts, mode switches, copies and variables."""

import mpmath
import pytest

from conftest import assert_close, oracle, parse_result
from ostrel import FmtFlags, Ostrel

UNREADABLE = "Unable to parse string as a valid floating point number."
EMPTY = "Expression string is empty or some substring within brackets is empty"
COMPARISON = ("The given ostrel expression with complex numbers contains wrong symbols: "
              "'<' or '>'")

# x-0*i keeps both parts of x as they are, the signs of zeros included.
PROBE = "x-0*i"


@pytest.mark.parametrize("text, expected", [
    ("nan", "nan"), ("NaN", "nan"), ("NAN", "nan"), ("-nan", "nan"), ("+NaN", "nan"),
    ("inf", "inf"), ("Inf", "inf"), ("INF", "inf"), ("+inf", "inf"),
    ("infinity", "inf"), ("Infinity", "inf"), ("INFINITY", "inf"),
    ("-inf", "-inf"), ("-Infinity", "-inf"),
    ("-0", "0"), ("-0.0e5", "0"), ("-.0", "0"), ("-5", "-5"), ("1.", "1"), (".5", "0.5"),
    ("25e-1", "2.5"), ("1E+3", "1000"),
])
def test_value_texts(text, expected):
    # The imaginary part of every value is a positive zero.
    assert Ostrel(PROBE).get({"x": text}) == expected + "+i*(0)"


@pytest.mark.parametrize("text", [
    "abc", " 1", "1 ", "2i", "1+i", "i", "0x10", "1,5", "1e5.5", "nan1", "--1", "1e+-5",
    "infinite", "", "-", "+", ".", "1e", "1\x002", "2\x00junk",
])
def test_unreadable_value_texts(text):
    with pytest.raises(RuntimeError) as failure:
        Ostrel(PROBE).get({"x": text})
    assert str(failure.value) == UNREADABLE


@pytest.mark.parametrize("expression, values", [
    ("2*i", {"unused": "abc"}),             # every value is read, used or not
    ("x+i", {"a": "bad"}),                  # before the missing value of x is noticed
    ("1/0+i", {"z": "bad"}),                # before the division
    ("x+i", {"a": "1", "b": "?", "x": "2"}),
])
def test_values_are_read_before_evaluation(expression, values):
    with pytest.raises(RuntimeError) as failure:
        Ostrel(expression).get(values)
    assert str(failure.value) == UNREADABLE


@pytest.mark.parametrize("number, expected", [
    (-0.0, "-0"), (0.0, "0"), (float("inf"), "inf"), (float("-inf"), "-inf"),
    (float("nan"), "nan"), (-2.5, "-2.5"),
])
def test_float_values(number, expected):
    assert Ostrel(PROBE).get_from_float({"x": number}) == expected + "+i*(0)"


def test_float_value_is_the_binary_value():
    o = Ostrel(PROBE, 64)
    with oracle(64):
        binary = mpmath.mpf(0.1)  # exact: 0.1000000000000000055511151231257827...
        assert_close(o.get_from_float({"x": 0.1}), binary, 64)
        assert_close(o.get({"x": "0.1"}), mpmath.mpf("0.1"), 64)
        assert abs(binary - mpmath.mpf("0.1")) > mpmath.mpf(10) ** -20


def test_empty_map_and_repeated_evaluation():
    o = Ostrel("2*i+x")
    with pytest.raises(RuntimeError):
        o.get({"x": "?"})
    assert o.get({"x": "1"}) == o.get({"x": "1"}) == Ostrel("2*i+x").get({"x": "1"})
    assert Ostrel("2*i").get() == "0+i*(2)"


@pytest.mark.parametrize("expression, unit, expected", [
    ("2+0*i", "i", "2+i*(0)"),
    ("1-2*i", "i", "1+i*(-2)"),
    ("-1.5*i", "i", "0+i*(-1.5)"),
    ("2*j", "j", "0+i*(2)"),
    ("3-j", "j", "3+i*(-1)"),
    ("2+3", "i", "5"),
])
def test_result_text_form(expression, unit, expected):
    assert Ostrel(expression, 24, unit).get() == expected


# Digits and flags apply to both parts alike, with the meaning of C's printf:
# the formats on the right are an independent reading of the same request.
@pytest.mark.parametrize("digits, flags, form", [
    (5, FmtFlags.default, "{:.5g}"),
    (4, FmtFlags.showpoint, "{:#.4g}"),
    (3, FmtFlags.scientific, "{:.3e}"),
    (8, FmtFlags.scientific | FmtFlags.showpos, "{:+.8e}"),
    (2, FmtFlags.fixed, "{:.2f}"),
    (2, FmtFlags.fixed | FmtFlags.showpos, "{:+.2f}"),
    (0, FmtFlags.fixed, "{:.0f}"),
])
@pytest.mark.parametrize("expression, real, imaginary", [
    ("1/3-2/7*i", 1 / 3, -2 / 7),
    ("1234.5678+0.5*i", 1234.5678, 0.5),
])
def test_digits_and_flags(digits, flags, form, expression, real, imaginary):
    text = Ostrel(expression).get({}, digits, flags)
    assert text == "{}+i*({})".format(form.format(real), form.format(imaginary))


@pytest.mark.parametrize("digits, flags, expected", [
    (-1, FmtFlags.default, "0+i*(0)"),
    (-3, FmtFlags.default, "0+i*(0)"),
    (-2, FmtFlags.scientific, "0e+00+i*(0e+00)"),
    (-1, FmtFlags.scientific, "0e+00+i*(0e+00)"),
    (-2, FmtFlags.floatfield, "0e+00+i*(0e+00)"),
])
def test_negative_digit_counts(digits, flags, expected):
    # Below zero the library writes no significant digit; -1 (-2 in scientific
    # notation) must not be the one count whose conversion never returns.
    assert Ostrel("1.5+2.5*i").get({}, digits, flags) == expected
    assert Ostrel("x*i+x").get_derivative("x", {"x": "1"}, digits, flags).startswith("(0")


def test_fixed_notation_of_a_huge_part():
    o = Ostrel("x+i")
    with pytest.raises(ValueError, match=r"^The number of digits \d+ exceeds the allowed maximum"):
        o.get({"x": "1e10000000"}, 0, FmtFlags.fixed)
    text = o.get({"x": "1e90000"}, 0, FmtFlags.fixed)
    digits = text[:-len("+i*(1)")]
    assert text.endswith("+i*(1)") and digits.isdigit() and len(digits) in (90000, 90001)


def test_set_expression_switches_modes():
    o = Ostrel("x+1", 32)
    assert o.get({"x": "1"}) == "2"
    o.set_expression("x+i")
    assert o.get({"x": "1"}) == "1+i*(1)"
    o.set_precision(48)
    with oracle(48):
        assert_close(o.get({"x": "0.1"}), mpmath.mpc("0.1", 1), 48)
    o.set_expression("x*2")
    assert o.get({"x": "1"}) == "2"
    assert o.get_precision() == 48


@pytest.mark.parametrize("start, bad, message", [
    ("x+i", "i+()", EMPTY),
    ("x+i", "i<1", COMPARISON),
    ("x+1", "()*i", EMPTY),
    ("x+i", "()", EMPTY),
])
def test_failed_set_expression_leaves_the_object(start, bad, message):
    o = Ostrel(start)
    before = o.get({"x": "2"})
    with pytest.raises(ValueError) as failure:
        o.set_expression(bad)
    assert str(failure.value) == message
    assert o.get_expression() == start
    assert o.get({"x": "2"}) == before


def test_copy_is_independent():
    o = Ostrel("x+y*i", 20)
    copy = o.copy()
    assert copy.get_precision() == 24
    values = {"x": "1.5", "y": "-2"}
    assert copy.get(values) == o.get(values) == "1.5+i*(-2)"
    o.set_expression("x")
    del o
    assert copy.get(values) == "1.5+i*(-2)"
    assert copy.get_expression() == "x+y*i"
    assert copy.variables() == {"x", "y"}


def test_copy_keeps_the_unit():
    copy = Ostrel("i+j", 24, "j").copy()
    assert copy.get({"i": "2"}) == "2+i*(1)"
    copy.set_expression("j*3")
    assert copy.get() == "0+i*(3)"


def test_copy_after_a_switch_builds_its_own_real_tree():
    o = Ostrel("x")
    o.set_expression("x+i")
    copy = o.copy()
    copy.set_expression("x*2")
    assert copy.get({"x": "2"}) == "4"
    assert o.get({"x": "2"}) == "2+i*(1)"


@pytest.mark.parametrize("expression, unit, names", [
    ("x+y*x*i", "i", {"x", "y"}),
    ("2*pi*i", "i", set()),
    ("sin(i)", "i", set()),
    ("f(a,b)+i", "i", {"a", "b"}),
    ("2*i+x", "i", {"x"}),
    ("i*j+x", "j", {"i", "x"}),
    ("-x+_*__", "_", {"x", "__"}),
])
def test_variables(expression, unit, names):
    assert Ostrel(expression, 24, unit).variables() == names


def test_case_insensitive_complex_mode():
    o = Ostrel("2*I+X", 24, "i", True)
    assert o.get_expression() == "2*i+x"
    assert o.variables() == {"x"}
    assert parse_result(o.get({"x": "1"})) == mpmath.mpc(1, 2)
