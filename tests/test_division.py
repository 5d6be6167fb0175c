"""Real quotients are correctly rounded to nearest, ties to even, on the grid of every digit that
the decimal number holds; exact quotients, reciprocals in derivative rules and negative integer
powers come out exact. The oracle is Python's exact rational arithmetic."""

import random
from fractions import Fraction

import pytest

from conftest import PRECISIONS, limbs, nearest_on_grid
from ostrel import Ostrel

LIMB = 10 ** 8


def every_digit(text):
    """An evaluation text with every digit, as an exact rational."""
    return Fraction(text)


pytestmark = pytest.mark.usefixtures("long_integer_texts")


EXACT_QUOTIENTS = [
    ("x/y", {"x": "0.9", "y": "0.3"}, "3"),
    ("3/0.3", {}, "10"),
    ("1.5/.75", {}, "2"),
    ("x/y", {"x": "-7.5", "y": "2.5"}, "-3"),
    ("x/y", {"x": "1", "y": "-8"}, "-0.125"),
    ("1/1024", {}, "0.0009765625"),
    ("x/y", {"x": "123456789.123", "y": "1000"}, "123456.789123"),
    ("x/y", {"x": "0.0001", "y": "0.0004"}, "0.25"),
    ("x/x", {"x": "0.7"}, "1"),
]


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("text, values, expected", EXACT_QUOTIENTS)
def test_exact_quotients_with_every_digit(text, values, expected, precision):
    assert Ostrel(text, precision).get(values, 0) == expected


@pytest.mark.parametrize("precision", PRECISIONS)
def test_comparisons_see_exact_quotients(precision):
    o = Ostrel("(3=0.9/0.3) + 2*(2=1.5/.75) + 4*(0.9/0.3<3) + 8*(3/0.3>10) + 16*(x/y=1/3)", precision)
    assert o.get({"x": "0.1", "y": "0.3"}) == "19"


def full_operand(rng, precision, lead=8, first="123456789", last="0123456789"):
    """Random digits that fill every limb: `lead` digits before the point (the leading limb)."""
    count = lead + 8 * (limbs(precision) - 1)
    digits = [rng.choice(first)] + [rng.choice("0123456789") for _ in range(count - 2)] + [rng.choice(last)]
    return "".join(digits[:lead]) + "." + "".join(digits[lead:])


def random_operands(rng, precision):
    """Pairs of value texts: full mantissas at random scales and signs, short ones, and ties."""
    for _ in range(12):
        x = full_operand(rng, precision, rng.randint(1, 8)) + "e%d" % (8 * rng.randint(-40, 40))
        y = full_operand(rng, precision, rng.randint(1, 8)) + "e%d" % (8 * rng.randint(-40, 40))
        yield rng.choice("-+") + x, rng.choice("-+") + y
    for _ in range(4):
        yield str(rng.randint(1, 10 ** 12)), str(rng.randint(1, 10 ** 12)) + "e-%d" % rng.randint(0, 30)
    for _ in range(4):
        # One digit from 2 to 9 before the point and an odd last digit: x/2 needs one digit
        # more than the grid, a five, so it is a tie.
        yield rng.choice("-+") + full_operand(rng, precision, 1, "23456789", "13579"), rng.choice("+-") + "2"


@pytest.mark.parametrize("precision", [16, 24, 48, 64, 256, 1024, 8192])
def test_random_quotients_are_the_nearest_on_the_grid(precision):
    rng = random.Random(precision)
    o = Ostrel("x/y", precision)
    for x, y in random_operands(rng, precision):
        values = {"x": x, "y": y}
        read_x = every_digit(Ostrel("x", precision).get(values, 0))
        read_y = every_digit(Ostrel("y", precision).get(values, 0))
        assert (read_x, read_y) == (Fraction(x), Fraction(y)), "operands read exactly"
        quotient = every_digit(o.get(values, 0))
        assert quotient == nearest_on_grid(read_x / read_y, precision), (x, y)


@pytest.mark.parametrize("precision", [16, 1024])
def test_ties_round_to_even(precision):
    # 3.00...01 / 2 and 3.00...03 / 2 end in a five beyond the grid: down and up to even.
    tail = "0" * (8 * (limbs(precision) - 1) - 1)
    o = Ostrel("x/2", precision)
    assert o.get({"x": "3." + tail + "1"}, 0) == "1.5"
    assert o.get({"x": "3." + tail + "3"}, 0) == "1.5" + tail[:-1] + "2"
    assert o.get({"x": "-3." + tail + "3"}, 0) == "-1.5" + tail[:-1] + "2"


@pytest.mark.parametrize("text, values, expected", [
    ("x/y", {"x": "1", "y": "inf"}, "0"),
    ("x/y", {"x": "-inf", "y": "2"}, "-inf"),
    ("x/y", {"x": "nan", "y": "2"}, "nan"),
    ("x/y", {"x": "inf", "y": "inf"}, "nan"),
    ("1e67108864/0.5", {}, "inf"),
    ("-1e67108864/0.5", {}, "-inf"),
    ("1e67108863/0.1", {}, "1e+67108864"),
    ("1e-67108863/10", {}, "1e-67108864"),
    ("1e-67108864/2", {}, "0"),
    ("1/1e67108864", {}, "1e-67108864"),
])
@pytest.mark.parametrize("precision", [16, 8192])
def test_special_quotients_and_the_exponent_bounds(text, values, expected, precision):
    assert Ostrel(text, precision).get(values, 0) == expected


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("text, variable, values, expected", [
    ("x/y", "y", {"x": "0.9", "y": "0.3"}, "-10"),
    ("x/y", "x", {"x": "0.9", "y": "0.5"}, "2"),
    ("log(x)", "x", {"x": "0.8"}, "1.25"),
    ("atan(x)", "x", {"x": "0.5"}, "0.8"),
    ("sqrt(x)", "x", {"x": "0.0625"}, "2"),
    ("asin(x)", "x", {"x": "0.6"}, "1.25"),
    ("acos(x)", "x", {"x": "-0.6"}, "-1.25"),
    ("x^-2", "x", {"x": "0.5"}, "-16"),
    ("x^y", "x", {"x": "0.2", "y": "-1"}, "-25"),
])
def test_derivative_reciprocals_are_exact(text, variable, values, expected, precision):
    assert Ostrel(text, precision).get_derivative(variable, values, 0) == expected


@pytest.mark.parametrize("precision", [16, 64, 8192])
def test_derivative_quotient_is_the_nearest_on_the_grid(precision):
    # d(x/y)/dx = 1/y, one correctly rounded division.
    derivative = Ostrel("x/y", precision).get_derivative("x", {"x": "2", "y": "0.7"}, 0)
    assert every_digit(derivative) == nearest_on_grid(Fraction(10, 7), precision)


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("text, expected", [
    ("2^-10", "0.0009765625"), ("0.5^-3", "8"), ("0.2^-2", "25"), ("(-0.5)^-3", "-8"),
    ("1.1^10", "2.5937424601"), ("(-1.2)^5", "-2.48832"), ("0.04^-1", "25"),
    ("2^100", "1267650600228229401496703205376"), ("0.1^-3", "1000"), ("(-2)^-3", "-0.125"),
    ("sqrt(0.09)", "0.3"), ("sqrt(1.44)", "1.2"), ("sqrt(1e-30)", "1e-15"),
    ("0.04^-0.5", "5"), ("1.44^1.5", "1.728"), ("0.0625^-1.5", "64"),
])
def test_integer_powers_and_square_roots_of_exact_decimals(text, expected, precision):
    assert Ostrel(text, precision).get({}, 0) == expected


@pytest.mark.parametrize("precision", [16, 64, 8192])
def test_negative_powers_are_the_nearest_reciprocal(precision):
    # 0.3^2 = 0.09 is exact, so 0.3^-2 is 100/9 rounded once.
    assert every_digit(Ostrel("0.3^-2", precision).get({}, 0)) == nearest_on_grid(Fraction(100, 9), precision)


@pytest.mark.parametrize("precision, root_digits", [(64, 30), (1024, 500), (8192, 4000)])
def test_square_roots_of_long_exact_squares(precision, root_digits):
    rng = random.Random(root_digits)
    root = rng.randint(10 ** (root_digits - 1), 10 ** root_digits)
    for scale in (0, -2 * root_digits):
        square = "%de%d" % (root * root, scale)
        expected = Fraction(root) * Fraction(10) ** (scale // 2)
        assert every_digit(Ostrel("sqrt(x)", precision).get({"x": square}, 0)) == expected


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("text, values", [
    ("x/y", {"x": "1", "y": "0"}), ("x/y", {"x": "nan", "y": "-0"}), ("x/y", {"x": "0", "y": "0"}),
    ("x/(y-y)", {"x": "1", "y": "0.3"}), ("1/(1e-67108864/2)", {}),
])
def test_division_by_zero_is_refused(text, values, precision):
    with pytest.raises(ValueError, match="^Division by zero during the '/' operation$"):
        Ostrel(text, precision).get(values)
