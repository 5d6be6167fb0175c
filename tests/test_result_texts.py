"""Real result texts, digit for digit, against the library's format worked out from the value.

Every value is on the held grid, so that the text of `x` is the text of the
value itself; library_text.py writes it as the number library's str() and the
guide's rules for counts do. The table crosses every precision with counts
from none to the maximum and every flag that changes a text.
"""

import random

import pytest

from library_text import LIMB, MAX_DIGITS, result_text
from ostrel import FmtFlags, Ostrel

PRECISIONS = [16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 2048, 3072, 4096,
              6144, 8192]

FLAG_SETS = {
    "default": 0,
    "fixed": FmtFlags.fixed,
    "scientific": FmtFlags.scientific,
    "floatfield": FmtFlags.floatfield,
    "showpos": FmtFlags.showpos,
    "showpoint": FmtFlags.showpoint,
    "fixed|showpoint": FmtFlags.fixed | FmtFlags.showpoint,
    "scientific|showpoint": FmtFlags.scientific | FmtFlags.showpoint,
    "showpos|showpoint": FmtFlags.showpos | FmtFlags.showpoint,
    "scientific|showpos|uppercase": FmtFlags.scientific | FmtFlags.showpos | FmtFlags.uppercase,
    "floatfield|showpoint|showpos": FmtFlags.floatfield | FmtFlags.showpoint | FmtFlags.showpos,
}

BOUND = 67108863  # the largest order of a finite number's first digit that stays clear of infinity


def held_digits(precision, order):
    """How many digits a number whose first digit has this order holds."""
    return order % LIMB + 1 + LIMB * (precision // LIMB + 2)


def full_width(rng, precision, order, negative=False):
    """A value with every held digit in use, its last digit not zero."""
    count = held_digits(precision, order)
    digits = [str(rng.randint(1, 9))] + [str(rng.randint(0, 9)) for _ in range(count - 2)]
    return "%s%s.%s%de%d" % ("-" if negative else "", digits[0], "".join(digits[1:]),
                             rng.randint(1, 9), order)


def nines(precision, order):
    """The largest held value below 10^(order + 1): it rounds up at every cut."""
    return "9." + "9" * (held_digits(precision, order) - 1) + "e%d" % order


def values(precision):
    rng = random.Random(precision)
    table = ["0", "-0", "1", "-1", "2", "0.5", "-0.25", "7", "123", "0.001", "1e-5", "5", "15",
             "0.125", "-2.5", "99999999", "100000000", "12345678.87654321", "3e20", "-7e-30",
             "inf", "-inf", "nan",
             # the range's ends and tiny values
             "1e%d" % BOUND, nines(precision, BOUND), "-1e-%d" % BOUND, "4.5e-%d" % BOUND,
             "1e-100", "-3.5e-5000"]
    table += [full_width(rng, precision, order, negative=order % 3 == 0)
              for order in (0, 7, 8, -1, -8, -9, 100, -100, precision, BOUND, -BOUND)]
    # 10^k and the held value just below it, for every k modulo 8
    for k in list(range(-17, 18)) + [precision + r for r in range(8)]:
        table += ["1e%d" % k, nines(precision, k - 1)]
    return table


def counts(precision):
    held = precision + 17
    return sorted({0, 1, 2, 5, 8, 9, 16, 17, precision - 1, precision, precision + 1, held - 1,
                   held, held + 1, held + 7, held + 8, 3 * precision, MAX_DIGITS, MAX_DIGITS + 1,
                   -1, -2, -3, -9, -(2 ** 40) - 5, -(2 ** 63)})


def needless(value, digits, flags):
    """Cases that cost seconds and show nothing new.

    Fixed texts of far orders are millions of digits long or refused alike; a
    negative count in scientific notation or with showpoint writes a zero with
    as many digits as a tiny value's order, tens of millions at the range's end.
    """
    if flags & FmtFlags.fixed:
        return digits >= MAX_DIGITS and "e" in value
    return digits < 0 and "e-%d" % (BOUND // 10) in value


def ostrel_text(tree, value, digits, flags):
    try:
        return tree.get({"x": value}, digits, flags)
    except ValueError:
        return "ValueError"


@pytest.mark.parametrize("flags", FLAG_SETS.values(), ids=FLAG_SETS.keys())
@pytest.mark.parametrize("precision", PRECISIONS)
def test_result_texts_follow_the_library_format(precision, flags):
    tree = Ostrel("x", precision)
    for value in values(precision):
        for digits in counts(precision):
            if needless(value, digits, flags):
                continue
            expected = result_text(value, precision, digits, flags)
            assert ostrel_text(tree, value, digits, flags) == expected, (value, digits)


@pytest.mark.parametrize("precision", [16, 24, 256, 8192])
def test_negative_fixed_counts_round_left_of_the_point(precision):
    tree = Ostrel("x", precision)
    rng = random.Random(5)
    table = ["123456.5", "5", "15", "25", "-35", "0.5", "949.99", "950", "-1050", "99999999.5",
             "1e%d" % (precision // 2), full_width(rng, precision, 20),
             full_width(rng, precision, 9, negative=True), nines(precision, 12)]
    for value in table:
        for digits in range(-24, 0):
            for flags in (FmtFlags.fixed, FmtFlags.fixed | FmtFlags.showpoint | FmtFlags.showpos):
                expected = result_text(value, precision, digits, flags)
                assert ostrel_text(tree, value, digits, flags) == expected, (value, digits)
