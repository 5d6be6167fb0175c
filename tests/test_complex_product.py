"""Complex multiplication: each part correctly rounded, against the exact
product of the operands' binary values (Python fractions), with the library's
signed zeros and non-finite parts."""

import sys
from fractions import Fraction

import pytest

from ostrel import Ostrel
from test_complex_division import exact, part_bits, parts_of, rounded

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)  # 8192-digit value texts

PRECISIONS = [16, 24, 64, 1024, 8192]


def decimal_text(value):
    """The exact decimal text of a fraction whose denominator is a power of two."""
    places = value.denominator.bit_length() - 1
    assert value.denominator == 1 << places
    digits = str(abs(value.numerator) * 5 ** places).rjust(places + 1, "0")
    sign = "-" if value < 0 else ""
    return "%s%s.%s" % (sign, digits[:len(digits) - places] or "0", digits[len(digits) - places:] or "0")


def expected_product(texts, bits):
    x, y, u, v = (exact(text, bits) for text in texts)
    return rounded(x * u - y * v, bits), rounded(x * v + y * u, bits)


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("x, y, u, v", [
    ("-1.2", "0.7", "0.45", "-0.8"),  # the real part cancels to 0.02
    ("3", "1.0000000000000000000000000000000000000001", "1", "3"),
    ("1.1", "0.3", "0.3", "-1.1"),  # the imaginary part cancels
    ("1e-300", "1e300", "1e300", "-1e-300"),
    ("1e-100000", "1", "1", "1e-100000"),
    ("123456.789", "-0.000123", "-98765.4321", "7.7e-5"),
    ("1.5", "2.5", "2", "4"),  # exact parts: -7 and 11
])
def test_parts_correctly_rounded(x, y, u, v, precision):
    bits = part_bits(precision)
    text = Ostrel("(x+y*i)*(u+v*i)", precision).get({"x": x, "y": y, "u": u, "v": v}, precision + 20)
    assert parts_of(text, bits) == expected_product((x, y, u, v), bits)


@pytest.mark.parametrize("precision", PRECISIONS)
def test_square_near_one(precision):
    """(x+i)^2 with x = 1 + 2^-(b/2+8): x^2 - 1 keeps every bit."""
    bits = part_bits(precision)
    x = decimal_text(1 + Fraction(1, 2 ** (bits // 2 + 8)))
    text = Ostrel("(x+i)*(x+i)", precision).get({"x": x}, precision + 20)
    assert parts_of(text, bits) == expected_product((x, "1", x, "1"), bits)


@pytest.mark.parametrize("expression, expected", [
    ("(1+i)*(1+i)", "0+i*(2)"),  # an exact zero from equal products: +0
    ("(1+i)*(1-i)", "2+i*(0)"),
    ("(-1-i)*(-1+i)", "2+i*(0)"),
    ("(2-3*i)*(-2-3*i)", "-13+i*(0)"),
    ("(0*i-1)*(x*i)", "-0+i*(-3)"),  # zero parts: the library's product
    ("(x+0*i)*(0-i)", "0+i*(-3)"),
])
def test_zero_parts_keep_the_library_signs(expression, expected):
    for precision in (16, 1024):
        assert Ostrel(expression, precision).get({"x": "3"}) == expected


@pytest.mark.parametrize("x, y, expected", [
    ("inf", "1", "inf+i*(inf)"),
    ("inf", "-inf", "-inf+i*(nan)"),  # x y - 1 and x + y: inf - inf
    ("nan", "1", "nan+i*(nan)"),
])
def test_non_finite_parts_keep_the_library_product(x, y, expected):
    """(x+i)(y+i) = (xy - 1) + (x + y)i, as the library's four products give it."""
    for precision in (16, 1024):
        assert Ostrel("(x+i)*(y+i)", precision).get({"x": x, "y": y}) == expected


def test_products_beyond_the_range_keep_the_library_product():
    """(x+xi)(x-xi) for x = 2^(2^30 + 100): 2x^2 and -x^2 + x^2 overflow as
    products; the library gives inf and the NaN of inf - inf."""
    tree = Ostrel("(x+x*i)*(x-x*i)", 16)
    assert tree.get({"x": "1e330000000"}) in ("inf+i*(nan)", "inf+i*(-nan)")


def test_derivative_products_are_correctly_rounded():
    """d/dt of (t(x+yi))(u+vi) is the walk's product (u+vi)(x+yi), whose real
    part cancels."""
    precision = 16
    bits = part_bits(precision)
    values = {"t": "1", "x": "-1.2", "y": "0.7", "u": "0.45", "v": "-0.8"}
    text = Ostrel("(t*(x+y*i))*(u+v*i)", precision).get_derivative("t", values, precision + 20)
    assert parts_of(text, bits) == expected_product(("-1.2", "0.7", "0.45", "-0.8"), bits)
