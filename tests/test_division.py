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


def short_divisor(rng, used):
    """The digits of a random integer of `used` limbs in use."""
    return str(rng.randint(1, 9)) + "".join(rng.choice("0123456789") for _ in range(8 * used - 2)) + \
        rng.choice("123456789")


def quotient_cases(rng, precision):
    """Pairs of value texts with a divisor of 1 to 9 limbs in use: random dividends; odd
    dividends a few digits short of the grid beside divisors 2^a 10^b, whose quotients then
    come out halfway on the grid now and then; and dividends whose quotients are 10^k and
    the one just below, for every residue of k modulo 8."""
    for used in range(1, min(9, limbs(precision)) + 1):
        for _ in range(3):
            yield (rng.choice("-+") + full_operand(rng, precision, rng.randint(1, 8)) + "e%d" % (8 * rng.randint(-3, 3)),
                   rng.choice("-+") + short_divisor(rng, used) + "e%d" % (8 * rng.randint(-5, 5)))
    for y in ("1.6", "-12.8", "3.2768", "0.00000032"):
        for lead in (1, 4, 8):
            for spare in range(1, 13):  # digits left free: y's factors 2 lengthen the quotient
                yield full_operand(rng, precision, lead)[:-spare - 1] + rng.choice("13579"), y
    for k in range(-8, 9):
        y = short_divisor(rng, rng.randint(1, min(8, limbs(precision) - 1)))
        # x = y 10^k and the number just below it on x's grid, which is not a power of ten
        order = len(y) - 1 + k
        step = 8 * (order // 8) - 8 * (limbs(precision) - 1)
        yield y + "e%d" % k, y
        yield "%de%d" % (int(y) * 10 ** (k - step) - 1, step), y


def is_tie(value, precision):
    """Whether `value` lies halfway between two neighbours on the grid."""
    nudge = Fraction(1, 10 ** (8 * limbs(precision) + 20))
    return nearest_on_grid(value * (1 - nudge), precision) != nearest_on_grid(value * (1 + nudge), precision)


@pytest.mark.parametrize("precision", [16, 24, 32, 48, 64, 96, 256, 1024, 8192])
def test_quotients_by_short_divisors_are_the_nearest_on_the_grid(precision):
    rng = random.Random(1000 + precision)
    o = Ostrel("x/y", precision)
    ties = 0
    for x, y in quotient_cases(rng, precision):
        values = {"x": x, "y": y}
        read_x = every_digit(Ostrel("x", precision).get(values, 0))
        read_y = every_digit(Ostrel("y", precision).get(values, 0))
        assert (read_x, read_y) == (Fraction(x), Fraction(y)), "operands read exactly"
        exact = read_x / read_y
        ties += is_tie(exact, precision)
        assert every_digit(o.get(values, 0)) == nearest_on_grid(exact, precision), (x, y)
    assert ties > 0


# Quotients near the ends of the range: x = m 10^e divided by y lies on the grid of
# m 10^(e - 8 s) / y scaled by 10^(8 s), which Fraction handles without 67 million digits.
@pytest.mark.parametrize("precision", [16, 1024])
@pytest.mark.parametrize("mantissa, exponent, y, scale", [
    ("9.99", 67108863, "3", 8388607), ("-1", 67108864, "1.00000001", 8388608),
    ("3", -67108863, "-7", -8388608), ("1.5", -67108840, "12345678901234567", -8388605),
])
def test_quotients_by_short_divisors_at_the_ends_of_the_range(mantissa, exponent, y, scale, precision):
    result = Ostrel("x/y", precision).get({"x": "%se%d" % (mantissa, exponent), "y": y}, 0)
    digits, result_exponent = result.split("e")
    scaled = Fraction(mantissa) * Fraction(10) ** (exponent - 8 * scale) / Fraction(y)
    assert Fraction(digits) * Fraction(10) ** (int(result_exponent) - 8 * scale) == nearest_on_grid(scaled, precision)


@pytest.mark.parametrize("precision", [16, 1024])
@pytest.mark.parametrize("text, expected", [
    ("1e67108864/0.99999999", "inf"), ("-1e67108864/0.5", "-inf"), ("1e-67108864/3", "0"),
    ("-1e-67108864/1.00000001", "0"),
])
def test_quotients_by_short_divisors_beyond_the_range(text, expected, precision):
    assert Ostrel(text, precision).get({}, 0) == expected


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
