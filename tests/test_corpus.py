"""Real-world expressions from a parser benchmark, evaluated against mpmath.

A small translator reads the expression language on its own terms (ten binary
operators, each its own priority level "|&=><+-*/^" lowest to highest, all
grouping from the left; a "+" or "-" where an operand is due is a sign) and
evaluates the tree with mpmath, tracking a first-order bound of the error that
a P-digit evaluator may make. Expressions that it cannot read are skipped.
"""

import os
import random
import re

import mpmath
import pytest

from conftest import CORPUS_DIR, oracle, parse_number
from ostrel import Ostrel

CORPUS = str(CORPUS_DIR)
FILES = ["bench_expr_all.txt", "bench_expr_random_with_functions.txt", "bench_expr_weird.txt"]
DIVISION_MESSAGE = "Division by zero during the '/' operation"

LEVELS = {symbol: level for level, symbol in enumerate("|&=><+-*/^")}
FUNCTIONS = {"sin", "asin", "cos", "acos", "tan", "atan", "log", "sqrt", "exp", "sign", "abs"}
TOKEN = re.compile(r"(?P<number>(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)|(?P<name>[A-Za-z_]\w*)"
                   r"|(?P<symbol>[()|&=><+\-*/^])")


class Unsupported(Exception):
    """The translator does not read this text."""


class Uncertain(Exception):
    """With these values the result hangs on a rounding error (or leaves the reals)."""


class DivisionByZero(Exception):
    pass


# --- reading ------------------------------------------------------------------

def tokens(text):
    text = re.sub(r"[ \n\r\t\v]", "", text)
    position, found = 0, []
    while position < len(text):
        match = TOKEN.match(text, position)
        if not match:
            raise Unsupported(text[position:])
        kind = match.lastgroup
        position = match.end()
        if kind == "number" and position < len(text) and re.match(r"[\w.]", text[position]):
            raise Unsupported("number run into a name")
        if kind == "name" and position < len(text) and text[position] == ".":
            raise Unsupported("name with a point")
        found.append((kind, match.group()))
    return found


class Reader:
    def __init__(self, text):
        self.tokens = tokens(text)
        self.index = 0

    def peek(self):
        return self.tokens[self.index] if self.index < len(self.tokens) else (None, None)

    def take(self):
        token = self.peek()
        self.index += 1
        return token

    def expression(self, min_level=0):
        kind, value = self.peek()
        if kind == "symbol" and value in "+-":
            # A sign takes what binds tighter than itself, or than the operator before it.
            self.take()
            operand = self.expression(max(min_level, LEVELS[value] + 1))
            left = ("sign", value, operand)
        else:
            left = self.operand()
        while True:
            kind, value = self.peek()
            if kind != "symbol" or value not in LEVELS or LEVELS[value] < min_level:
                return left
            self.take()
            left = (value, left, self.expression(LEVELS[value] + 1))

    def operand(self):
        kind, value = self.take()
        if kind == "number":
            return ("number", value)
        if kind == "name":
            if self.peek() == ("symbol", "("):
                if value not in FUNCTIONS:
                    raise Unsupported(value)
                self.take()
                argument = self.expression()
                if self.take() != ("symbol", ")"):
                    raise Unsupported("call")
                return ("call", value, argument)
            return ("pi",) if value == "pi" else ("variable", value)
        if (kind, value) == ("symbol", "("):
            inner = self.expression()
            if self.take() != ("symbol", ")"):
                raise Unsupported("brackets")
            return inner
        raise Unsupported(value)


def translate(text):
    reader = Reader(text)
    tree = reader.expression()
    if reader.peek() != (None, None):
        raise Unsupported("trailing text")
    return tree


def variables_of(tree):
    if tree[0] == "variable":
        return {tree[1]}
    return set().union(*[variables_of(part) for part in tree[1:] if isinstance(part, tuple)])


# --- evaluation with an error bound ---------------------------------------------

def real(value):
    if not isinstance(value, mpmath.mpf) or not mpmath.isfinite(value):
        raise Uncertain("left the finite reals")
    return value


def derivative(name, x):
    return {
        "sin": lambda: mpmath.cos(x), "cos": lambda: -mpmath.sin(x),
        "tan": lambda: 1 + mpmath.tan(x) ** 2, "asin": lambda: 1 / mpmath.sqrt(1 - x * x),
        "acos": lambda: 1 / mpmath.sqrt(1 - x * x), "atan": lambda: 1 / (1 + x * x),
        "log": lambda: 1 / x, "sqrt": lambda: 1 / (2 * mpmath.sqrt(x)),
        "exp": lambda: mpmath.exp(x), "abs": lambda: mpmath.mpf(1), "sign": lambda: 0,
    }[name]()


def evaluate(tree, values, precision):
    """(value, bound): the exact value and what a P-digit evaluation may miss by."""
    rounding = mpmath.mpf(10) ** (1 - precision)
    function_rounding = 10 * rounding
    kind = tree[0]
    if kind == "number":
        value = mpmath.mpf(tree[1])
        digits = len(tree[1].lower().split("e")[0].replace(".", "").lstrip("0"))
        return value, (abs(value) * rounding if digits > precision - 2 else 0)
    if kind == "pi":
        return +mpmath.pi, mpmath.pi * rounding
    if kind == "variable":
        return values[tree[1]], 0
    if kind == "sign":
        value, bound = evaluate(tree[2], values, precision)
        return (value if tree[1] == "+" else -value), bound
    if kind == "call":
        x, x_bound = evaluate(tree[2], values, precision)
        name = tree[1]
        if name == "sign" and x_bound and abs(x) <= x_bound:
            raise Uncertain("sign of a rounded zero")
        value = real({"sin": mpmath.sin, "asin": mpmath.asin, "cos": mpmath.cos,
                      "acos": mpmath.acos, "tan": mpmath.tan, "atan": mpmath.atan,
                      "log": mpmath.log, "sqrt": mpmath.sqrt, "exp": mpmath.exp,
                      "sign": mpmath.sign, "abs": abs}[name](x))
        if name in ("log", "sqrt") and x <= x_bound or name in ("asin", "acos") and \
                abs(x) + x_bound >= 1:
            raise Uncertain("at the edge of the domain")
        slope = abs(real(derivative(name, x)))
        # Argument reduction and large exponents cost digits in proportion to |x|.
        reduction = function_rounding * max(1, abs(x)) if name in ("sin", "cos", "tan",
                                                                     "exp") else 0
        return value, slope * (x_bound + reduction) + abs(value) * function_rounding
    a, a_bound = evaluate(tree[1], values, precision)
    b, b_bound = evaluate(tree[2], values, precision)
    if kind in "<>=":
        if a_bound + b_bound and abs(a - b) <= a_bound + b_bound:
            raise Uncertain("comparison of near-equal values")
        return mpmath.mpf({"<": a < b, ">": a > b, "=": a == b}[kind]), 0
    if kind in "&|":
        if a_bound and abs(a) <= a_bound or b_bound and abs(b) <= b_bound:
            raise Uncertain("truth of a rounded zero")
        return mpmath.mpf((a != 0 and b != 0) if kind == "&" else (a != 0 or b != 0)), 0
    if kind == "+":
        value, bound = a + b, a_bound + b_bound
    elif kind == "-":
        value, bound = a - b, a_bound + b_bound
    elif kind == "*":
        value, bound = a * b, abs(a) * b_bound + abs(b) * a_bound + a_bound * b_bound
    elif kind == "/":
        if b == 0 and b_bound == 0:
            raise DivisionByZero()
        if abs(b) <= 2 * b_bound:
            raise Uncertain("division by a rounded zero")
        value = a / b
        bound = (a_bound + abs(value) * b_bound) / (abs(b) - b_bound)
    else:
        whole = b_bound == 0 and b == int(b)
        if a < 0 and not whole or a == 0 and (a_bound or b <= 0):
            raise Uncertain("power outside the reals")
        value = real(mpmath.power(a, b))
        if a == 0:
            return value, 0
        log_a = mpmath.log(abs(a))
        bound = abs(value) * (abs(log_a) * b_bound + abs(b) * a_bound / abs(a)
                              + function_rounding * max(1, abs(b * log_a)))
        return value, bound + abs(value) * rounding
    return value, bound + abs(value) * rounding


# --- the corpus -------------------------------------------------------------------

def corpus():
    cases = []
    for name in FILES:
        path = os.path.join(CORPUS, name)
        if not os.path.exists(path):
            continue
        with open(path) as lines:
            for number, line in enumerate(lines, 1):
                if line.strip():
                    cases.append(pytest.param(line.strip(), id="{}:{}".format(name, number)))
    return cases


CASES = corpus()


def random_values(names, rng, digits):
    # Positive values away from zero keep powers and logarithms real.
    return {name: "{:.{}f}".format(rng.uniform(0.5, 3.0), digits - 1) for name in sorted(names)}


def check(text, precision, seed):
    try:
        tree = translate(text)
    except Unsupported as reason:
        pytest.skip("not read by the translator: {}".format(reason))
    o = Ostrel(text, precision)
    rng = random.Random(seed)
    for _ in range(5):
        values = random_values(variables_of(tree), rng, min(precision - 2, 20))
        with oracle(precision):
            try:
                expected, bound = evaluate(tree, {k: mpmath.mpf(v) for k, v in values.items()},
                                           precision)
            except Uncertain:
                continue
            except DivisionByZero:
                with pytest.raises(ValueError) as failure:
                    o.get(values)
                assert str(failure.value) == DIVISION_MESSAGE
                return
            actual = parse_number(o.get(values))
            error = abs(actual - expected)
            assert error <= 2 * bound + mpmath.mpf(10) ** (-precision - 10), (
                "{} with {}: {} instead of {} (allowed error {})".format(
                    text, values, mpmath.nstr(actual, 20), mpmath.nstr(expected, 20),
                    mpmath.nstr(bound, 3)))
        return
    pytest.skip("no values found that keep the result certain")


@pytest.mark.parametrize("precision", [16, 24, 256])
@pytest.mark.parametrize("text", CASES)
def test_corpus(text, precision):
    check(text, precision, seed=text)


def top_precision_cases():
    return CASES[::4]


@pytest.mark.parametrize("text", top_precision_cases())
def test_corpus_at_the_top_precision(text):
    check(text, 8192, seed=text)


def test_the_corpus_is_there():
    assert len(CASES) > 250, "corpus not found under " + CORPUS


# The translator's reading of the language, checked on the values the
# language's rules give; the evaluator agrees on them in test_values.
@pytest.mark.parametrize("text, values, expected", [
    ("8-2-1", {}, 5), ("2^3^2", {}, 64), ("-2^2", {}, -4), ("2*-3", {}, -6), ("2^-1", {}, 0.5),
    ("a--b", {"a": 5, "b": 3}, 8), ("1-2*-3", {}, 7), ("-2^-2", {}, -0.25),
    ("2^-3^2", {}, 1 / 64.0), ("2*-3^2", {}, -18), ("-a+b", {"a": 1, "b": 4}, 3),
    ("+a-b", {"a": 1, "b": 4}, -3), ("a-+-b", {"a": 1, "b": 4}, 5), ("a+b*c", {"a": 1, "b": 2, "c": 3}, 7),
    ("1|0&0", {}, 1), ("2=2<3", {}, 0), ("3<2=0", {}, 1), ("2>1<1", {}, 1), ("8/2*4", {}, 16),
    ("8/2/4", {}, 1), ("(1+2)*3", {}, 9), ("sin(0)+abs(-2)", {}, 2), ("1e-3*1E3", {}, 1),
])
def test_translator_reads_the_language(text, values, expected):
    with oracle(16):
        value, _ = evaluate(translate(text), {k: mpmath.mpf(v) for k, v in values.items()}, 16)
        assert value == expected
    assert parse_number(Ostrel(text).get({k: str(v) for k, v in values.items()})) == expected


@pytest.mark.parametrize("text", ["2x", "x.y", "f(1)", "sin(1,2)", "a$b", "1e5e"])
def test_translator_refuses_what_it_cannot_read(text):
    with pytest.raises(Unsupported):
        translate(text)
