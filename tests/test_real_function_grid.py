"""Real functions and powers, whichever library computes them (Arb's balls where they are
the faster, MPFR's Ziv loop otherwise and where a ball does not decide), written digit for
digit as the exact value rounded to nearest on the grid of every held digit.

The oracle is mpmath with twice the held digits and 60 more (enough for every argument
here, near a pole or a branch point included), its value rounded on the grid in exact
rational arithmetic (conftest.nearest_on_grid). Every argument text has at most
the precision's digits, so ostrel holds it exactly and the oracle reads the same number.
"""

import random
from decimal import Decimal
from fractions import Fraction

import mpmath
import pytest

from conftest import PRECISIONS, limbs, nearest_on_grid, oracle
from ostrel import Ostrel

pytestmark = pytest.mark.usefixtures("long_integer_texts")

ORACLE_GUARD = 60


def random_text(rng, digits, low, high):
    """A text of `digits` significant digits, uniform in [low, high)."""
    with mpmath.workdps(digits + 5):
        scaled = mpmath.mpf(rng.getrandbits(4 * digits)) / mpmath.mpf(2) ** (4 * digits)
        value = mpmath.mpf(low) + (mpmath.mpf(high) - mpmath.mpf(low)) * scaled
        return mpmath.nstr(value, digits, strip_zeros=False, min_fixed=-1000, max_fixed=1000)


def near(text_of_value, precision, offset_digits):
    """A text of a value (computed at the precision) moved by 10^-offset_digits relatively."""
    with mpmath.workdps(precision + 10):
        value = text_of_value() * (1 + mpmath.mpf(10) ** -offset_digits)
        return mpmath.nstr(value, precision)


def hard_arguments(name, precision):
    """Arguments where the result needs many bits or the argument's rounding costs many."""
    third = max(precision // 3, 2)
    pi = lambda: mpmath.pi  # noqa: E731
    # 1 - 10^-(P-1) (a result of half the digits' size for acos), -1 + 10^-third, 1/sqrt(2)
    # where the quotient of the parts turns over, and where the short angle's correction
    # hands small quotients back to the quotient's arc tangent: x near 10^-(P/20), 1 - |x|
    # near 10^-(P/10).
    small = "%d" % max(precision // 20, 1)
    nines = "9" * max(precision // 10, 1)
    half_root = lambda: 1 / mpmath.sqrt(2)  # noqa: E731
    arcs = ["0." + "9" * (precision - 1), "-0." + "9" * third, near(half_root, precision, third),
            near(half_root, precision, precision + 5), "1e-" + small, "-3.3e-" + small,
            "0." + nines, "-0." + nines + "9"]
    cases = {
        "sin": ["1e-30", "3.14159265358979323846", "1e15", "-1234.5", near(pi, precision, third)],
        "cos": ["1e-30", "1.5707963267948966", "-1e15", "355", near(lambda: mpmath.pi / 2, precision, third)],
        "tan": ["1e-30", "1.5707963267948966", "-1e12", "0.5", near(lambda: mpmath.pi / 2, precision, third)],
        "asin": ["1e-30", "0." + "9" * third, "-0.5", "0.000123", "-0." + "9" * (precision - 1)] + arcs,
        "acos": ["1e-30", "0." + "9" * third, "-0.5", "0.000123", "-0." + "9" * (precision - 1)] + arcs,
        "atan": ["1e-30", "1e30", "-1", "0.999", "123456789.123"],
        "log": ["1." + "0" * third + "1", "0." + "9" * third, "1e-300", "1e300", "2"],
        "exp": ["1e-30", "-700.5", "230.25850929940457", "0.693147180559945309417", "-1e-3"],
        "sqrt": ["2", "1e-301", "0.0001", "1." + "0" * third + "1", "99999999.99"],
    }
    return cases[name]


RANGES = {
    "sin": (-10, 10), "cos": (-10, 10), "tan": (-3, 3),
    "asin": (-1, 1), "acos": (-1, 1), "atan": (-50, 50),
    "log": (0, 100), "exp": (-50, 50), "sqrt": (0, 1000),
}


def fraction_of(value):
    """An mpmath number exactly as a Fraction."""
    mantissa, exponent = value.man_exp  # gmpy2's integers where mpmath uses them
    mantissa, exponent = int(mantissa) * (-1 if value < 0 else 1), int(exponent)
    return Fraction(mantissa * 2 ** exponent) if exponent >= 0 else Fraction(mantissa, 2 ** -exponent)


def expected_text_value(function, arguments, precision):
    held = 8 * limbs(precision)
    with oracle(2 * held, ORACLE_GUARD):
        value = function(*[mpmath.mpf(a) for a in arguments])
        return nearest_on_grid(fraction_of(value), precision)


def check(expression, function, arguments, precision):
    names = ["x", "y"][:len(arguments)]
    text = Ostrel(expression, precision).get(dict(zip(names, arguments)))
    assert Fraction(Decimal(text)) == expected_text_value(function, arguments, precision), \
        (expression, arguments, text)


FUNCTIONS = sorted(RANGES)


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("name", FUNCTIONS)
def test_function_on_random_and_hard_arguments(name, precision):
    rng = random.Random("%s %d" % (name, precision))
    low, high = RANGES[name]
    arguments = [random_text(rng, precision, low, high) for _ in range(4)]
    arguments += [random_text(rng, rng.randint(1, 12), low, high) for _ in range(2)]
    for argument in arguments + hard_arguments(name, precision):
        check("%s(x)" % name, getattr(mpmath, name), [argument], precision)


POWERS = [
    ("1.7", "2.5"), ("2", "0.3"), ("10", "0.5"), ("0.001", "-2.75"), ("123.456", "1.0000001"),
    ("1.000000001", "12345.678"), ("7", "-0.333333333333"), ("1e-200", "1.5"), ("2", "1e-20"),
]


@pytest.mark.parametrize("precision", PRECISIONS)
def test_power_with_a_fraction_exponent(precision):
    rng = random.Random(precision)
    cases = list(POWERS)
    cases += [(random_text(rng, precision, 0, 20), random_text(rng, precision, -10, 10)) for _ in range(3)]
    for base, exponent in cases:
        check("x^y", lambda b, e: b ** e, [base, exponent], precision)
