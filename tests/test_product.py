"""Real products are the exact product's leading limbs, cut (not rounded) after the last limb
that the number holds, the leading limb (the digits of the decimal order modulo eight) not zero;
beyond the exponent range they are an infinity of their sign or zero. The oracle is exact integer
arithmetic on (mantissa, exponent) pairs."""

import random
from decimal import Decimal

import pytest

from conftest import PRECISIONS, limbs
from ostrel import Ostrel

EXPONENT_BOUND = 2 ** 26  # the finite numbers lie between 10^-bound and 10^bound


def exact(text):
    """A decimal text as (integer mantissa without trailing zeros, exponent), or the text itself
    for an infinity."""
    value = Decimal(text)
    if value.is_infinite():
        return "-inf" if value < 0 else "inf"
    sign, digits, exponent = value.as_tuple()
    mantissa = int("".join(map(str, digits)))
    if mantissa == 0:
        return 0, 0
    while mantissa % 10 == 0:
        mantissa //= 10
        exponent += 1
    return (-mantissa if sign else mantissa), exponent


def cut_product(x, y, precision):
    """x * y for two texts: its leading limbs on the number's grid, cut toward zero."""
    (mx, ex), (my, ey) = exact(x), exact(y)
    mantissa, exponent = mx * my, ex + ey
    if mantissa == 0:
        return 0, 0
    negative, magnitude = mantissa < 0, abs(mantissa)
    order = len(str(magnitude)) - 1 + exponent
    # Beyond 10^bound an infinity, below 10^-bound zero.
    if order > EXPONENT_BOUND or (order == EXPONENT_BOUND and str(magnitude).rstrip("0") != "1"):
        return "-inf" if negative else "inf"
    if order < -EXPONENT_BOUND:
        return 0, 0
    lowest = 8 * (order // 8) - 8 * (limbs(precision) - 1)
    if exponent < lowest:
        magnitude //= 10 ** (lowest - exponent)
        exponent = lowest
    return exact("%s%de%d" % ("-" if negative else "", magnitude, exponent))


def product_text(x, y, precision):
    return Ostrel("x*y", precision).get({"x": x, "y": y}, 0)


def exact_held(text, precision):
    """The number that a text is read as, as a text: cut to the digits the number holds."""
    return Ostrel("x", precision).get({"x": text}, 0)


def full_operand(rng, precision, lead=8):
    """Random digits that fill every limb: `lead` digits before the point (the leading limb)."""
    count = lead + 8 * (limbs(precision) - 1)
    digits = [rng.choice("123456789")] + [rng.choice("0123456789") for _ in range(count - 1)]
    return "".join(digits[:lead]) + "." + "".join(digits[lead:])


def nines(precision, lead=8):
    """Every held digit a nine: the largest coefficients and the longest carries."""
    return "9" * lead + "." + "9" * (8 * (limbs(precision) - 1))


pytestmark = pytest.mark.usefixtures("long_integer_texts")


@pytest.mark.parametrize("precision", PRECISIONS)
def test_random_full_operands(precision):
    rng = random.Random(precision)
    for _ in range(6):
        x = rng.choice(["", "-"]) + full_operand(rng, precision, lead=rng.randint(1, 8))
        y = rng.choice(["", "-"]) + full_operand(rng, precision, lead=rng.randint(1, 8))
        assert exact(product_text(x, y, precision)) == cut_product(x, y, precision), (x, y)


@pytest.mark.parametrize("precision", PRECISIONS)
def test_short_and_mixed_operands(precision):
    """Factors with trailing zero limbs, a few digits long, and powers of 10^8."""
    rng = random.Random(precision + 1)
    full = full_operand(rng, precision)
    for y in ["1.5", "-3", "7e-20", "100000000", "1e-8", "12345678.9", full[: len(full) // 2]]:
        assert exact(product_text(full, y, precision)) == cut_product(full, y, precision), y
        assert exact(product_text(y, y, precision)) == cut_product(y, y, precision), y


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("lead", [1, 8])
def test_all_nines_carry_through_every_limb(precision, lead):
    x = nines(precision, lead)
    for y in [x, "-" + x, "1.00000001", "9.9999999", "0.99999999"]:
        assert exact(product_text(x, y, precision)) == cut_product(x, y, precision), y


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("residue", range(8))
def test_at_and_just_below_powers_of_ten(precision, residue):
    """10^k and the held numbers just below it, for k of every residue mod 8: the product's
    leading limb carries or not, its digit count changes."""
    held = 8 * limbs(precision)
    for k in (residue - 16, residue, residue + 8):
        power = "1e%d" % k
        below = "0." + "9" * held + "e%d" % k  # cut to the held digits when read
        below_short = "0." + "9" * (residue + 3) + "e%d" % k
        for x, y in [(power, power), (power, below), (below, below), (below_short, below),
                     (below, "1.0000001"), (below_short, below_short)]:
            assert exact(product_text(x, y, precision)) == cut_product(
                exact_held(x, precision), exact_held(y, precision), precision), (x, y)


@pytest.mark.parametrize("precision", [16, 64, 1024, 8192])
@pytest.mark.parametrize("x, y, expected", [
    ("1e33554432", "1e33554432", "1e67108864"),
    ("1e33554432", "-1e33554432", "-1e67108864"),
    ("1e33554432", "1e33554433", "inf"),
    ("-1e33554432", "1e33554433", "-inf"),
    ("1e-33554432", "1e-33554432", "1e-67108864"),
    ("1e-33554432", "-1e-33554433", "0"),
    ("2e33554428", "3e33554420", "6e67108848"),
    # The leading limbs' product carries into the largest exponent, past 10^bound.
    ("9.9999999e67108855", "1.1e8", "inf"),
    ("9.9999999e67108855", "-1.1e8", "-inf"),
    ("1e67108856", "1e8", "1e67108864"),
    ("2e-33554428", "3e-33554420", "6e-67108848"),
])
def test_exponent_range_ends(precision, x, y, expected):
    assert exact(product_text(x, y, precision)) == exact(expected)


@pytest.mark.parametrize("precision", [16, 256, 8192])
@pytest.mark.parametrize("x, y, expected", [
    ("0", "5", "0"), ("-0", "5", "0"), ("5", "-0", "0"), ("inf", "2", "inf"), ("-inf", "2", "-inf"),
    ("inf", "-2", "-inf"), ("inf", "0", "nan"), ("nan", "3", "nan"),
])
def test_special_values(precision, x, y, expected):
    text = product_text(x, y, precision)
    assert (text.lstrip("-") if expected == "nan" else text) == expected


@pytest.mark.parametrize("precision", [16, 128, 1024, 8192])
def test_long_product_and_squares(precision):
    """A chain of factors equals the chain of cut products; a factor times itself too."""
    rng = random.Random(precision + 2)
    factors = [full_operand(rng, precision, lead=rng.randint(1, 8)) for _ in range(12)]
    names = ["x%d" % k for k in range(len(factors))]
    text = Ostrel("*".join(names), precision).get(dict(zip(names, factors)), 0)
    expected = factors[0]
    for factor in factors[1:]:
        mantissa, exponent = cut_product(expected, factor, precision)
        expected = "%de%d" % (mantissa, exponent)
    assert exact(text) == exact(expected)
    square = Ostrel("x*x", precision).get({"x": factors[0]}, 0)
    assert exact(square) == cut_product(factors[0], factors[0], precision)
