"""Inputs rounded onto the grid of held digits: value texts, literals,
mp_real_24's texts and floats with more digits than a real number holds are
rounded to nearest, ties to even, and beyond the range after that rounding.

The oracle is Python's decimal, exact on every text, and the grid worked out
from the number's layout: limbs of eight digits aligned to multiples of 8 in
the decimal exponent, the leading limb the one that holds the first digit,
and ceil(P/8) + 3 limbs at P digits (at 16: five limbs, so a number with one
digit before the point holds 1 + 4 * 8 = 33 digits).
"""

import decimal
import random
from decimal import Decimal

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

from ostrel import Ostrel, mp_real_24

BOUND = 67108864  # the largest finite real is 10^BOUND, the smallest positive one 10^-BOUND
PRECISIONS = [16, 24, 64, 384, 1024]

EXACT = decimal.Context(prec=100000, Emax=decimal.MAX_EMAX, Emin=decimal.MIN_EMIN,
                        rounding=decimal.ROUND_HALF_EVEN)


def limbs(precision):
    return -(-precision // 8) + 3


def held_digits(precision, order):
    """Digits that a number whose first digit stands at 10^order holds."""
    return order - 8 * (order // 8) + 1 + 8 * (limbs(precision) - 1)


def nearest_held(value, precision):
    """The Decimal `value` rounded onto the grid, or an infinity or zero beyond the range."""
    if value == 0:
        return Decimal(0)
    order = value.adjusted()  # the exponent of the first digit, from the digits themselves
    last = 8 * (order // 8) - 8 * (limbs(precision) - 1)
    rounded = value.quantize(Decimal(1).scaleb(last, EXACT), context=EXACT)
    if rounded.copy_abs() > Decimal(1).scaleb(BOUND, EXACT):
        return Decimal("-Infinity" if rounded < 0 else "Infinity")
    if rounded.copy_abs() < Decimal(1).scaleb(-BOUND, EXACT):
        return Decimal(0)
    return rounded


def read_as_value(text, precision):
    return Decimal(Ostrel("x", precision).get({"x": text}))


def read_as_literal(text, precision):
    return Decimal(Ostrel(text, precision).get())


@pytest.mark.parametrize("text, precision, expected", [
    ("1.2345678901234567890123456789012351", 16, "1.23456789012345678901234567890124"),
    ("1.2345678901234567890123456789012349", 16, "1.23456789012345678901234567890123"),
    ("1." + "9" * 93, 16, "2"),
    ("1." + "0" * 31 + "15", 16, "1." + "0" * 31 + "2"),  # a tie, up to the even digit
    ("1." + "0" * 31 + "25", 16, "1." + "0" * 31 + "2"),  # a tie, down to the even digit
    ("1." + "0" * 31 + "250001", 16, "1." + "0" * 31 + "3"),
    ("12345678" + "1" * 32 + ".5", 16, "12345678" + "1" * 31 + "2"),  # 8 digits in the leading limb
    ("0.12345678" + "1" * 32 + "5", 16, "0.12345678" + "1" * 31 + "2"),
    ("1." + "2" * 40 + "5", 24, "1." + "2" * 40),
    ("9" * 40 + ".5", 16, "1e40"),  # a carry into a new leading limb
])
def test_oracle_on_cases_counted_by_hand(text, precision, expected):
    assert nearest_held(Decimal(text), precision) == Decimal(expected)


def integer_cut(precision, last, dropped, fraction):
    """An integer text of 8 * limbs + 12 digits, its last held one `last`,
    `dropped` after it (zeros filling up to the point) and `fraction` beyond."""
    order = 8 * limbs(precision) + 11
    held = held_digits(precision, order)
    integer = "7" * (held - 1) + last + dropped.rstrip(".")
    return integer + "0" * (order + 1 - len(integer)) + "." + fraction


def texts_at(precision):
    """Texts with more digits than the grid holds, in every shape that a cut could meet."""
    n = held_digits(precision, 0)
    tail = "0" * 30
    texts = [
        "1." + "9" * (n + 60),
        "-1." + "9" * (n + 60),
        "1." + "0" * (n - 2) + "1" + "5",            # ties to even, up
        "1." + "0" * (n - 2) + "2" + "5" + tail,     # ties to even, down
        "1." + "0" * (n - 2) + "2" + "5" + tail + "1",  # a non-zero digit far beyond: above
        "1." + "0" * (n - 2) + "2" + "4" + "9" * 50,
        "1." + "0" * (n - 2) + "2" + "6",
        # the cut in the integer digits, the rest beyond the point
        integer_cut(precision, "3", "5.", tail),
        integer_cut(precision, "3", "5.", tail + "7"),
        integer_cut(precision, "4", "5" + "0" * 9 + ".", tail),
        integer_cut(precision, "4", "49.", "9" * 40),
        "0.000" + "123456789" * (n // 9 + 3),
        "00012." + "3" * (2 * n) + "6e+0077",
        "9" * (n + 1) + "e-" + str(n + 17),
    ]
    # every residue of the exponent modulo 8, on either side of zero
    for lead in list(range(-9, 9)) + [8 * 1000 + 3, -8 * 1000 - 5]:
        texts.append("3." + "1415926535" * (n // 10 + 2) + "e" + str(lead))
        texts.append("9." + "9" * (held_digits(precision, lead) + 3) + "e" + str(lead))
    return texts


RANGE_ENDS = [
    "9." + "9" * 1100 + "e67108863",                   # rounds up to 10^BOUND, still finite
    "1." + "0" * 1100 + "4e67108864",                  # rounds down to 10^BOUND
    "1." + "0" * 1100 + "5e67108864",                  # a tie up from 10^BOUND: above the range
    "-1." + "0" * 1100 + "6e67108864",
    "9.99e67108863",
    "1e67108864",
    "1.000000000000000000000000000000000000001e67108864",
    "9." + "9" * 1100 + "e-67108865",                  # rounds up to 10^-BOUND
    "9." + "9" * 30 + "e-67108865",                    # stays below it at most precisions
    "1e-67108864",
    "1." + "0" * 1100 + "1e-67108864",
    "5." + "0" * 1100 + "1e-67108864",
    "-9.99e-67108865",
]


@pytest.mark.parametrize("precision", PRECISIONS)
def test_long_texts_round_onto_the_grid(precision):
    for text in texts_at(precision) + RANGE_ENDS:
        expected = nearest_held(Decimal(text), precision)
        assert read_as_value(text, precision) == expected, (text[:50], precision)
        literal = text.lstrip("-")  # a literal's leading "-" is a sign of its own
        assert read_as_literal(literal, precision) == expected.copy_abs(), (literal[:50], precision)


@pytest.mark.parametrize("precision", [16, 1024])
def test_a_million_digits_round_like_a_few(precision):
    n = held_digits(precision, 0)
    for text in ("2." + "0" * (n - 2) + "1" + "5" + "0" * 1000000,
                 "2." + "0" * (n - 2) + "2" + "5" + "0" * 1000000,
                 "2." + "0" * (n - 2) + "2" + "5" + "0" * 1000000 + "3",
                 "6" * 1000000):
        assert read_as_value(text, precision) == nearest_held(Decimal(text), precision)


def test_mp_real_24_reads_as_values_do():
    for text in texts_at(24) + RANGE_ENDS:
        assert Decimal(mp_real_24(text).str()) == nearest_held(Decimal(text), 24), text[:50]


def test_exact_texts_read_as_written():
    for precision in PRECISIONS:
        n = held_digits(precision, 0)
        for text in ("1." + "0" * (n - 3) + "15", "1." + "7" * (n - 1), "0.1", "-2.5e-3", "1e8"):
            expected = Decimal(text)
            assert read_as_value(text, precision) == expected == nearest_held(expected, precision)


@st.composite
def long_texts(draw):
    """A text with its first digit at 10^order, and digits up to the grid and beyond
    it, often a 5 and zeros (a tie) or a 5, zeros and a last digit."""
    precision = draw(st.sampled_from(PRECISIONS))
    order = draw(st.integers(-40, 40) | st.sampled_from([BOUND - 1, BOUND, -BOUND - 1, -BOUND]))
    n = held_digits(precision, order)
    digits = draw(st.text("0123456789", min_size=n - 1, max_size=n - 1))
    zeros = "0" * draw(st.integers(0, 40))
    tail = draw(st.sampled_from(["", "5", "5" + zeros, "5" + zeros + "1", "4" + "9" * 20])
                | st.text("0123456789", max_size=30))
    first = draw(st.sampled_from("123456789"))
    return "{}.{}{}e{}".format(first, digits, tail, order), precision


@settings(max_examples=200, deadline=None)
@given(case=long_texts())
def test_random_long_texts(case):
    text, precision = case
    assert read_as_value(text, precision) == nearest_held(Decimal(text), precision)


def tie_floats(precision):
    """1 + j 2^-n: its exact decimal ends in a 5 one digit beyond the grid."""
    n = held_digits(precision, 0)
    return [1 + j * 2.0 ** -n for j in (1, 3, 5, 7)] if n <= 52 else []


FLOATS = [0.1, -0.1, 1 / 3, 2 / 3, 5e-324, 2.0 ** -1074 * 3, 2.0 ** -1074 * 12345,
          2.0 ** -1074 * (2 ** 52 - 1), 2.2250738585072014e-308, 1.7976931348623157e308,
          -1.7976931348623157e308, 2.0 ** 1023, 2.0 ** 53 + 2, 1e22, 1e23, 0.5, 1.0, 123456789.125,
          1 + 2.0 ** -52, 0.7, 3.141592653589793, 1e-300, 9.999999999999999e-9,
          # short and long exact values on either side, just above powers of ten
          3 * 2.0 ** -150, 3 * 2.0 ** -151, 3 * 2.0 ** 300, 3 * 2.0 ** 301,
          (2 ** 53 - 1) * 2.0 ** -203, 1.05e-40, 1.05e-48, 9.99e-41, 1.05e304, 1.05e8, 1.05e-8]


@pytest.mark.parametrize("precision", PRECISIONS)
def test_floats_round_their_exact_value_once(precision):
    o = Ostrel("x", precision)
    for value in FLOATS + tie_floats(precision):
        exact = Decimal(value)
        from_float = o.get_from_float({"x": value})
        assert Decimal(from_float) == nearest_held(exact, precision), (value, precision)
        assert from_float == o.get({"x": str(exact)}), (value, precision)


def test_the_float_rows_of_the_table():
    # 0.1, the smallest subnormal and the largest double at 16 digits.
    o = Ostrel("x", 16)
    assert o.get_from_float({"x": 0.1}) == "0.1000000000000000055511151231257827021182"
    assert o.get_from_float({"x": 5e-324}).endswith("2213724e-324")
    assert o.get_from_float({"x": 1.7976931348623157e308}).endswith("7043568e+308")


@settings(max_examples=200, deadline=None)
@given(value=st.floats(allow_nan=False, allow_infinity=False).filter(lambda v: v != 0),
       precision=st.sampled_from(PRECISIONS))
def test_random_floats(value, precision):
    o = Ostrel("x", precision)
    assert Decimal(o.get_from_float({"x": value})) == nearest_held(Decimal(value), precision)


def test_sums_of_floats_see_their_exact_values():
    # x - y of two floats whose exact difference the grid holds.
    rng = random.Random(5)
    o = Ostrel("x-y", 64)
    for _ in range(50):
        x, y = rng.uniform(1, 2), rng.uniform(1, 2)
        expected = nearest_held(EXACT.subtract(Decimal(x), Decimal(y)), 64)
        assert Decimal(o.get_from_float({"x": x, "y": y})) == expected
