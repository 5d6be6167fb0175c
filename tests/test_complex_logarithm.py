"""The complex logarithm near the unit circle and elsewhere: each part
correctly rounded, against mpmath at several times the parts' bits, rounded
exactly (Python fractions, ties to even)."""

import sys
from fractions import Fraction

import mpmath
import pytest

from ostrel import Ostrel
from test_complex_division import exact, part_bits, parts_of, rounded
from test_complex_product import decimal_text

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)  # 8192-digit value texts

PRECISIONS = [16, 24, 64, 1024, 8192]


def fraction_of(value):
    sign, man, exp, _ = value._mpf_
    return (-1) ** sign * Fraction(int(man)) * Fraction(2) ** int(exp)


def expected_logarithm(x, y, bits):
    """Both parts of log(x+yi) for exact x and y, rounded to `bits` bits; the
    oracle works at 4b bits, beyond how near a midpoint log|z| comes here."""
    with mpmath.workprec(4 * bits + 256):
        real, imag = mpmath.mpf(x.numerator) / x.denominator, mpmath.mpf(y.numerator) / y.denominator
        value = mpmath.log(mpmath.mpc(real, imag))
        return rounded(fraction_of(value.real), bits), rounded(fraction_of(value.imag), bits)


def logarithm_parts(x, y, precision):
    text = Ostrel("log(x+y*i)", precision).get({"x": decimal_text(x), "y": decimal_text(y)},
                                                precision + 20)
    return parts_of(text, part_bits(precision))


def near_circle(bits):
    """x = 1 - 2^-b, y = 2^-(b/2): log|z| is within 2^-2b of a midpoint."""
    return 1 - Fraction(1, 2 ** bits), Fraction(1, 2 ** (bits // 2))


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("point", [
    near_circle,
    lambda bits: (1 - Fraction(1, 2 ** bits), Fraction(1, 2 ** ((bits + 1) // 2))),
    lambda bits: (-1 + Fraction(1, 2 ** bits), -Fraction(1, 2 ** (bits // 2))),
    lambda bits: (Fraction(1, 2 ** (bits // 2)), 1 + Fraction(2, 2 ** bits)),
    lambda bits: (Fraction(1), Fraction(1, 2 ** bits)),
], ids=["below", "odd half", "third quadrant", "imaginary axis", "above"])
def test_near_the_unit_circle(point, precision):
    bits = part_bits(precision)
    x, y = point(bits)
    assert logarithm_parts(x, y, precision) == expected_logarithm(x, y, bits)


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("x, y", [
    ("0.6", "0.8"), ("-0.6", "-0.8"), ("0.8", "-0.6"), ("3", "4"),
    ("1e-300", "1e300"), ("123456.789", "-0.001"), ("0.5", "1e-30"), ("2", "1e-100000"),
])
def test_ordinary_points(x, y, precision):
    bits = part_bits(precision)
    x, y = exact(x, bits), exact(y, bits)
    assert logarithm_parts(x, y, precision) == expected_logarithm(x, y, bits)


def test_real_part_near_a_midpoint_at_24_digits():
    """0.49999998 units of the last bit from the midpoint below the right part."""
    x = Fraction(336135525835782827890337, 2 ** 79)
    y = Fraction(15711683725326678215669, 2 ** 74)
    real, imag = logarithm_parts(x, y, 24)
    assert (real, imag) == expected_logarithm(x, y, part_bits(24))
    assert abs(real - Fraction("0.000537863964221117778796016219856")) < Fraction(1, 10 ** 33)
