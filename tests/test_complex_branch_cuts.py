"""The complex functions on their branch cuts: which side each signed zero
picks (the guide's table), against mpmath's value on that side, and against
C99's rule, which CPython's cmath follows: the zero's sign picks the side."""

import cmath
import re

import mpmath
import pytest

from ostrel import Ostrel

COMPLEX_TEXT = re.compile(r"^(.*)\+i\*\((.*)\)$")
TINY = mpmath.mpf("1e-60")  # far closer to the cut than the digits compared


def point_on_the_axis(axis, part, zero):
    """An expression whose value is `part` on the real or imaginary axis with
    the other part a zero of the given sign. A value text's -0 is +0, and so
    is x+y*i's imaginary part for y = -0; a -0 comes from a product or a
    quotient whose two zero terms are both -0."""
    negated = part[1:] if part.startswith("-") else "-" + part
    positive = not part.startswith("-")
    if axis == "real":
        if zero == "+0":
            return "(%s+0*i)" % part
        return "((%s+0*i)*(-1))" % negated if positive else "((%s+0*i)/(-1))" % negated
    if zero == "+0":
        return "(%s*i)" % part
    return "((%s*i)/(-1))" % negated if positive else "((%s+0*i)*i)" % part


def point_text(axis, part, zero):
    sign = "-" if zero == "-0" else ""
    return "%s+i*(%s0)" % (part, sign) if axis == "real" else "%s0+i*(%s)" % (sign, part)


# (function, axis of the cut, the other part, zero's sign, side ostrel takes):
# +1 is the side of a positive imaginary part (real axis) or of a positive
# real part (imaginary axis).
CUTS = [
    ("asin", "real", "2", "+0", -1), ("asin", "real", "2", "-0", -1),
    ("asin", "real", "-2", "+0", +1), ("asin", "real", "-2", "-0", +1),
    ("acos", "real", "2", "+0", -1), ("acos", "real", "2", "-0", -1),
    ("acos", "real", "-2", "+0", +1), ("acos", "real", "-2", "-0", +1),
    ("sqrt", "real", "-2", "+0", +1), ("sqrt", "real", "-2", "-0", +1),
    ("log", "real", "-2", "+0", +1), ("log", "real", "-2", "-0", -1),
    ("atan", "imag", "2", "+0", +1), ("atan", "imag", "2", "-0", -1),
    ("atan", "imag", "-2", "+0", +1), ("atan", "imag", "-2", "-0", -1),
]


def ostrel_value(text, precision=32):
    result = Ostrel(text, precision).get({}, 30)
    parts = COMPLEX_TEXT.match(result)
    assert parts, result
    return mpmath.mpc(parts.group(1), parts.group(2))


def beside_the_cut(axis, part, side):
    """The point a step off the cut on `side`, where mpmath's value is the
    limit of that side."""
    if axis == "real":
        return mpmath.mpc(part, side * TINY)
    return mpmath.mpc(side * TINY, part)


def agree(value, reference, digits=28):
    return abs(value - reference) <= abs(reference) * mpmath.mpf(10) ** -digits


@pytest.mark.parametrize("function, axis, part, zero, side", CUTS)
def test_each_zero_sign_picks_the_side_of_the_table(function, axis, part, zero, side):
    text = point_on_the_axis(axis, part, zero)
    assert Ostrel(text).get() == point_text(axis, part, zero)
    with mpmath.workdps(50):
        reference = getattr(mpmath, function)(beside_the_cut(axis, part, side))
        other_side = getattr(mpmath, function)(beside_the_cut(axis, part, -side))
        assert not agree(reference, other_side)  # a cut indeed
        assert agree(ostrel_value("%s(%s)" % (function, text)), reference)


@pytest.mark.parametrize("function, axis, part, zero, side", CUTS)
def test_c99_lets_the_zero_sign_pick_the_side(function, axis, part, zero, side):
    # The guide's column of C99, cmath and MPC: the zero's sign is the side.
    zero_value = 0.0 if zero == "+0" else -0.0
    z = complex(float(part), zero_value) if axis == "real" else complex(zero_value, float(part))
    c99_side = 1 if zero == "+0" else -1
    with mpmath.workdps(30):
        reference = complex(getattr(mpmath, function)(beside_the_cut(axis, part, c99_side)))
    assert cmath.isclose(getattr(cmath, function)(z), reference, rel_tol=1e-13)


@pytest.mark.parametrize("function, axis, part", sorted({row[:3] for row in CUTS}))
@pytest.mark.parametrize("side", [+1, -1])
def test_near_the_cut_every_function_is_mpmath_s(function, axis, part, side):
    # Off the cut there is one value: each side's, approached by 1e-30.
    offset = "%s1e-30" % ("" if side > 0 else "-")
    text = "(%s+%s*i)" % (part, offset) if axis == "real" else "(%s+%s*i)" % (offset, part)
    with mpmath.workdps(50):
        step = mpmath.mpf(offset)
        z = mpmath.mpc(part, step) if axis == "real" else mpmath.mpc(step, part)
        assert agree(ostrel_value("%s(%s)" % (function, text)), getattr(mpmath, function)(z))


def test_acos_of_two_is_mpmath_s_and_not_c99_s():
    # acos(2+0i): +1.3169...i here and in mpmath; -1.3169...i in C99, cmath and MPC.
    gmpy2 = pytest.importorskip("gmpy2")
    value = ostrel_value("acos(2+0*i)")
    assert value.real == 0 and agree(value.imag, mpmath.acosh(2))
    assert mpmath.acos(2).imag > 0 > cmath.acos(complex(2, 0.0)).imag
    assert gmpy2.acos(gmpy2.mpc(2, 0.0)).imag < 0
