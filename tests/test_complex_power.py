"""Complex powers and atan at parts far apart, and powers whose modulus lies
beyond the exponent range, against mpmath.

Each part of a result written with P digits must lie within one unit in its
last place of the exact value (mpmath at several times the parts' bits, with
the inputs as the parts hold them): a correctly rounded part, written
correctly, does.
"""

from fractions import Fraction

import mpmath
import pytest

from conftest import assert_within_last_digit
from ostrel import Ostrel


# Texts of thousands of digits.
pytestmark = pytest.mark.usefixtures("long_integer_texts")

PRECISIONS = [16, 64, 1024, 8192]


def part_bits(precision):
    """The mantissa bits of a complex part at `precision` digits."""
    return precision * 1000 // 301 + (2 if precision * 1000 % 301 else 1)


def read(text, precision):
    """A value text as a part at `precision` digits holds it: the exact
    rational, rounded to nearest (mpmath's own reading of a text with a huge
    exponent can be a unit off)."""
    value = Fraction(text)
    if value == 0:
        return mpmath.mp.zero
    bits = part_bits(precision)
    numerator, denominator = abs(value.numerator), value.denominator
    shift = bits + 2 + denominator.bit_length() - numerator.bit_length()
    scaled_numerator = numerator << max(shift, 0)
    scaled_denominator = denominator << max(-shift, 0)
    quotient, remainder = divmod(scaled_numerator, scaled_denominator)
    mantissa = 2 * quotient + (1 if remainder else 0)  # a sticky bit below
    signed = mantissa if value > 0 else -mantissa
    return mpmath.mp.make_mpf(mpmath.libmp.from_man_exp(signed, -shift - 1, bits, mpmath.libmp.round_nearest))


def atan_oracle(z):
    """atan by forms without cancellation for the arguments below (mpmath's own
    takes the difference of two logarithms, which loses a tiny imaginary part)."""
    x, y = z.real, z.imag
    return mpmath.mpc(mpmath.atan2(2 * x, (1 - y) * (1 + y) - x * x) / 2,
                      mpmath.log1p(4 * y / (x * x + (1 - y) ** 2)) / 4)


def power_oracle(z, w):
    """exp(w log z) with log|z| = log1p(|z|^2 - 1)/2, exact for a base near 1."""
    x, y = z.real, z.imag
    log_modulus = mpmath.log1p((x - 1) * (x + 1) + y * y) / 2
    argument = mpmath.atan2(y, x)
    modulus = mpmath.exp(w.real * log_modulus - w.imag * argument)
    phase = w.imag * log_modulus + w.real * argument
    return mpmath.mpc(modulus * mpmath.cos(phase), modulus * mpmath.sin(phase))


# Parts about 2^63000 and 2^65400 apart in the base or the exponent (within the
# bounds), integer exponents whose results the parts may hold exactly, and
# ordinary arguments through the same forms.
POWER_CASES = [
    ("2", "3", "1", "1e-19000"),
    ("2", "3", "1e-19000", "1.5"),
    ("1", "1e-19700", "2", "0"),
    ("1e19700", "1", "2", "0"),
    ("1e19000", "1", "2", "0"),
    ("1", "1e-19700", "3", "0"),
    ("1", "1e-19700", "-2", "0"),
    ("1", "1e-19700", "2.5", "0"),
    ("1", "1e-19700", "0.3", "0.7"),
    ("1e-19000", "1", "0.75", "0"),
    ("2", "3", "2", "0"),
    ("2", "3", "-3", "0"),
    ("0.75", "1", "0.5", "-2"),
    ("-3", "1", "12345", "0"),
    ("0.001", "1", "7.25", "0"),
    ("2", "0", "0", "1"),  # a base on an axis: its zero part has no exponent
    ("0", "-3", "0.5", "-1"),
]


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("x, y, u, v", POWER_CASES)
def test_power_parts_far_apart_and_ordinary(x, y, u, v, precision):
    text = Ostrel("(x+y*i)^(u+v*i)", precision).get({"x": x, "y": y, "u": u, "v": v}, precision)
    with mpmath.workprec(3 * part_bits(precision) + 200):
        base = mpmath.mpc(read(x, precision), read(y, precision))
        exponent = mpmath.mpc(read(u, precision), read(v, precision))
        expected = power_oracle(base, exponent)
    assert_within_last_digit(text, expected, precision)


@pytest.mark.parametrize("precision", [16, 2048])
@pytest.mark.parametrize("x, y, u, expected", [
    ("2", "3", "2", "-5+i*(12)"),
    ("2", "3", "3", "-46+i*(9)"),
    ("1", "1", "-2", "0+i*(-0.5)"),
    ("3", "4", "0.5", "2+i*(1)"),
])
def test_exact_powers_stay_exact(x, y, u, expected, precision):
    assert Ostrel("(x+y*i)^(u+0*i)", precision).get({"x": x, "y": y, "u": u}) == expected


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("x, y", [
    ("1e-39000", "0.5"), ("0.5", "1e-39000"), ("1e-39000", "-1.25"), ("-1.5", "1e-20000"),
    ("0.6", "0.8"), ("1e-30", "1"), ("-0.75", "1"), ("3", "-4"),
])
def test_atan_parts_far_apart_and_ordinary(x, y, precision):
    text = Ostrel("atan(x+y*i)", precision).get({"x": x, "y": y}, precision)
    with mpmath.workprec(3 * part_bits(precision) + 200):
        z = mpmath.mpc(read(x, precision), read(y, precision))
        expected = atan_oracle(z)
    assert_within_last_digit(text, expected, precision)


def expected_signs(base, exponent, precision):
    """The parts of a power whose modulus is beyond every range: the signs of
    cos and sin of the phase v log|z| + u arg z, for the inputs as the parts
    hold them."""
    with mpmath.workprec(4000):
        z = mpmath.mpc(*(read(part, precision) for part in base))
        u, v = (read(part, precision) for part in exponent)
        phase = v * mpmath.log(abs(z)) + u * mpmath.arg(z)
        growth = u * mpmath.log(abs(z)) - v * mpmath.arg(z)
        cos, sin = mpmath.cos(phase), mpmath.sin(phase)
    size = mpmath.inf if growth > 0 else 0
    # A phase that is a whole number of quarter turns leaves a zero part, to
    # the oracle's precision.
    return tuple(mpmath.sign(part) * size if abs(part) > mpmath.mpf(2) ** -3000 else 0
                 for part in (cos, sin))


@pytest.mark.parametrize("base, exponent, precision", [
    (("2", "3"), ("1e30", "0"), 16),
    (("2", "3"), ("1e30", "0"), 24),
    (("2", "3"), ("1e30", "0"), 32),
    (("2", "3"), ("1e30", "0"), 64),
    (("2", "3"), ("1e30", "0"), 1024),
    (("2", "3"), ("1e300", "1"), 16),
    (("2", "3"), ("1e300", "1"), 64),
    (("2", "3"), ("1e300", "1"), 128),
    (("2", "3"), ("1e300", "1"), 1024),
    (("-0.5", "0.25"), ("-3e25", "1e20"), 48),
    (("2", "3"), ("-1e30", "0"), 16),
    (("-2", "0"), ("1e30", "0"), 16),
    (("-2", "0"), ("100000000000000000001", "0"), 32),
    (("0", "2"), ("100000000000000000001", "0"), 32),
    (("0", "-2"), ("100000000000000000002", "0"), 32),
    (("-2", "0"), ("1e30", "0.5"), 64),
])
def test_overflowing_power_has_the_signs_of_the_phase(base, exponent, precision):
    text = Ostrel("(x+y*i)^(u+v*i)", precision).get(
        {"x": base[0], "y": base[1], "u": exponent[0], "v": exponent[1]})
    real, imag = text[:-1].split("+i*(")
    got = tuple(mpmath.mpf(part.lstrip("+")) for part in (real, imag))
    assert got == expected_signs(base, exponent, precision), text


# A positive real base with a real exponent is never refused: beyond every range
# the real power is an infinity with a zero imaginary part, or 0.
@pytest.mark.parametrize("precision", [16, 1024])
@pytest.mark.parametrize("x, u, expected", [
    ("2", "1.8e308", "inf+i*(0)"),
    ("2", "-1.8e308", "0+i*(0)"),
    ("1e19729", "1e300", "inf+i*(0)"),
    ("0.5", "1e400", "0+i*(0)"),
])
def test_positive_real_power_beyond_the_bounds(x, u, expected, precision):
    assert Ostrel("(x+0*i)^(u+0*i)", precision).get({"x": x, "u": u}) == expected
