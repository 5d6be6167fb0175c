"""Complex division: each part correctly rounded, against the exact quotient of
the operands' binary values (Python fractions), and the library's signed zeros."""

import re
import sys
from fractions import Fraction

import mpmath
import pytest

from ostrel import Ostrel

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)  # 8192-digit value texts

PRECISIONS = [16, 64, 1024, 8192]
TWO_TO_MINUS_30 = "0.000000000931322574615478515625"


def part_bits(precision):
    return precision * 1000 // 301 + (2 if precision * 1000 % 301 else 1)


def exact(text, bits):
    """The value that a part of `bits` bits holds for `text`, as a fraction."""
    with mpmath.workprec(bits):
        sign, man, exp, _ = (+mpmath.mpf(text))._mpf_
    return (-1) ** sign * Fraction(int(man)) * Fraction(2) ** int(exp)


def rounded(value, bits):
    """`value` rounded to nearest (ties to even) at `bits` bits, exactly."""
    if value == 0:
        return value
    sign, value = (-1 if value < 0 else 1), abs(value)
    exponent = value.numerator.bit_length() - value.denominator.bit_length()
    while Fraction(2) ** exponent > value:
        exponent -= 1
    while Fraction(2) ** (exponent + 1) <= value:
        exponent += 1
    scale = Fraction(2) ** (bits - 1 - exponent)
    mantissa = value * scale
    whole = mantissa.numerator // mantissa.denominator
    rest = mantissa - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2):
        whole += 1
    return sign * whole / scale


def parts_of(text, bits):
    """Parts of a result ("re+i*(im)") or of a derivative ("(re,im)")."""
    match = re.fullmatch(r"(.*)\+i\*\((.*)\)", text) or re.fullmatch(r"\((.*),(.*)\)", text)
    real, imag = match.groups()
    return exact(real, bits), exact(imag, bits)


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("a, b, c, d", [
    ("1", "1", "3", "-2.999999999068677425384521484375"),  # 3 - 2^-30
    ("1", "-3.0000000000000000000000000000000000000001", "3", "1"),  # ac + bd cancels
    ("3", "1.0000000000000000000000000000000000000001", "3", "1"),  # bc - ad cancels
    ("1", "1", "1", "1.0000000000000000000000000000000000000001"),
    ("-7.25", TWO_TO_MINUS_30, "2.5", "-1e-20"),
    ("1e-300", "1", "1", "1e300"),
    ("1", "1e-100000", "1", "1e-100000"),
    ("0", "1", "0.1", "0.7"),
    ("2", "4", "1", "2"),  # exactly 2
    ("1", "2", "2", "-1"),  # exactly i
])
def test_parts_correctly_rounded(a, b, c, d, precision):
    bits = part_bits(precision)
    x, y, u, v = (exact(text, bits) for text in (a, b, c, d))
    squares = u * u + v * v
    expected = (rounded((x * u + y * v) / squares, bits), rounded((y * u - x * v) / squares, bits))
    text = Ostrel("(a+b*i)/(c+d*i)", precision).get({"a": a, "b": b, "c": c, "d": d},
                                                    precision + 20)
    assert parts_of(text, bits) == expected


@pytest.mark.parametrize("expression, expected", [
    ("(1+2*i)/(2-i)", "0+i*(1)"),
    ("(-1-2*i)/(2-i)", "0+i*(-1)"),
    ("(2+4*i)/(1+2*i)", "2+i*(0)"),
    ("(1+i)/(1+i)", "1+i*(0)"),
])
def test_exact_quotients_keep_the_library_zero_signs(expression, expected):
    for precision in (16, 1024):
        assert Ostrel(expression, precision).get({}) == expected


def test_zero_divisor_message():
    with pytest.raises(ValueError, match=r"^Division by zero during the '/' operation$"):
        Ostrel("(1+i)/(x*i)", 16).get({"x": "0"})


def test_derivative_quotients_are_correctly_rounded():
    """d/dx log(x+yi) at 3-(3-2^-30)i is 1/(x+yi), the rules' own quotient."""
    bits = part_bits(16)
    u, v = exact("3", bits), -exact("2.999999999068677425384521484375", bits)
    squares = u * u + v * v
    tree = Ostrel("log(x+y*i)", 16)
    text = tree.get_derivative("x", {"x": "3", "y": "-2.999999999068677425384521484375"}, 36)
    assert parts_of(text, bits) == (rounded(u / squares, bits), rounded(-v / squares, bits))
