"""Complex powers z^n with an integer n: each part correctly rounded.

The oracle is the exact power in Gaussian integers (gmpy2), the base's parts
as the binary parts hold them, rounded to nearest with ties to even at the
parts' bits; a part written with `digits=0` reads back to the very part.
Bases: every bit of both parts filled, next to the unit circle, parts far
apart, short parts whose powers the parts may hold exactly, negative parts.
"""

import random
import re
from fractions import Fraction

import gmpy2
import mpmath
import pytest

from conftest import binary_nearest as nearest, nearest_ratio, part_bits
from ostrel import Ostrel

pytestmark = pytest.mark.usefixtures("long_integer_texts")

PRECISIONS = [16, 24, 48, 64, 256, 1024, 8192]
EXPONENTS = [2, 3, 10, 100, -3, -37, 1001]
_COMPLEX_TEXT = re.compile(r"^(.*)\+i\*\((.*)\)$")


def exact_text(value):
    """The decimal text of a binary Fraction, exact."""
    numerator, denominator = value.numerator, value.denominator
    k = denominator.bit_length() - 1  # denominator = 2^k
    digits = str(gmpy2.mpz(abs(numerator)) * gmpy2.mpz(5) ** k)
    sign = "-" if numerator < 0 else ""
    return "{}{}e-{}".format(sign, digits, k) if k else sign + digits


def random_part(generator, bits, exponent, negative=False):
    """A part of `bits` bits, every one filled, in [2^exponent, 2^(exponent+1))."""
    mantissa = generator.getrandbits(bits - 1) | (1 << (bits - 1))
    value = Fraction(mantissa) * Fraction(2) ** (exponent - bits + 1)
    return -value if negative else value


def bases(precision):
    """(name, x, y) with x and y as the parts hold them."""
    bits = part_bits(precision)
    generator = random.Random(precision)
    # cos and sin of an angle at bits + 64 bits, rounded to the part's bits:
    # |z| - 1 is about 2^-bits.
    angle = Fraction(generator.getrandbits(60), 1 << 60)
    cosine, sine = (nearest(Fraction(str(value)), bits) for value in unit_circle_point(angle, bits + 64))
    return [
        ("filled", random_part(generator, bits, 0), random_part(generator, bits, -1)),
        ("negative", random_part(generator, bits, 1, True), random_part(generator, bits, -2)),
        ("unit circle", cosine, sine),
        ("parts apart", random_part(generator, bits, 0), random_part(generator, bits, -bits - 50, True)),
        ("short", Fraction(3, 2), Fraction(-5, 2)),
        ("small integers", Fraction(2), Fraction(3)),
    ]


def unit_circle_point(angle, bits):
    with mpmath.workprec(bits):
        theta = mpmath.mpf(angle.numerator) / angle.denominator
        return mpmath.cos(theta), mpmath.sin(theta)


def exact_power(x, y, n, bits):
    """(real, imag) of (x + iy)^n rounded to nearest at `bits` bits, as
    Fractions: the Gaussian integers' power exactly, then each part rounded."""
    scale = max(x.denominator, y.denominator)  # a power of two
    base_real = gmpy2.mpz(x.numerator * (scale // x.denominator))
    base_imag = gmpy2.mpz(y.numerator * (scale // y.denominator))
    real, imag = gmpy2.mpz(1), gmpy2.mpz(0)
    count = abs(n)
    while count:
        if count & 1:
            real, imag = real * base_real - imag * base_imag, real * base_imag + imag * base_real
        count >>= 1
        if count:
            base_real, base_imag = base_real * base_real - base_imag * base_imag, 2 * base_real * base_imag
    unit_bits = (scale.bit_length() - 1) * abs(n)  # the power of 2^-k
    if n > 0:
        parts = [nearest_ratio(part, gmpy2.mpz(1), bits) for part in (real, imag)]
        parts = [(mantissa, exponent - unit_bits) for mantissa, exponent in parts]
    else:  # conj(p) / |p|^2 times 2^(k |n|)
        norm = real * real + imag * imag
        parts = [nearest_ratio(part, norm, bits) for part in (real, -imag)]
        parts = [(mantissa, exponent + unit_bits) for mantissa, exponent in parts]
    return tuple(Fraction(int(mantissa)) * Fraction(2) ** exponent for mantissa, exponent in parts)


def written_parts(text, bits):
    match = _COMPLEX_TEXT.match(text)
    assert match, text
    return tuple(nearest(Fraction(part), bits) for part in match.groups())


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("n", EXPONENTS)
def test_integer_powers_correctly_rounded(n, precision):
    bits = part_bits(precision)
    tree = Ostrel("(x+y*i)^%d" % n, precision)
    for name, x, y in bases(precision):
        text = tree.get({"x": exact_text(x), "y": exact_text(y)})
        expected = exact_power(x, y, n, bits)
        assert written_parts(text, bits) == expected, (name, n, text[:80])


@pytest.mark.parametrize("precision", [16, 64, 1024, 8192])
@pytest.mark.parametrize("x, y, n", [
    ("2", "3", 2), ("2", "3", 3), ("1", "1", 4), ("1", "1", -2), ("1.5", "-2.5", 10), ("0.5", "0.5", 7),
    ("0.5", "0.5", -3), ("4", "4", -1), ("3", "-4", 6), ("-0.75", "0.25", 16),
])
def test_exact_powers_are_exact(x, y, n, precision):
    """A power that the parts hold is the part: (2+3i)^2 is -5+12i."""
    text = Ostrel("(x+y*i)^%d" % n, precision).get({"x": x, "y": y})
    bits = part_bits(precision)
    real, imag = exact_power(Fraction(x), Fraction(y), n, bits)
    assert exact_power(Fraction(x), Fraction(y), n, 4 * bits) == (real, imag)  # the parts hold them
    assert written_parts(text, bits) == (real, imag), text
