"""Real sums and differences are exact wherever the exact result fits on the grid of every digit
that the decimal number holds, and rounded to nearest, ties to even, on that grid otherwise; the
special values stay the number library's. The oracle is Python's exact rational arithmetic."""

import random
from fractions import Fraction

import pytest

from conftest import PRECISIONS
from ostrel import Ostrel
from test_division import limbs, nearest_on_grid

pytestmark = pytest.mark.usefixtures("long_integer_texts")


def held(precision):
    """The decimal digits that a number of `precision` digits holds."""
    return 8 * limbs(precision)


def exact(text, values, precision):
    return Fraction(Ostrel(text, precision).get(values, 0))


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("digit", "123456789")
def test_cancellation_across_a_limb_boundary_is_exact(precision, digit):
    # x fills every held digit below the point: 1 - x and its kin align x on the limbs of 1,
    # a limb higher, and the library dropped x's last limb there.
    x_text = "0." + digit * held(precision)
    x = Fraction(x_text)
    short = "0." + digit * (held(precision) - 8)  # one limb less: 1 + short fits too
    values = {"x": x_text, "s": short}
    assert exact("x-1", values, precision) == x - 1
    assert exact("1-x", values, precision) == 1 - x
    assert exact("x+-1", values, precision) == x - 1
    assert exact("-1+x", values, precision) == x - 1
    assert exact("(x-1)+1", values, precision) == x
    assert exact("1+s", values, precision) == 1 + Fraction(short)
    assert exact("-s-1", values, precision) == -1 - Fraction(short)
    # The sum does not fit: one digit too many, rounded to nearest.
    assert exact("1+x", values, precision) == nearest_on_grid(1 + x, precision)


def test_the_reported_difference_at_64_digits():
    assert Ostrel("x-1", 64).get({"x": "0." + "9" * 85}, 0) == "-1e-85"


def random_operand(rng, precision):
    """Random digits, of random length up to every held digit, at a random scale."""
    length = rng.randint(1, held(precision))
    digits = str(rng.randint(1, 9)) + "".join(rng.choice("0123456789") for _ in range(length - 1))
    sign = rng.choice(("", "-"))
    return "%s0.%se%d" % (sign, digits, rng.randint(-3 * held(precision) // 2, 3 * held(precision) // 2) // 4)


@pytest.mark.parametrize("precision", PRECISIONS)
def test_random_sums_are_the_nearest_on_the_grid(precision):
    rng = random.Random(precision)
    add, subtract = Ostrel("x+y", precision), Ostrel("x-y", precision)
    read = Ostrel("x", precision)
    for _ in range(40 if precision <= 1024 else 8):
        x_text, y_text = random_operand(rng, precision), random_operand(rng, precision)
        if rng.random() < 0.3:  # close operands: deep cancellation
            mantissa, scale = x_text.lstrip("-").split("e")
            y_text = mantissa[:rng.randint(3, len(mantissa))] + "e" + scale
        x = Fraction(read.get({"x": x_text}, 0))
        y = Fraction(read.get({"x": y_text}, 0))
        values = {"x": x_text, "y": y_text}
        assert Fraction(add.get(values, 0)) == nearest_on_grid(x + y, precision), values
        assert Fraction(subtract.get(values, 0)) == nearest_on_grid(x - y, precision), values


@pytest.mark.parametrize("precision", PRECISIONS)
def test_ties_round_to_even(precision):
    # x's last limb falls off the grid of 1 + x exactly halfway, or just beyond.
    body = "0" * (held(precision) - 8)
    o = Ostrel("1+x", precision)
    assert o.get({"x": "0." + body + "5"}, 0) == "1"
    assert o.get({"x": "0." + body[:-1] + "15"}, 0) == "1." + body[:-1] + "2"
    assert o.get({"x": "0." + body + "50000001"}, 0) == "1." + body[:-1] + "1"
    # Below 1 the grid is finer: 1 minus that tie is exact.
    assert Fraction(o.get({"x": "-0." + body + "5"}, 0)) == 1 - Fraction("0." + body + "5")
    # Far apart: the larger stays, unless the smaller passes half of the finer grid below it.
    assert o.get({"x": "-1e-%d" % (held(precision) + 16)}, 0) == "1"
    assert Fraction(o.get({"x": "-6e-%d" % (held(precision) + 1)}, 0)) == 1 - Fraction(1, 10 ** held(precision))


def beside_the_last_digit(held_digits):
    """(larger, smaller) texts where the smaller lies wholly below the larger's last held digit,
    about half a unit of it away, or where the sum carries into a new leading limb or the
    difference falls below a power of 10^8, onto the finer grid there."""
    half = held_digits - 7  # 5e-half is half a unit of the last digit of a number in [1, 10^8)
    odd = "1." + "0" * (held_digits - 9) + "1"
    even = "1." + "0" * (held_digits - 9) + "2"
    nines = "9" * 8 + "." + "9" * (held_digits - 8)
    below = {
        "just below half": "4.9999999e-%d" % half,
        "half": "5e-%d" % half,
        "just above half": "5.0000001e-%d" % half,
        "above half by its last digit": "5." + "0" * (held_digits - 10) + "1e-%d" % half,
        "just below a unit": "9.9999999e-%d" % half,
        "just below half of the finer grid": "4.9999999e-%d" % (held_digits + 1),
        "half of the finer grid": "5e-%d" % (held_digits + 1),
        "just above half of the finer grid": "5.0000001e-%d" % (held_digits + 1),
    }
    pairs = [(larger, smaller) for larger in (odd, even, "1", "1e8", nines) for smaller in below.values()]
    pairs += [(nines, "0.5"), (nines, "5e-%d" % (half - 8)), ("1", "0.5"), ("1e8", "1e-%d" % (half - 1))]
    # The same exponent, and the sum carries: its last limb drops, a tie beside an odd or an
    # even digit, or just either side of one.
    carried = "40000000." + "0" * (held_digits - 16) + "25000000"
    for ending in ("125000000", "225000000", "125000001", "124999999"):
        pairs.append(("60000000." + "0" * (held_digits - 17) + ending, carried))
    return pairs


@pytest.mark.parametrize("precision", (16, 24, 32, 64, 128, 256, 1024, 8192))
def test_beside_the_last_digit_is_the_nearest_on_the_grid(precision):
    # Ties both ways, both signs, either operand the larger (the sum is formed on the left
    # one's limbs), exponents that rise by a limb and fall by one.
    read = Ostrel("x", precision)
    forms = {text: Ostrel(text, precision) for text in ("x+y", "y+x", "x-y", "y-x", "-x-y", "-y+x")}
    for x_text, y_text in beside_the_last_digit(held(precision)):
        values = {"x": x_text, "y": y_text}
        x = Fraction(read.get({"x": x_text}, 0))
        y = Fraction(read.get({"x": y_text}, 0))
        exact_values = {"x+y": x + y, "y+x": x + y, "x-y": x - y, "y-x": y - x, "-x-y": -x - y, "-y+x": x - y}
        for text, o in forms.items():
            got = Fraction(o.get(values, 0))
            assert got == nearest_on_grid(exact_values[text], precision), (text, values)


BOUND = 67108864  # the largest finite number is 10^BOUND


SPECIAL_SUMS = [
    ("x-x", {"x": "0.3"}, "0"),
    ("x+y", {"x": "-0", "y": "-0"}, "0"),  # the library has no negative zero sum
    ("x-y", {"x": "-0", "y": "0"}, "0"),
    ("x+y", {"x": "inf", "y": "-inf"}, "nan"),
    ("x-y", {"x": "inf", "y": "1"}, "inf"),
    ("x+y", {"x": "nan", "y": "1"}, "nan"),
    ("x+y", {"x": "9.9999999e%d" % (BOUND - 1), "y": "9.9999999e%d" % (BOUND - 1)}, "inf"),
    ("x-y", {"x": "-9.9999999e%d" % (BOUND + 7), "y": "9.9999999e%d" % (BOUND - 1)}, "-inf"),
    ("x+y", {"x": "1e%d" % BOUND, "y": "1e%d" % BOUND}, "inf"),  # no carry, beyond the largest
    ("x+y", {"x": "-1e%d" % BOUND, "y": "-1e%d" % BOUND}, "-inf"),
]


@pytest.mark.parametrize("text, values, expected", SPECIAL_SUMS)
@pytest.mark.parametrize("precision", (16, 64, 8192))
def test_special_sums_are_the_library_ones(text, values, expected, precision):
    assert Ostrel(text, precision).get(values, 0) == expected


@pytest.mark.parametrize("precision", (16, 64, 1024))
def test_sums_at_the_largest_number(precision):
    # 10^BOUND is the largest number: a sum rounded up to it stays finite, one beyond overflows.
    nines = "0.%se%d" % ("9" * held(precision), BOUND)
    o = Ostrel("x+y", precision)
    assert o.get({"x": nines, "y": "6e%d" % (BOUND - held(precision) - 1)}, 0) == "1e+%d" % BOUND
    assert o.get({"x": nines, "y": "5e%d" % (BOUND - 1)}, 0) == "inf"
    assert o.get({"x": "-" + nines, "y": "-5e%d" % (BOUND - 1)}, 0) == "-inf"


@pytest.mark.parametrize("precision", PRECISIONS)
def test_derivative_near_one_and_of_sums(precision):
    # asin'(x) = 1/sqrt((1-x)(1+x)); with x = 1 - 10^-k, 1 - x is exact.
    x = "0." + "9" * (held(precision) - 8)
    o = Ostrel("x - 1 + 2*x", precision)
    assert Fraction(o.get_derivative("x", {"x": x}, 0)) == 3
    assert exact("x-1", {"x": x}, precision) == Fraction(x) - 1
