"""Derivatives whose products have a factor of exactly 0, 1 or -1 (the rules
of + and -, the derivative of a variable or of a constant): the same results
as the chain rule formed with every product, shown against two independent
oracles.

- Exact fractions: polynomials (sums, products, Horner forms) at points where
  every step is exact, at low and high precisions.
- A model of the walk in Python's float and complex: at every operator the
  left rule times da plus the right rule times db, each product formed.
  Python's complex product is the number library's ((a.re*b.re - a.im*b.im),
  (a.re*b.im + a.im*b.re)), so the model fixes the values, the infinities
  and the NaN parts. The decimal sum of real trees keeps an infinite or NaN
  left operand beside a NaN (as the model does); the signs of zero parts
  follow the number library's own rules, not IEEE's, and are compared in
  tests/cpp/unit_product_test.cpp against the library's full product, bit
  for bit. A real derivative zero is written "0": no decimal product is a
  negative zero.
"""
import itertools
import math
from fractions import Fraction

import pytest

import ostrel


def exact(text):
    return Fraction(text)


def decimal_digits(value):
    """The significant digits of a fraction with a finite decimal expansion."""
    scale = 0
    while (value * 10 ** scale).denominator != 1:
        scale += 1
    return len(str(abs((value * 10 ** scale).numerator)).strip("0") or "0")


def horner(coefficients):
    """((c0*x + c1)*x + c2)*x ... as text."""
    text = str(coefficients[0])
    for coefficient in coefficients[1:]:
        text = "(%s*x%+d)" % (text, coefficient)
    return text


def polynomial_slope(coefficients, x):
    degree = len(coefficients) - 1
    return sum(c * (degree - k) * x ** (degree - k - 1) for k, c in enumerate(coefficients[:-1]))


HORNER = [3, -1, 4, -1, 5, -9, 2, -6, 5, -3, 5, 8]

POLYNOMIALS = [
    # text, its derivative by x as a function of the exact x
    ("+".join("%d*x" % k for k in range(1, 201)), lambda x: Fraction(200 * 201, 2)),
    ("-".join("%d*x" % k for k in range(1, 201)), lambda x: Fraction(1 - sum(range(2, 201)))),
    ("*".join(["x"] * 200), lambda x: 200 * x ** 199),
    ("*".join(["x"] * 20) + "*y-x", lambda x: 20 * x ** 19 * 3 - 1),
    (horner(HORNER), lambda x: polynomial_slope(HORNER, x)),
    ("-x*x+x-(x-2)*(0-x)", lambda x: -2 * x + 1 + (2 * x - 2)),
]


@pytest.mark.parametrize("precision", [16, 64, 1024, 8192])
@pytest.mark.parametrize("x", ["1", "-1", "2", "-0.5", "0", "-0"])
@pytest.mark.parametrize("text, slope", POLYNOMIALS, ids=lambda value: str(value)[:20])
def test_polynomials_exactly(text, slope, x, precision):
    expected = slope(exact(x))
    if decimal_digits(expected) > precision:
        pytest.skip("the exact derivative needs more digits")
    values = {"x": x, "y": "3"}
    assert exact(ostrel.Ostrel(text, precision).get_derivative("x", values)) == expected
    # The same tree in complex mode: the value has a zero imaginary part.
    complex_text = ostrel.Ostrel(text + "+0*i", precision).get_derivative("x", values)
    assert exact(complex_text) == expected


# --- the model in IEEE floating point ---------------------------------------


class Dual:
    """A value and its derivative, combined at each operator as the walk
    combines them: L(a, b)*da + R(a, b)*db, both products formed."""

    def __init__(self, value, slope, kind):
        self.value, self.slope, self.kind = value, slope, kind

    def lift(self, other):
        if isinstance(other, Dual):
            return other
        return Dual(self.kind(other), self.kind(0), self.kind)

    def sum(self, left, right):
        if self.kind is float and (math.isnan(left) or math.isinf(left)):
            # The decimal sum: a NaN stays, an infinity stays unless the
            # other operand is the opposite infinity.
            return math.nan if math.isinf(right) and right != left else left
        return left + right

    def combine(self, other, value, left_rule, right_rule):
        right = right_rule * other.slope
        left = left_rule * self.slope
        return Dual(value, self.sum(left, right), self.kind)

    def __add__(self, other):
        other = self.lift(other)
        one = self.kind(1)
        return self.combine(other, self.sum(self.value, other.value), one, one)

    def __sub__(self, other):
        other = self.lift(other)
        one = self.kind(1)
        return self.combine(other, self.sum(self.value, -other.value), one, self.kind(0) - one)

    def __mul__(self, other):
        other = self.lift(other)
        return self.combine(other, self.value * other.value, other.value, self.value)

    def __truediv__(self, other):
        other = self.lift(other)
        b = other.value
        return self.combine(other, self.value / b, 1 / b, 0 - self.value / (b * b))

    def __neg__(self):
        return self.lift(0) - self

    def __radd__(self, other):
        return self.lift(other) + self

    def __rsub__(self, other):
        return self.lift(other) - self

    def __rmul__(self, other):
        return self.lift(other) * self


def model_derivative(text, variable, values, kind):
    """The derivative of `text` (Python syntax) by the chain rule in `kind`."""
    names = {name: Dual(kind(float(value)), kind(1 if name == variable else 0), kind)
             for name, value in values.items()}
    if kind is complex:
        names["i"] = Dual(complex(0, 1), complex(0), complex)
    result = eval(text, {"__builtins__": {}}, names)
    return result.slope if isinstance(result, Dual) else kind(0)


def parts(text):
    """A derivative text as (real part, imaginary part or None where the text
    writes the real part alone)."""
    if text.startswith("("):
        real, imaginary = text[1:-1].split(",")
        return float(real), float(imaginary)
    return float(text), None


def same_float(actual, expected):
    if math.isnan(expected):
        return math.isnan(actual)
    return actual == expected


SPECIAL = ["2", "-3", "0", "-0", "inf", "-inf", "nan"]

# A sign stands only at the front of a bracket or of the whole text: the
# parser's -x*y is -(x*y), Python's (-x)*y.
REAL_MODEL = [
    "x+y", "x-y", "-x", "y-x", "x+2*x-3*y", "x*y", "x*x*y", "(x+1)*(y-2)", "x*(y*x)",
    "((2*x+3)*x-5)*x+7", "-(x*y)-y", "x/4+y/0.5", "y/x", "(x-y)*(x+y)",
]

COMPLEX_MODEL = [
    "x+y+i", "x-y*i", "-(x*i)", "(x+i)*(y-i)", "x*y*i", "i*x*x*y", "(x*i+y)*(x-y*i)",
    "((2*x+3*i)*x-5)*x*i+7", "-(x*i)-y", "i-x", "(x-y)*(x+y)+i",
]


def mismatches(text, kind, compare):
    """Every variable and pair of special values at which the derivative of
    `text` differs from the model."""
    tree = ostrel.Ostrel(text, 24)
    found = []
    for x, y in itertools.product(SPECIAL, repeat=2):
        values = {"x": x, "y": y}
        for variable in ("x", "y"):
            try:
                expected = model_derivative(text, variable, values, kind)
            except ZeroDivisionError:
                with pytest.raises(ValueError, match="Division by zero"):
                    tree.get_derivative(variable, values)
                continue
            actual = tree.get_derivative(variable, values)
            if not compare(actual, expected):
                found.append((variable, values, actual, expected))
    return found


def same_real(actual, expected):
    value = float(actual)
    if math.isnan(expected):
        return math.isnan(value)
    return value == expected and actual != "-0"


def same_complex(actual, expected):
    real, imaginary = parts(actual)
    if imaginary is None:  # written alone where the imaginary part is zero
        return same_float(real, expected.real) and expected.imag == 0
    return same_float(real, expected.real) and same_float(imaginary, expected.imag)


@pytest.mark.parametrize("text", REAL_MODEL)
def test_real_derivatives_as_the_model(text):
    assert mismatches(text, float, same_real) == []


@pytest.mark.parametrize("text", COMPLEX_MODEL)
def test_complex_derivatives_as_the_model(text):
    assert mismatches(text, complex, same_complex) == []


@pytest.mark.parametrize("text, variable, values, expected", [
    # a zero derivative times an infinite or NaN rule is NaN
    ("x*y", "x", {"x": "inf", "y": "2"}, "nan"),
    ("x*y", "y", {"x": "nan", "y": "2"}, "nan"),
    ("x*y+y", "x", {"x": "-inf", "y": "1"}, "nan"),
    # an infinite rule times one stays infinite
    ("x*y", "x", {"x": "2", "y": "-inf"}, "-inf"),
    ("x-y*x", "x", {"x": "2", "y": "inf"}, "-inf"),
    # infinities of both signs in one sum
    ("x*y+x*z", "x", {"x": "1", "y": "inf", "z": "-inf"}, "nan"),
    # the rules of + and - read no operand: NaN values leave the derivative 1
    ("x+y", "x", {"x": "nan", "y": "nan"}, "1"),
    ("y-x", "x", {"x": "inf", "y": "nan"}, "-1"),
])
def test_special_values_propagate(text, variable, values, expected):
    assert ostrel.Ostrel(text, 24).get_derivative(variable, values) == expected
    assert ostrel.Ostrel(text, 8192).get_derivative(variable, values) == expected
