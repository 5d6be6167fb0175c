"""Every complex function and "^": each part is the correctly rounded value at the part's bit count.

Random arguments with every bit of both parts filled, at parts of ordinary size
and at the ends of the sizes that the balls of the fast path take (2^-4096 and
2^64) and just beyond them, and powers with real, complex and positive real
bases. The oracle is mpmath at many more bits, rounded to nearest at the
part's bits; a result written with `digits=0` reads back to the very part.
"""

import random
import re

import mpmath
import pytest

from conftest import oracle
from ostrel import Ostrel

PRECISIONS = [16, 24, 64, 1024]
FUNCTIONS = {"sin": mpmath.sin, "asin": mpmath.asin, "cos": mpmath.cos, "acos": mpmath.acos,
             "tan": mpmath.tan, "atan": mpmath.atan, "log": mpmath.log, "exp": mpmath.exp,
             "sqrt": mpmath.sqrt}
ORACLE_BITS = 256
# Binary exponents of the parts: ordinary ones, and the ends of the window.
EXPONENTS = [-3, 0, 2, -4096, -4097, 63, 64, 65]


def part_bits(precision):
    return precision * 1000 // 301 + (2 if precision * 1000 % 301 else 1)


def parts_of(text, bits):
    real, imag = re.fullmatch(r"(.*)\+i\*\((.*)\)", text).groups()
    with mpmath.workprec(bits):
        return +mpmath.mpf(real), +mpmath.mpf(imag)


def random_part(generator, bits, exponent):
    """A text of an exactly binary part of `bits` bits, every one filled, times 2^exponent."""
    mantissa = generator.getrandbits(bits - 1) | (1 << (bits - 1))
    value = mpmath.mpf((generator.choice([-1, 1]) * mantissa, exponent - bits + 1))
    return mpmath.nstr(value, bits, min_fixed=1, max_fixed=0), value


def expected_parts(value, bits):
    with mpmath.workprec(bits):
        return +value.real, +value.imag


def cases(seed, count):
    generator = random.Random(seed)
    for _ in range(count):
        yield generator, generator.choice(EXPONENTS), generator.choice(EXPONENTS[:3])


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("name", sorted(FUNCTIONS))
def test_functions_correctly_rounded(name, precision):
    bits = part_bits(precision)
    tree = Ostrel("{}(x+y*i)".format(name), precision)
    for generator, first, second in cases(sorted(FUNCTIONS).index(name) * 100000 + precision, 6):
        if name in ("sin", "cos", "tan", "exp"):
            first = min(first, 2)  # large parts give infinite parts or parts beyond the range
        if generator.random() < 0.5:
            first, second = second, first
        x_text, x = random_part(generator, bits, first)
        y_text, y = random_part(generator, bits, second)
        text = tree.get({"x": x_text, "y": y_text})
        # mpmath's formulas cancel as far as the parts are apart
        with oracle(precision), mpmath.workprec(bits + ORACLE_BITS + 2 * abs(first - second)):
            exact = FUNCTIONS[name](mpmath.mpc(x, y))
        assert parts_of(text, bits) == expected_parts(exact, bits), (name, x_text, y_text, text)


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("base, exponent", [
    ("x+y*i", "u+v*i"), ("x+y*i", "u+0*i"), ("abs(x)+0*i", "u+v*i"), ("x+y*i", "0*u+v*i"),
])
def test_powers_correctly_rounded(base, exponent, precision):
    bits = part_bits(precision)
    tree = Ostrel("({})^({})".format(base, exponent), precision)
    generator = random.Random(precision)
    for _ in range(6):
        x_text, x = random_part(generator, bits, generator.choice([-3, 0, 2, -4096]))
        y_text, y = random_part(generator, bits, generator.choice([-3, 0, 2]))
        u_text, u = random_part(generator, bits, generator.choice([-3, 0, 1]))
        v_text, v = random_part(generator, bits, generator.choice([-3, 0, 1]))
        text = tree.get({"x": x_text, "y": y_text, "u": u_text, "v": v_text})
        z = {"x+y*i": mpmath.mpc(x, y), "abs(x)+0*i": mpmath.mpc(abs(x), 0)}[base]
        w = {"u+v*i": mpmath.mpc(u, v), "u+0*i": mpmath.mpc(u, 0), "0*u+v*i": mpmath.mpc(0, v)}[exponent]
        with oracle(precision), mpmath.workprec(bits + ORACLE_BITS + 2 * 4096):
            exact = mpmath.power(z, w)
        assert parts_of(text, bits) == expected_parts(exact, bits), (base, exponent, x_text, y_text, text)


@pytest.mark.parametrize("precision", [16, 1024])
def test_exact_root_through_the_ball(precision):
    assert Ostrel("(-7+24*i)^0.25", precision).get({}) == "2+i*(1)"  # (2+i)^4


@pytest.mark.parametrize("precision", [16, 1024])
@pytest.mark.parametrize("expression, exact", [
    # |z| = 1 as the parts hold 0.6 and 0.8 or nearly: a real part at or next to zero
    ("log(0.6+0.8*i)", lambda read: mpmath.log(mpmath.mpc(read("0.6"), read("0.8")))),
    ("(-5+12*i)^(0.3+0*i)", lambda read: mpmath.power(mpmath.mpc(-5, 12), read("0.3"))),
])
def test_decimal_literals(expression, exact, precision):
    """`read(text)` is a literal as a binary part holds it."""
    bits = part_bits(precision)
    text = Ostrel(expression, precision).get({})

    def read(literal):
        with mpmath.workprec(bits):
            return +mpmath.mpf(literal)

    with oracle(precision), mpmath.workprec(bits + ORACLE_BITS):
        value = exact(read)
    assert parts_of(text, bits) == expected_parts(value, bits)


@pytest.mark.parametrize("precision", [16, 256, 1024])
@pytest.mark.parametrize("expression, x, y, extra_bits", [
    ("asin(x+y*i)", "0.5", "1e-600", 2100),        # a tiny imaginary part: the spread of the parts more
    ("acos(x+y*i)", "-0.25", "3e-1000", 3400),
    ("log(x+y*i)", "0.9999999999999998", "1e-8", 256),  # next to the unit circle
    ("atan(x+y*i)", "1e-900", "0.999", 3100),
])
def test_hard_arguments_correctly_rounded(expression, x, y, extra_bits, precision):
    bits = part_bits(precision)
    text = Ostrel(expression, precision).get({"x": x, "y": y})
    with mpmath.workprec(bits):
        z = mpmath.mpc(+mpmath.mpf(x), +mpmath.mpf(y))
    function = FUNCTIONS[expression.split("(")[0]]
    with oracle(precision), mpmath.workprec(bits + ORACLE_BITS + extra_bits):
        exact = function(z)
    assert parts_of(text, bits) == expected_parts(exact, bits)
