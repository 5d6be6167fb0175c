"""Complex operator and function entries: zero divisors, truth values, zero bases, abs."""

import re

import mpmath
import pytest

from conftest import assert_close, oracle
from ostrel import Ostrel

DIVISION = "Division by zero during the '/' operation"
NOT_FOUND = "The required function is not found during the calculation of the expression, id: {}"
NO_VALUE = ("The required value is not found during the calculation of the expression, "
            "variable name: '{}'")
COMPARISON = ("The given ostrel expression with complex numbers contains wrong symbols: "
              "'<' or '>'")
HYPOT_OVERFLOW = re.compile(
    r"^Error in function boost::math::hypot<(.+)>\(\1,\1\): Overflow Error$")

# Precisions for results that must be the same, to each one's digits, everywhere.
SAMPLE_PRECISIONS = [16, 24, 512, 8192]


def evaluate(expression, values=None, precision=24, floats=False):
    o = Ostrel(expression, precision)
    return o.get_from_float(values or {}) if floats else o.get(values or {})


def raises(kind, message, expression, values=None, floats=False):
    with pytest.raises(kind) as failure:
        evaluate(expression, values, floats=floats)
    assert str(failure.value) == message


@pytest.mark.parametrize("precision", SAMPLE_PRECISIONS)
@pytest.mark.parametrize("expression, values", [
    ("1/(0*i)", {}),
    ("0*i/(0*i)", {}),
    ("0*i/x", {"x": -0.0}),               # (-0, +0)
    ("1/(x*i)", {"x": -0.0}),             # (-0, +0)
    ("i/((x*i)*(x*i))", {"x": -0.0}),     # (+0, -0)
    ("1/x+i", {"x": 0.0}),
])
def test_division_by_zero_of_either_sign(expression, values, precision):
    with pytest.raises(ValueError) as failure:
        Ostrel(expression, precision).get_from_float(values)
    assert str(failure.value) == DIVISION


@pytest.mark.parametrize("expression, values", [
    ("1/(x+i)", {"x": "nan"}),
    ("1/(x+i)", {"x": "inf"}),
    ("1/(1+x*i)", {"x": "-inf"}),
])
def test_divisor_with_nan_or_infinite_part_is_not_zero(expression, values):
    assert "+i*(" in evaluate(expression, values)


# The truth values are exactly (1, 0) and (0, 0), both zeros positive.
@pytest.mark.parametrize("precision", SAMPLE_PRECISIONS)
@pytest.mark.parametrize("expression, values, expected", [
    ("(1+2*i)=(1+2*i)", {}, "1"),
    ("(1+2*i)=(1-2*i)", {}, "0"),
    ("(x+i)=(x+i)", {"x": float("nan")}, "0"),
    ("(x*i)=(0*i)", {"x": -0.0}, "1"),
    ("(0*i)|(0*i)", {}, "0"),
    ("(0*i)|i", {}, "1"),
    ("(x+i)|(0*i)", {"x": float("nan")}, "1"),
    ("(x*i)|(x*i)", {"x": -0.0}, "0"),
    ("i&2", {}, "1"),
    ("i&(0*i)", {}, "0"),
    ("(0*i)&(x+i)", {"x": float("nan")}, "0"),
    ("(x+i)&1", {"x": float("inf")}, "1"),
])
def test_logic_operators(expression, values, expected, precision):
    assert Ostrel(expression, precision).get_from_float(values) == expected + "+i*(0)"


@pytest.mark.parametrize("precision", SAMPLE_PRECISIONS)
@pytest.mark.parametrize("expression, expected", [
    # Powers at a zero base take the library's values, without an error.
    ("0^(0*i)", "1+i*(0)"),
    ("(0*i)^(0*i)", "1+i*(0)"),
    ("(2+3*i)^(0*i)", "1+i*(0)"),
    ("0^(2+0*i)", "0+i*(0)"),
    ("0^(-1+0*i)", "inf+i*(0)"),
    ("0^(-1+i)", "inf+i*(inf)"),
    ("0^i", "nan+i*(nan)"),
    # The modulus has a positive zero imaginary part, whatever the operand's signs.
    ("abs(3+4*i)", "5+i*(0)"),
    ("abs(3-4*i)", "5+i*(0)"),
    ("abs(-2+0*i)", "2+i*(0)"),
    ("abs(5*i)", "5+i*(0)"),
    ("abs(-5*i)", "5+i*(0)"),
    ("abs(0*i)", "0+i*(0)"),
    # Library functions at their exact and singular points.
    ("sqrt(-1+0*i)", "0+i*(1)"),
    ("sqrt(4+0*i)", "2+i*(0)"),
    ("log(0*i)", "-inf+i*(0)"),
    ("exp(0*i)", "1+i*(0)"),
])
def test_exact_values(expression, expected, precision):
    assert Ostrel(expression, precision).get() == expected


@pytest.mark.parametrize("precision", [16, 24, 512])
def test_log_of_minus_one(precision):
    with oracle(precision):
        assert_close(Ostrel("log(-1+0*i)", precision).get(), mpmath.mpc(0, mpmath.pi),
                     precision)


@pytest.mark.parametrize("precision", [16, 8192])
@pytest.mark.parametrize("expression, value", [
    ("abs(x+i)", "inf"),
    ("abs(x+i)", "-inf"),
    ("abs(1+x*i)", "inf"),     # real part NaN, imaginary part infinite
    ("abs(x*i)", "-inf"),
])
def test_abs_overflow(expression, value, precision):
    with pytest.raises(OverflowError) as failure:
        Ostrel(expression, precision).get({"x": value})
    assert HYPOT_OVERFLOW.match(str(failure.value)), str(failure.value)


def test_abs_of_nan_is_nan():
    assert evaluate("abs(x+i)", {"x": "nan"}) == "nan+i*(0)"


@pytest.mark.parametrize("expression, values, message", [
    ("sign(z)+i", {"z": "1"}, NOT_FOUND.format("sign")),
    ("sign(z)+i", {}, NO_VALUE.format("z")),
    ("SIN(i)", {}, NOT_FOUND.format("SIN")),
    ("Sin(i)", {}, NOT_FOUND.format("Sin")),
    ("si(i)", {}, NOT_FOUND.format("si")),
    ("sinh(i)", {}, NOT_FOUND.format("sinh")),
    ("atan(y,x)*i", {"x": "1", "y": "2"}, NOT_FOUND.format("atan")),
    ("atan(y,x)*i", {"x": "1"}, NO_VALUE.format("y")),
    ("sin(i,1)", {}, NOT_FOUND.format("sin")),
    ("x+y*i", {}, NO_VALUE.format("x")),
    ("X+i", {"x": "1"}, NO_VALUE.format("X")),
    ("1/0+i", {}, DIVISION),
])
def test_evaluation_errors(expression, values, message):
    raises(ValueError, message, expression, values)


@pytest.mark.parametrize("expression", ["i<1", "x>i", "(i<1)+2", "1<2+i"])
def test_comparisons_are_refused(expression):
    with pytest.raises(ValueError) as failure:
        Ostrel(expression)
    assert str(failure.value) == COMPARISON
