"""Complex values against mpmath at higher precision, by hand-picked cases and a corpus."""

import operator as operators
import re
import sys

import mpmath
import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

from conftest import CORPUS_DIR, assert_close, oracle
from ostrel import Ostrel

# 16, 24, a middle precision and the top one.
FUNCTION_PRECISIONS = [16, 24, 512, 8192]
ARITHMETIC_PRECISIONS = FUNCTION_PRECISIONS
CORPUS = CORPUS_DIR


@pytest.fixture(autouse=True, scope="module")
def long_number_texts():
    """Results of 8192 digits are longer than Python's default limit on int texts."""
    limit = sys.get_int_max_str_digits() if hasattr(sys, "get_int_max_str_digits") else None
    if limit is not None:
        sys.set_int_max_str_digits(0)
    yield
    if limit is not None:
        sys.set_int_max_str_digits(limit)


Z = {"x": "0.5", "y": "-0.25", "u": "-1.5", "v": "2"}


def mpc_of(values, real, imaginary):
    return mpmath.mpc(mpmath.mpf(values[real]), mpmath.mpf(values[imaginary]))


FUNCTIONS = ["sin", "asin", "cos", "acos", "tan", "atan", "log", "sqrt", "exp"]


@pytest.mark.parametrize("precision", FUNCTION_PRECISIONS)
@pytest.mark.parametrize("name", FUNCTIONS)
@pytest.mark.parametrize("real, imaginary", [("x", "y"), ("u", "v"), ("v", "x")])
def test_functions(name, real, imaginary, precision):
    text = Ostrel("{}({}+{}*i)".format(name, real, imaginary), precision).get(Z)
    with oracle(precision):
        assert_close(text, getattr(mpmath, name)(mpc_of(Z, real, imaginary)), precision, 2)


@pytest.mark.parametrize("precision", FUNCTION_PRECISIONS)
def test_abs(precision):
    text = Ostrel("abs(u+v*i)", precision).get(Z)
    assert text.endswith("+i*(0)")
    with oracle(precision):
        assert_close(text, abs(mpc_of(Z, "u", "v")), precision)


@pytest.mark.parametrize("precision", FUNCTION_PRECISIONS)
@pytest.mark.parametrize("expression, expected", [
    ("(x+y*i)^(u+v*i)", lambda: mpmath.power(mpc_of(Z, "x", "y"), mpc_of(Z, "u", "v"))),
    ("(-8+0*i)^(1/3)", lambda: mpmath.power(-8, mpmath.mpf(1) / 3)),  # the principal value
    ("(u+0*i)^0.5", lambda: mpmath.sqrt(mpmath.mpf(Z["u"]))),
    ("(2*i)^3", lambda: mpmath.mpc(0, -8)),
])
def test_power(expression, expected, precision):
    text = Ostrel(expression, precision).get(Z)
    with oracle(precision):
        assert_close(text, expected(), precision, 2)


ARITHMETIC = {
    "(x+y*i)*(u-v*i)/(w+2*i)-x*x+pi*i": lambda x, y, u, v, w: (
        mpmath.mpc(x, y) * mpmath.mpc(u, -v) / mpmath.mpc(w, 2) - x * x
        + mpmath.mpc(0, mpmath.pi)),
    "1/3+i/7-x/(y*i)": lambda x, y, u, v, w: (
        mpmath.mpf(1) / 3 + mpmath.mpc(0, 1) / 7 - x / mpmath.mpc(0, y)),
    "(u+v*i)/(w-x*i)/(x+i)": lambda x, y, u, v, w: (
        mpmath.mpc(u, v) / mpmath.mpc(w, -x) / mpmath.mpc(x, 1)),
}
VALUES = {"x": "0.1", "y": "-2.7", "u": "12345.678", "v": "1e-5", "w": "-3"}


@pytest.mark.parametrize("precision", ARITHMETIC_PRECISIONS)
@pytest.mark.parametrize("expression", sorted(ARITHMETIC))
def test_arithmetic(expression, precision):
    text = Ostrel(expression, precision).get(VALUES)
    with oracle(precision):
        numbers = [mpmath.mpf(VALUES[name]) for name in "xyuvw"]
        assert_close(text, ARITHMETIC[expression](*numbers), precision, 2)


OPERATIONS = {"+": operators.add, "-": operators.sub, "*": operators.mul,
              "/": operators.truediv}
# Doubles convert exactly, so the oracle sees the very operands the evaluator has.
FINITE = st.floats(allow_nan=False, allow_infinity=False, width=64)


@pytest.mark.parametrize("precision", [24, 8192])
@pytest.mark.parametrize("operator", "+-*/")
def test_arithmetic_on_floats(operator, precision):
    o = Ostrel("(x+y*i){}(u+v*i)".format(operator), precision)

    @settings(max_examples=25, deadline=None, database=None)
    @given(FINITE, FINITE, FINITE, FINITE)
    def agrees(x, y, u, v):
        if operator == "/" and u == 0 and v == 0:
            return
        text = o.get_from_float({"x": x, "y": y, "u": u, "v": v})
        with oracle(precision):
            a, b = mpmath.mpc(x, y), mpmath.mpc(u, v)
            assert_close(text, OPERATIONS[operator](a, b), precision, 2)

    agrees()


class ConventionalReading:
    """The expression language read with ordinary precedence, evaluated in mpmath.

    Sums and products group from the left, "^" groups from the left too, a sign
    at the start of a term covers the term's powers, and a sign after "^" covers
    one operand only: -a^b is -(a^b), a^-b^c is (a^(-b))^c, 1-2*-3 is 7.
    """

    TOKEN = re.compile(r"\s*((?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?|[A-Za-z_]\w*|\S)")
    CALLS = {"sin": mpmath.sin, "cos": mpmath.cos, "tan": mpmath.tan, "asin": mpmath.asin,
             "acos": mpmath.acos, "atan": mpmath.atan, "log": mpmath.log,
             "sqrt": mpmath.sqrt, "exp": mpmath.exp, "abs": lambda z: mpmath.mpf(abs(z))}

    def __init__(self, text, names):
        self.tokens = self.TOKEN.findall(text)
        self.names = dict(names, pi=mpmath.pi, i=mpmath.mpc(0, 1))
        self.position = 0

    def value(self):
        result = self.sum()
        assert self.position == len(self.tokens), self.tokens[self.position:]
        return result

    def peek(self):
        return self.tokens[self.position] if self.position < len(self.tokens) else None

    def take(self):
        self.position += 1
        return self.tokens[self.position - 1]

    def sum(self):
        result = self.product()
        while self.peek() in ("+", "-"):
            result = result + self.product() if self.take() == "+" else result - self.product()
        return result

    def product(self):
        result = self.signed()
        while self.peek() in ("*", "/"):
            result = result * self.signed() if self.take() == "*" else result / self.signed()
        return result

    def signed(self):
        if self.peek() in ("+", "-"):
            return self.signed() if self.take() == "+" else -self.signed()
        return self.power()

    def power(self):
        result = self.operand()
        while self.peek() == "^":
            self.take()
            result = mpmath.power(result, self.exponent())
        return result

    def exponent(self):
        if self.peek() in ("+", "-"):
            return self.exponent() if self.take() == "+" else -self.exponent()
        return self.operand()

    def operand(self):
        token = self.take()
        if token == "(":
            result = self.sum()
            assert self.take() == ")"
            return result
        if token[0].isdigit() or token[0] == ".":
            return mpmath.mpf(token)
        if self.peek() == "(":
            self.take()
            argument = self.sum()
            assert self.take() == ")"
            return self.CALLS[token](argument)
        return self.names[token]


CORPUS_VALUES = {"a": "1.1", "b": "0.9", "c": "0.75", "e": "2.5", "x": "0.3", "y": "-0.4",
                 "z": "1.7", "w": "0.6"}


def corpus_expressions():
    """Every expression of the corpus without "<", each variable given an imaginary part."""
    lines = set()
    for path in sorted(CORPUS.glob("*.txt")):
        lines.update(line.strip() for line in path.read_text().splitlines())
    return sorted(
        "(" + re.sub(r"\b([abcexyzw])\b", r"(\1+i*\1/3)", line) + ")+0*i"
        for line in lines if line and "<" not in line)


@pytest.mark.skipif(not CORPUS.is_dir(), reason="the expression corpus is not here")
@pytest.mark.parametrize("precision", ARITHMETIC_PRECISIONS)
def test_corpus(precision):
    for expression in corpus_expressions():
        text = Ostrel(expression, precision).get(CORPUS_VALUES)
        with oracle(precision):
            names = {name: mpmath.mpf(number) for name, number in CORPUS_VALUES.items()}
            expected = ConventionalReading(expression, names).value()
            assert_close(text, expected, precision, 7, mpmath.mpf(10) ** (7 - precision))
