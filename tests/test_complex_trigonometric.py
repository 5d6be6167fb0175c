"""Complex sin, cos and tan: each part is the correctly rounded value at the part's bit count.

The arguments cover every way to the real functions of the parts (|y| below
and from 1/2 on, tiny, large; x below pi, y from 1/2 to 4), parts near
zero and parts far apart. The oracle is
mpmath at many more bits, rounded to nearest at the part's bits; the result
is written with more digits than it holds, so that its text reads back to the
very binary part.
"""

import re

import mpmath
import pytest

from conftest import oracle
from ostrel import Ostrel

PRECISIONS = [16, 64, 1024, 8192]
FUNCTIONS = {"sin": mpmath.sin, "cos": mpmath.cos, "tan": mpmath.tan}
ORACLE_BITS = 256  # beyond the part's bits; x near pi/2 with a tiny y cancels about 130 in mpmath's tan
TWO_TO_MINUS_30 = "0.000000000931322574615478515625"
FILLED = "filled"  # 1.2345678901... + 0.7654321098...i, every digit of the precision


def part_bits(precision):
    """The mantissa bits of a complex part at `precision` digits."""
    return precision * 1000 // 301 + (2 if precision * 1000 % 301 else 1)


def filled(leading, precision):
    whole, fraction = leading.split(".")
    return whole + "." + (fraction * (precision // len(fraction) + 1))[:precision - 1]


def parts_of(text, bits):
    """The two parts of a result text, each read at `bits` bits."""
    real, imag = re.fullmatch(r"(.*)\+i\*\((.*)\)", text).groups()
    with mpmath.workprec(bits):
        return +mpmath.mpf(real), +mpmath.mpf(imag)


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("name", sorted(FUNCTIONS))
@pytest.mark.parametrize("x, y", [
    (FILLED, FILLED),
    ("-2.5", "-1.75"),
    # |y| below 1/2, down to tiny
    ("0.75", "0.3"),
    ("1.5", "-0.00001"),
    ("0.75", TWO_TO_MINUS_30),
    ("3", "1e-100"),
    ("1", "-1e-300000"),
    # about |y| = 1/2, where the hyperbolic values change their formula
    ("1", "0.5"),
    ("1", "-0.5"),
    ("1", "0.4999999999"),
    # large |y|
    ("0.5", "7.5"),
    ("2", "-40"),
    ("-1", "300"),
    ("1", "100000"),
    # x below pi with sin x and cos x of 1/8 or more, |y| from 1/2 to 4, of
    # either sign
    ("-2.9", "-3.5"),
    ("2.5", "3.99"),
    ("0.2", "4"),
    ("1.4", "0.75"),
    ("1.45", "-2"),
    ("-3.1", "1.25"),
    ("0.1", "0.6"),
    # a part near zero: x tiny, sin x or cos x small, parts far apart
    ("1e-30", "1"),
    ("1e-40000", "0.75"),
    ("3.14159265358979", "1"),
    ("1.5707963267948966", "0.5"),
    ("1.5707963267948966", "1e-20"),
])
def test_parts_correctly_rounded(name, x, y, precision):
    values = {"x": filled("1.2345678901", precision) if x == FILLED else x,
              "y": filled("0.7654321098", precision) if y == FILLED else y}
    bits = part_bits(precision)
    text = Ostrel("{}(x+y*i)".format(name), precision).get(values, precision + 20)
    with oracle(precision):
        with mpmath.workprec(bits):
            argument = mpmath.mpc(+mpmath.mpf(values["x"]), +mpmath.mpf(values["y"]))
        with mpmath.workprec(bits + ORACLE_BITS):
            exact = FUNCTIONS[name](argument)
        with mpmath.workprec(bits):
            expected = (+exact.real, +exact.imag)
        assert parts_of(text, bits) == expected
