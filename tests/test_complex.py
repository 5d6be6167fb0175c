"""Complex mode: parsing with the imaginary unit, parse errors, deep trees and number texts."""

import mpmath
import pytest

from conftest import PRECISIONS, assert_close, oracle
from ostrel import Ostrel

EMPTY = "Expression string is empty or some substring within brackets is empty"
SIDE_BY_SIDE = ("Expression cannot be parsed: there may be no mathematical operation "
                "between brackets")
WRONG_BRACKETS = "The given expression contains the wrong location and / or number of brackets"
STARTS_WITH = ("Variable name '{}' starts with the forbidden character '{}', a variable name "
               "cannot begin with a number or a point")
FORBIDDEN = "Variable name '{}' contains forbidden characters: {}"
TOO_TALL = "more than 10000 levels"
UNREADABLE = "Unable to parse string as a valid floating point number."


def value(expression, values=None, unit="i", precision=24):
    o = Ostrel(expression, precision, unit)
    text = o.get(values or {})
    assert "+i*(" in text, "not evaluated in complex mode: " + expression
    return text


def check(expression, values, expected, unit="i", precision=24):
    """`expected`: (real, imaginary) or a function of no arguments giving the value."""
    with oracle(precision):
        expected = expected() if callable(expected) else mpmath.mpc(*expected)
        assert_close(value(expression, values, unit, precision), expected, precision)


@pytest.mark.parametrize("expression, values, expected", [
    ("i", {}, (0, 1)),
    ("((i))", {}, (0, 1)),
    ("2*i", {}, (0, 2)),
    ("i*i", {}, (-1, 0)),
    ("-i", {}, (0, -1)),
    ("--i", {}, (0, 1)),
    ("(1+i)*(1-i)", {}, (2, 0)),
    ("pi*i", {}, lambda: mpmath.mpc(0, mpmath.pi)),
    ("ii+i", {"ii": "3"}, (3, 1)),
    ("PI+pi2+i", {"PI": "1", "pi2": "2"}, (3, 1)),
    ("x.y+x_1*i", {"x.y": "1", "x_1": "2"}, (1, 2)),
    ("(a)+(b)*i", {"a": "1", "b": "2"}, (1, 2)),
    ("((2))+(x)*i", {"x": "3"}, (2, 3)),
    # Signs, including those after an operator, and the order of the splits.
    ("1-2*-3+0*i", {}, (7, 0)),
    ("-2^-2+0*i", {}, ("-0.25", 0)),
    ("-2^2+0*i", {}, (-4, 0)),
    ("2^3^2+0*i", {}, (64, 0)),
    ("8-2-1+0*i", {}, (5, 0)),
    ("5*--3+0*i", {}, (15, 0)),
    ("a--b+i", {"a": "5", "b": "3"}, (8, 1)),
    ("a-b+c*i", {"a": "5", "b": "3", "c": "2"}, (2, 2)),
    ("a/b/c+i", {"a": "8", "b": "2", "c": "2"}, (2, 1)),
    # Exponent signs belong to the literal; x1e is a name.
    ("2e-3+i", {}, ("0.002", 1)),
    ("x*1e-3+i", {"x": "5"}, ("0.005", 1)),
    ("1e+5+i", {}, (100000, 1)),
    ("x1e-3+i", {"x1e": "1"}, (-2, 1)),
])
def test_parsing_with_unit_i(expression, values, expected):
    check(expression, values, expected)


@pytest.mark.parametrize("text, values", [
    ("1-2*-3", {}),
    ("-2^-2", {}),
    ("2^-3^2", {}),
    ("2*-3^2", {}),
    ("a+b/+c", {"a": "1", "b": "2", "c": "4"}),
    ("a-+-b", {"a": "1", "b": "2"}),
    ("1--2--3", {}),
    ("-a*-b-c", {"a": "1.5", "b": "2", "c": "0.25"}),
])
def test_a_text_means_the_same_in_both_modes(text, values):
    real = Ostrel(text).get(values)
    assert "+i*(" not in real
    with oracle(24):
        assert_close(value("(" + text + ")+0*i", values), mpmath.mpf(real), 24)


@pytest.mark.parametrize("expression, message", [
    ("()*i", EMPTY),
    ("(())+i", EMPTY),
    ("2*()+i", EMPTY),
    ("i+", EMPTY),
    ("*i", EMPTY),
    ("f()+i", EMPTY),
    ("f((a,b))+i", EMPTY),
    ("(a)(b)+i", SIDE_BY_SIDE),
    ("g(f(,x))+i", WRONG_BRACKETS),
    ("2x+i", STARTS_WITH.format("2x", "2")),
    ("2i+i", STARTS_WITH.format("2i", "2")),
    (".5x+i", STARTS_WITH.format(".5x", ".")),
    (".+i", STARTS_WITH.format(".", ".")),
    ("i+2e", STARTS_WITH.format("2e", "2")),
    ("2x+3y*i", STARTS_WITH.format("2x", "2")),  # the left piece first
    ("a$b$c+i", FORBIDDEN.format("a$b$c", "$, $")),
    ("f(a,b,c)+i", FORBIDDEN.format("b,c", ",")),
    ("x[1]*i", FORBIDDEN.format("x[1]", "[, ]")),
])
def test_parse_errors(expression, message):
    with pytest.raises(ValueError) as failure:
        Ostrel(expression)
    assert str(failure.value) == message


@pytest.mark.parametrize("expression, values, expected", [
    ("j", {}, (0, 1)),
    ("2*j", {}, (0, 2)),
    ("i+j", {"i": "2"}, (2, 1)),
    ("i*j", {"i": "3"}, (0, 3)),
    ("sin(j*(1+j))", {}, lambda: mpmath.sin(mpmath.mpc(-1, 1))),
])
def test_unit_j_makes_i_a_variable(expression, values, expected):
    check(expression, values, expected, unit="j")


def test_unit_j_tree_lists_i_as_variable():
    assert Ostrel("i*j+x", 24, "j").variables() == {"i", "x"}


@pytest.mark.parametrize("expression", ["0", "-0", "0-0", "-x+0", "x*0", "10+0", "0.0+0"])
def test_unit_zero(expression):
    # A digit could not be a variable's name: each 0 here would be ambiguous.
    with pytest.raises(ValueError) as failure:
        Ostrel(expression, 24, "0")
    assert str(failure.value) == ("The imaginary unit '0' cannot stand as a variable name. "
                                  "Specify an ASCII letter or '_' as the imaginary unit.")


# Trees of 1,000 levels, built, evaluated, copied, listed and released without
# recursion at every precision.
DEEP = {
    "operator chain": ("i+" * 999 + "i", "0+i*(1000)"),
    "sign run": ("-" * 1000 + "i", "0+i*(1)"),
    "call nest": ("abs(" * 1000 + "i" + ")" * 1000, "1+i*(0)"),
    "bracket nest": ("(" * 1000 + "i" + "+i)" * 1000, "0+i*(1001)"),
}


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("shape", sorted(DEEP))
def test_deep_trees(shape, precision):
    expression, expected = DEEP[shape]
    o = Ostrel(expression, precision)
    copy = o.copy()
    o.set_expression("i")
    assert copy.variables() == set()
    assert copy.get() == expected


@pytest.mark.parametrize("precision", [16, 8192])
@pytest.mark.parametrize("expression", [
    "-" * 10000 + "i",
    "i+" * 10000 + "i",
    "abs(" * 10001 + "i" + ")" * 10001,
    "(" * 10001 + "i" + "+i)" * 10001,
])
def test_too_tall_trees_are_refused(expression, precision):
    with pytest.raises(ValueError, match=TOO_TALL):
        Ostrel(expression, precision)
    o = Ostrel("2*i", precision)
    with pytest.raises(ValueError, match=TOO_TALL):
        o.set_expression(expression)
    assert o.get_expression() == "2*i"
    assert o.get() == "0+i*(2)"


def test_tallest_tree_allowed():
    assert value("-" * 9999 + "i", precision=16) == "0+i*(-1)"


@pytest.mark.parametrize("precision", [16, 8192])
def test_long_literal(precision):
    digits = min(precision, 30)
    text = Ostrel("1" + "0" * 1000000 + "+i", precision).get({}, digits)
    with oracle(digits):
        assert_close(text, mpmath.mpc(mpmath.mpf(10) ** 1000000, 1), digits)


# The number library's reading of a decimal text into a binary part sums the
# exponent in a fixed-width integer; a long exponent must neither wrap around
# nor crash, in a literal or in a value text.
@pytest.mark.parametrize("text, expected", [
    ("1e18446744073709551617", "inf"),
    ("1e9223372036854775808", "inf"),
    ("1e9223372036854775807", "inf"),
    ("-1e99999999999999999999", "-inf"),
    ("1e-18446744073709551617", "0"),
    ("0e99999999999999999999", "0"),
    ("0." + "0" * 100 + "1e99999999999999999999", "inf"),
    ("2.5e0000000000000000000000000001", "25"),
])
def test_long_exponents(text, expected):
    assert Ostrel("x-0*i").get({"x": text}) == expected + "+i*(0)"
    assert Ostrel(text + "-0*i").get() == expected + "+i*(0)"


def test_long_exponent_with_junk_is_unreadable():
    with pytest.raises(RuntimeError) as failure:
        Ostrel("x+i").get({"x": "1e99999999999999999999x"})
    assert str(failure.value) == UNREADABLE


@pytest.mark.parametrize("precision", [16, 8192])
@pytest.mark.parametrize("digits, exponent", [
    ("1" + "0" * 3000000, 3000000),
    ("1" + "0" * 29999, 29999),
    ("1" + "0" * 3000000 + ".5", 3000000),
    ("1" + "0" * 3000000 + "e-3000000", 0),
])
def test_long_integer_parts_read_quickly(digits, exponent, precision):
    o = Ostrel("x-0*i", precision)
    assert o.get({"x": digits}) == o.get({"x": "1e{}".format(exponent)})
