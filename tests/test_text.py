"""Result texts of real values: digits and format flags, compared with printf formatting."""

import itertools
import re
from fractions import Fraction

import mpmath
import pytest

from conftest import assert_close, oracle
from ostrel import FmtFlags, Ostrel, mp_real_24

# Values far from rounding ties, so printf on the double rounds them alike.
VALUES = ["1234.5678", "-0.000123456789", "1180591620717411303424", "1.5", "100", "0.5", "-7",
          "3.2591e-7", "9.5367431640625e-07", "0"]

FLAG_SETS = [
    (), ("scientific",), ("fixed",), ("showpos",), ("showpoint",),
    ("scientific", "showpos"), ("scientific", "showpoint"), ("fixed", "showpos"),
    ("fixed", "showpoint"), ("showpos", "showpoint"), ("scientific", "showpos", "showpoint"),
    ("fixed", "showpos", "showpoint"),
]


def printf(value, digits, flags):
    """What C's printf makes of the value under the stream flags."""
    conversion = "e" if "scientific" in flags else "f" if "fixed" in flags else "g"
    spec = "%" + ("+" if "showpos" in flags else "") + ("#" if "showpoint" in flags else "")
    return (spec + ".{}".format(digits) + conversion) % float(value)


def format_number(flags):
    number = 0
    for name in flags:
        number |= getattr(FmtFlags, name)
    return number


@pytest.mark.parametrize("flags", FLAG_SETS, ids="|".join)
@pytest.mark.parametrize("digits", [1, 3, 7, 12])
@pytest.mark.parametrize("precision", [24, 8192])
def test_digits_and_flags_read_like_printf(flags, digits, precision):
    o = Ostrel("x", precision)
    for value in VALUES:
        expected = printf(value, digits, flags)
        assert o.get({"x": value}, digits, format_number(flags)) == expected, value
        assert o.get_from_float({"x": float(value)}, digits, format_number(flags)) == expected


@pytest.mark.parametrize("flags", FLAG_SETS[:6], ids="|".join)
def test_mp_real_24_reads_like_printf(flags):
    for value in VALUES:
        assert mp_real_24(value).str(6, format_number(flags)) == printf(value, 6, flags)


# Flags that do not touch the text of a number: adding them changes nothing.
# The library writes its exponent with a lower-case e whatever uppercase says.
NEUTRAL = ["skipws", "unitbuf", "left", "right", "internal", "adjustfield", "uppercase",
           "default"]


@pytest.mark.parametrize("neutral", NEUTRAL)
@pytest.mark.parametrize("flags", [(), ("scientific",), ("fixed",), ("showpos", "showpoint")],
                         ids="|".join)
def test_flags_without_effect(neutral, flags):
    o = Ostrel("x/7")
    for value, digits in itertools.product(["1", "-3e5", "2e-9"], [0, 4, 20]):
        plain = o.get({"x": value}, digits, format_number(flags))
        assert o.get({"x": value}, digits, format_number(flags) | getattr(FmtFlags, neutral)) \
            == plain


@pytest.mark.parametrize("value, flags, expected", [
    ("inf", (), "inf"), ("-inf", (), "-inf"), ("inf", ("showpos",), "+inf"),
    ("inf", ("scientific",), "inf"), ("-inf", ("fixed", "showpos"), "-inf"),
])
def test_infinities(value, flags, expected):
    assert expected == printf(value, 5, flags)
    assert Ostrel("x").get({"x": value}, 5, format_number(flags)) == expected


def test_nan_text():
    assert Ostrel("x").get({"x": "nan"}, 5) == "nan"
    assert Ostrel("x-x").get_from_float({"x": float("inf")}) in ("nan", "-nan")


@pytest.mark.parametrize("precision", [16, 24, 256, 8192])
def test_default_digits_give_the_full_precision(precision):
    text = Ostrel("1/3", precision).get()
    mantissa = text.lstrip("0.").rstrip("0123456789")
    assert mantissa == "" and text.startswith("0.3")
    assert text.count("3") >= precision
    with oracle(precision):
        assert_close(text, mpmath.mpf(1) / 3, precision)


@pytest.mark.parametrize("digits", [1, 5, 16, 30])
def test_digit_count_rounds_the_value(digits):
    # 2/3 rounds up in its last written digit whatever the count.
    assert Ostrel("2/3", 32).get({}, digits) == "0." + "6" * (digits - 1) + "7"
    assert Ostrel("2/3", 32).get({}, digits, FmtFlags.fixed) == "0." + "6" * (digits - 1) + "7"
    assert Ostrel("2/3", 32).get({}, digits, FmtFlags.scientific) == \
        "6." + "6" * (digits - 1) + "7e-01"


def test_both_float_fields_still_write_the_value():
    for value in ["1234.5678", "-2.5e-5"]:
        text = Ostrel("x").get({"x": value}, 6, FmtFlags.floatfield)
        with oracle(6):
            assert_close(text, mpmath.mpf(value), 6, lost_digits=1, abs_tol=1e-6)


@pytest.mark.parametrize("value, digits, flags, expected", [
    # every negative count means no digit, in scientific notation too
    ("2.5", -1, FmtFlags.scientific, "0e+00"),
    ("2.5", -2, FmtFlags.scientific, "0e+00"),
    ("2.5", -2 ** 63, 0, "0"),
    ("2.5", -2 ** 63, FmtFlags.scientific, "0e+00"),
    # fixed notation rounds to the left of the point
    ("123456.5", -3, FmtFlags.fixed, "123000"),
    ("2.5", -1, FmtFlags.fixed, "0"),
    ("7.5", -1, FmtFlags.fixed, "10"),
    ("-7.5", -1, FmtFlags.fixed, "-10"),
    ("654.3", -3, FmtFlags.fixed, "1000"),
    ("2.5", -2 ** 63, FmtFlags.fixed, "0"),
    ("0", -1, FmtFlags.fixed, "0"),
    ("-2.5", -1, FmtFlags.fixed, "-0"),
    ("0", -1, FmtFlags.fixed | FmtFlags.showpos, "+0"),
])
def test_negative_digit_counts(value, digits, flags, expected):
    assert Ostrel("x", 24).get({"x": value}, digits, flags) == expected
    assert mp_real_24(value).str(digits, flags) == expected


DIGITS_BOUND = r"^The number of digits \d+ exceeds the allowed maximum 100000$"
DIGIT_COUNTS = [-2 ** 63, -2 ** 40 - 1, -2 ** 32 - 1, -7, -3, -2, -1, 0, 5]


@pytest.mark.parametrize("flags", [FmtFlags.fixed, FmtFlags.floatfield,
                                   FmtFlags.fixed | FmtFlags.showpoint], ids=str)
@pytest.mark.parametrize("digits", DIGIT_COUNTS)
@pytest.mark.parametrize("value", ["1e10000000", "-3e60000000", "3e100005"])
def test_fixed_notation_keeps_the_digit_bound(value, digits, flags):
    # Fixed notation writes every digit before the point: a text beyond the
    # bound is refused at every digit count, negative ones included.
    calls = [
        lambda: Ostrel("x").get({"x": value}, digits, flags),
        lambda: Ostrel("x+0*i").get({"x": value}, digits, flags),
        lambda: Ostrel("x*y").get_derivative("x", {"x": "1", "y": value}, digits, flags),
        lambda: Ostrel("x*y+0*i").get_derivative("x", {"x": "1", "y": value}, digits, flags),
        lambda: mp_real_24(value).str(digits, flags),
    ]
    for call in calls:
        try:
            text = call()
        except ValueError as failure:
            assert re.match(DIGITS_BOUND, str(failure))
        else:
            # only where every digit rounds away
            assert text.lstrip("+-").split("+i*(")[0].rstrip(".") in ("0", "0e+00"), text[:40]
    with pytest.raises(ValueError, match=DIGITS_BOUND):
        Ostrel("x+0*i").get({"x": value}, 0, flags)


def test_fixed_notation_below_the_bound():
    text = Ostrel("x+0*i").get({"x": "1e90000"}, -2 ** 63, FmtFlags.fixed)
    part = text[:-len("+i*(0)")]
    assert text.endswith("+i*(0)") and part.isdigit() and len(part) in (90000, 90001)
    assert Ostrel("x").get({"x": "1e90000"}, -5, FmtFlags.fixed) == "1" + "0" * 90000


def rounded_integer_text(value, unit, zero="0"):
    """`value` rounded to a multiple of `unit`, ties to even, written as an integer."""
    quotient = round(Fraction(value) / unit)
    sign = "-" if Fraction(value) < 0 else ""
    return sign + zero if quotient == 0 else str(quotient * unit)


FLOATFIELD_VALUES = ["100", "123", "-123", "499.99", "500", "-500", "500.01", "654.3",
                     "-654.3", "999.9", "999.5", "2.5", "-2.5", "1234.5", "1500", "2500",
                     "3500", "0.0005"]


@pytest.mark.parametrize("digits", [-1, -2, -7, -2 ** 63])
@pytest.mark.parametrize("value", FLOATFIELD_VALUES)
def test_both_float_fields_with_a_negative_count(value, digits):
    # Both float fields write fixed notation; every negative count means none,
    # as in scientific notation, which rounds there to thousands, ties to even,
    # and writes a zero in the scientific form.
    expected = rounded_integer_text(value, 1000, "0e+00")
    assert Ostrel("x").get({"x": value}, digits, FmtFlags.floatfield) == expected
    assert Ostrel("x").get({"x": value}, -3, FmtFlags.fixed) == expected.replace("e+00", "")
    assert mp_real_24(value).str(digits, FmtFlags.floatfield) == expected


@pytest.mark.parametrize("value, digits", [
    ("5", -1), ("-5", -1), ("50", -2), ("-50", -2), ("500", -3), ("5e7", -8), ("5e15", -16),
    ("15", -1), ("25", -1), ("-25", -1), ("35", -1), ("250", -2), ("750", -2), ("4.999", -1),
    ("5.000001", -1), ("-5.000001", -1), ("95", -1), ("950", -2), ("9.5e20", -21),
    ("5" + "0" * 40, -41), ("5" + "0" * 39 + "1", -41),
])
def test_negative_fixed_counts_round_ties_to_even(value, digits):
    expected = rounded_integer_text(value, 10 ** -digits)
    assert Ostrel("x", 48).get({"x": value}, digits, FmtFlags.fixed) == expected
    assert Ostrel("x").get({"x": value}, digits, FmtFlags.fixed) == expected
    if -digits <= 24:
        assert mp_real_24(value).str(digits, FmtFlags.fixed) == expected
    if digits >= -2:
        # a binary part keeps these counts too
        assert Ostrel("x+0*i").get({"x": value}, digits, FmtFlags.fixed) == expected + "+i*(0)"
