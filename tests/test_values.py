"""Real values of every operator and function against mpmath at higher precision."""

import re
from fractions import Fraction

import mpmath
import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

from conftest import assert_close, exact_text, oracle, part_bits
from ostrel import Ostrel, mp_real_24

DIVISION_MESSAGE = "Division by zero during the '/' operation"
VALUE_MESSAGE = ("The required value is not found during the calculation of the expression, "
                 "variable name: '{}'")
FUNCTION_MESSAGE = ("The required function is not found during the calculation of the "
                    "expression, id: {}")

# Operands with fewer digits than the precision are read exactly, so the only
# rounding left is that of the operation itself.
OPERANDS = {
    "x": lambda: 1 + mpmath.pi / 10,
    "y": lambda: -mpmath.e / 3,
    "z": lambda: mpmath.sqrt(2) / 2,
    "w": lambda: 12345.6789 + mpmath.pi,
}

ARITHMETIC = [
    ("x+y", lambda v: v["x"] + v["y"]),
    ("x-y", lambda v: v["x"] - v["y"]),
    ("x*y", lambda v: v["x"] * v["y"]),
    ("x/y", lambda v: v["x"] / v["y"]),
    ("w/x", lambda v: v["w"] / v["x"]),
    ("x*w-y", lambda v: v["x"] * v["w"] - v["y"]),
]

POWERS = [
    ("x^y", lambda v: mpmath.power(v["x"], v["y"])),
    ("w^z", lambda v: mpmath.power(v["w"], v["z"])),
    ("y^3", lambda v: v["y"] ** 3),
    ("y^-2", lambda v: v["y"] ** -2),
    ("x^0.5", lambda v: mpmath.sqrt(v["x"])),
]

FUNCTIONS = [
    ("sin(x)", lambda v: mpmath.sin(v["x"])),
    ("sin(w)", lambda v: mpmath.sin(v["w"])),
    ("cos(y)", lambda v: mpmath.cos(v["y"])),
    ("tan(x)", lambda v: mpmath.tan(v["x"])),
    ("asin(z)", lambda v: mpmath.asin(v["z"])),
    ("asin(y)", lambda v: mpmath.asin(v["y"])),
    ("acos(z)", lambda v: mpmath.acos(v["z"])),
    ("acos(y)", lambda v: mpmath.acos(v["y"])),
    ("atan(w)", lambda v: mpmath.atan(v["w"])),
    ("atan(y)", lambda v: mpmath.atan(v["y"])),
    ("log(x)", lambda v: mpmath.log(v["x"])),
    ("log(w)", lambda v: mpmath.log(v["w"])),
    ("sqrt(w)", lambda v: mpmath.sqrt(v["w"])),
    ("exp(y)", lambda v: mpmath.exp(v["y"])),
    ("exp(x*10)", lambda v: mpmath.exp(v["x"] * 10)),
    ("abs(y)", lambda v: abs(v["y"])),
    ("sign(y)+sign(x)*2", lambda v: 1),
    ("pi*x", lambda v: mpmath.pi * v["x"]),
]

# At the top precision one exp or log takes seconds: arithmetic only.
TOP_PRECISION = ARITHMETIC + [
    ("sqrt(x)", lambda v: mpmath.sqrt(v["x"])),
    ("(x>y)+(x<y)*2+(x=x)*4+(x&y)*8+(0|y)*16", lambda v: 29),
    ("pi", lambda v: mpmath.pi),
]


def operand_texts(precision):
    with oracle(precision):
        return {name: exact_text(make(), precision - 2) for name, make in OPERANDS.items()}


def check_get(text, expected, precision, lost_digits):
    texts = operand_texts(precision)
    result = Ostrel(text, precision).get(texts)
    with oracle(precision):
        values = {name: mpmath.mpf(value) for name, value in texts.items()}
        assert_close(result, expected(values), precision, lost_digits)


def check_get_from_float(text, expected, precision, lost_digits):
    floats = {name: float(value) for name, value in operand_texts(precision).items()}
    result = Ostrel(text, precision).get_from_float(floats)
    with oracle(precision):
        # The evaluator takes each double's binary value, digit for digit.
        values = {name: mpmath.mpf(value) for name, value in floats.items()}
        assert_close(result, expected(values), precision, lost_digits)


@pytest.mark.parametrize("precision", [16, 24, 256])
@pytest.mark.parametrize("text, expected", ARITHMETIC)
@pytest.mark.parametrize("check", [check_get, check_get_from_float])
def test_arithmetic(check, text, expected, precision):
    check(text, expected, precision, 1)


@pytest.mark.parametrize("precision", [16, 24, 256])
@pytest.mark.parametrize("text, expected", POWERS + FUNCTIONS)
@pytest.mark.parametrize("check", [check_get, check_get_from_float])
def test_functions(check, text, expected, precision):
    check(text, expected, precision, 2)


@pytest.mark.parametrize("text, expected", TOP_PRECISION)
def test_top_precision(text, expected):
    check_get(text, expected, 8192, 1)


def test_top_precision_from_float():
    check_get_from_float("x/y+z", lambda v: v["x"] / v["y"] + v["z"], 8192, 1)


@pytest.mark.parametrize("precision", [16, 24, 256, 8192])
@pytest.mark.parametrize("text, values, expected", [
    ("3>2", {}, "1"), ("2>3", {}, "0"), ("2=2", {}, "1"), ("2<2", {}, "0"), ("2<3", {}, "1"),
    ("(3>2)+(3>2)", {}, "2"),
    ("x=x", {"x": "nan"}, "0"), ("x<1", {"x": "nan"}, "0"), ("x>1", {"x": "nan"}, "0"),
    ("x|0", {"x": "nan"}, "1"), ("x&1", {"x": "nan"}, "1"),
    ("x=y", {"x": "inf", "y": "inf"}, "1"), ("x>y", {"x": "inf", "y": "inf"}, "0"),
    ("x<y", {"x": "-inf", "y": "inf"}, "1"), ("x>1e300", {"x": "inf"}, "1"),
    ("x=0", {"x": "-0"}, "1"), ("x|0", {"x": "-0"}, "0"),
    ("0&5", {}, "0"), ("2&-3", {}, "1"), ("0|0", {}, "0"), ("0|-4", {}, "1"), ("x&y", {"x": "inf", "y": "-inf"}, "1"),
    ("sign(0)", {}, "0"), ("sign(-2)", {}, "-1"), ("sign(5)", {}, "1"),
    ("sign(x)", {"x": "inf"}, "1"), ("sign(x)", {"x": "-inf"}, "-1"), ("sign(x)", {"x": "-0"}, "0"),
    ("abs(-2)", {}, "2"), ("abs(0)", {}, "0"), ("abs(x)", {"x": "-inf"}, "inf"),
    ("1/x", {"x": "inf"}, "0"), ("1/x", {"x": "nan"}, "nan"), ("x-x", {"x": "inf"}, "nan"),
    ("-x", {"x": "5"}, "-5"), ("+x", {"x": "5"}, "5"), ("x", {"x": "-0.125"}, "-0.125"),
    ("8-2-1", {}, "5"), ("2^3^2", {}, "64"), ("-2^2", {}, "-4"), ("2*-3", {}, "-6"),
    ("2^-1", {}, "0.5"), ("a--b", {"a": "5", "b": "3"}, "8"), ("1-2*-3", {}, "7"),
    ("-2^-2", {}, "-0.25"), ("1e-3*1E3+.5+5.", {}, "6.5"), ("007", {}, "7"),
])
def test_exact_results(text, values, expected, precision):
    o = Ostrel(text, precision)
    assert o.get(values) == expected
    assert o.get_from_float({k: float(v) for k, v in values.items()}) == expected


@pytest.mark.parametrize("precision", [16, 24, 256, 8192])
def test_comparisons_see_every_digit(precision):
    # x exceeds y in its last digit that the precision holds.
    values = {"x": "1." + "0" * (precision - 3) + "1", "y": "1"}
    o = Ostrel("(x>y)+(x<y)*2+(x=y)*4+(y<x)*8", precision)
    assert o.get(values) == "9"
    o.set_expression("(x-y)*1e{}".format(precision - 2))
    assert o.get(values) == "1"


SUPPORTED_PRECISIONS = [16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 2048, 3072,
                        4096, 6144, 8192]


@pytest.mark.parametrize("precision", SUPPORTED_PRECISIONS)
def test_pi_is_rounded_to_every_held_digit(precision):
    # A real number holds its 3 in a limb of its own and eight decimals in
    # each of the others, precision/8 + 2 of them; a binary part holds
    # part_bits bits. Both are pi rounded to nearest.
    decimals = ((precision + 7) // 8 + 2) * 8
    written = Ostrel("pi", precision).get()
    part = Ostrel("pi+0*i", precision).get()
    assert part.endswith("+i*(0)")
    with oracle(decimals, 40):
        scaled = int(mpmath.nint(mpmath.pi * mpmath.mpf(10) ** decimals))
        assert Fraction(written) == Fraction(scaled, 10 ** decimals)
        with mpmath.workprec(part_bits(precision)):
            assert mpmath.mpf(part[:-len("+i*(0)")]) == +mpmath.pi
    assert Ostrel("x*pi", precision).get_derivative("x", {"x": "1"}) == written


def test_pi_ignores_a_value_named_pi():
    with oracle(24):
        assert_close(Ostrel("pi").get({"pi": "3"}), mpmath.pi, 24)


@pytest.mark.parametrize("text, values", [
    ("1/0", {}), ("0/0", {}), ("x/0", {"x": "nan"}), ("x/y", {"x": "1", "y": "-0"}),
    ("1/(0*-1)", {}), ("0&(1/0)", {}), ("1|(1/0)", {}), ("1/0+x", {}), ("x/(x-x)", {"x": "2"}),
])
@pytest.mark.parametrize("precision", [16, 8192])
def test_division_by_zero(text, values, precision):
    with pytest.raises(ValueError) as failure:
        Ostrel(text, precision).get(values)
    assert str(failure.value) == DIVISION_MESSAGE


@pytest.mark.parametrize("text, values, message", [
    ("x+1", {}, VALUE_MESSAGE.format("x")),
    ("x+1/0", {}, VALUE_MESSAGE.format("x")),
    ("x+y", {"x": "1"}, VALUE_MESSAGE.format("y")),
    ("foo(1)", {}, FUNCTION_MESSAGE.format("foo")),
    ("sin(1,2)", {}, FUNCTION_MESSAGE.format("sin")),
    ("SIN(1)", {}, FUNCTION_MESSAGE.format("SIN")),
])
def test_missing_values_and_functions(text, values, message):
    o = Ostrel(text)
    for call in (lambda: o.get(values), lambda: o.get_from_float({k: 1.0 for k in values})):
        with pytest.raises(ValueError) as failure:
            call()
        assert str(failure.value) == message


def test_value_texts_are_read_first_in_name_order():
    o = Ostrel("1/0")
    with pytest.raises(RuntimeError) as failure:
        o.get({"b": "2ey", "a": "1ex", "unused": "1"})
    assert str(failure.value) == 'Unable to parse the string "1ex" as a floating point value.'
    with pytest.raises(RuntimeError):
        Ostrel("x").get({"x": "1", "y": "abc"})
    assert o.copy().get_expression() == "1/0"
    assert Ostrel("x").get({"x": "1", "y": "1"}) == "1"


def test_text_and_float_values_differ_as_their_numbers_do():
    o = Ostrel("x", 24)
    assert o.get({"x": "0.1"}) == "0.1"
    from_float = o.get_from_float({"x": 0.1})
    with oracle(24):
        assert_close(from_float, mpmath.mpf(0.1), 24)
        assert abs(mpmath.mpf(from_float) - mpmath.mpf("0.1")) > mpmath.mpf("1e-18")


# Texts that the real mode refuses with one message, whatever the library's
# own wording (a bad exponent, other characters, a bare "stol" for a text
# without digits), and the exponents beyond its 32-bit range.
UNREADABLE_TEXTS = [
    "yy", "1.5.5", "--1", "+-1", " 1", "1 ", "1,5", "0x1", "", "-", "+", "e5", "-e8", "E0",
    "Inf", "Infinity", "na", "nan1e", "1e", "1e+", "1ex", "1e5x", "1e5E3", "1E5e3", "1e1.5",
    "1e2147483648", "1e-2147483649", "1e99999999999", "%s",
]

UNREADABLE = 'Unable to parse the string "{}" as a floating point value.'
COMPLEX_UNREADABLE = "Unable to parse string as a valid floating point number."

# Texts that are no number: each mode refuses them with its library's
# message, though the libraries alone read some of them (in part, or as a
# zero made of nothing).
NOT_NUMBERS = [
    "", "e5", "-", "+", "+.e", ".", "-.", ".e5", "1e", "1e+", "1e-", "1.5e", "nanxyz", "nan1",
    "nan e5", "nane5", "infE5", "-infe-3", "infinite", "2\x00abc", "\x00", "1\x00", "1e\x005",
    "abc", "yy", " 1", "1 ", "1,5", "0x1", "--1", "+-1", "1.5.5", "1e5x", "1e1.5", "1e+-5",
    "1E5e3", "2i",
]


def real_message(text):
    # The message reaches Python as a C string: a NUL is named as \x00.
    return UNREADABLE.format(text.replace("\x00", "\\x00"))


@pytest.mark.parametrize("precision", [16, 48, 8192])
@pytest.mark.parametrize("text", NOT_NUMBERS)
def test_texts_that_are_no_number_are_refused_in_both_modes(text, precision):
    for expression, message in (("x", real_message(text)), ("x+0*i", COMPLEX_UNREADABLE)):
        o = Ostrel(expression, precision)
        calls = (lambda: o.get({"x": text}), lambda: o.get({"x": "1", "y": text}),
                 lambda: o.get_derivative("x", {"x": text}))
        for call in calls:
            with pytest.raises(RuntimeError) as failure:
                call()
            assert str(failure.value) == message
        assert o.get({"x": "2"}) == ("2" if expression == "x" else "2+i*(0)")
    with pytest.raises(RuntimeError) as failure:
        mp_real_24(text)
    assert str(failure.value) == real_message(text)


# The spellings of infinity and NaN that each mode reads, with a sign or none.
REAL_SPECIAL_WORDS = {"inf": "inf", "INF": "inf", "infinity": "inf", "INFINITY": "inf",
                      "nan": "nan", "NAN": "nan", "NaN": "nan"}
COMPLEX_SPECIAL_WORDS = dict(REAL_SPECIAL_WORDS, Inf="inf", Infinity="inf")


@pytest.mark.parametrize("sign", ["", "+", "-"])
@pytest.mark.parametrize("word", sorted(COMPLEX_SPECIAL_WORDS))
def test_special_words_in_each_mode(word, sign):
    value = COMPLEX_SPECIAL_WORDS[word]
    expected = "-" + value if sign == "-" and value == "inf" else value
    assert Ostrel("x+0*i").get({"x": sign + word}) == expected + "+i*(0)"
    if word in REAL_SPECIAL_WORDS:
        assert Ostrel("x").get({"x": sign + word}) == expected
        assert mp_real_24(sign + word).str() == expected
    else:
        with pytest.raises(RuntimeError) as failure:
            Ostrel("x").get({"x": sign + word})
        assert str(failure.value) == real_message(sign + word)


@pytest.mark.parametrize("precision", [16, 8192])
@pytest.mark.parametrize("text", UNREADABLE_TEXTS)
def test_unreadable_value_texts(text, precision):
    o = Ostrel("x+1", precision)
    for call in (lambda: o.get({"x": text}), lambda: o.get_derivative("x", {"x": text})):
        with pytest.raises(RuntimeError) as failure:
            call()
        assert str(failure.value) == UNREADABLE.format(text)
    assert o.get({"x": "2"}) == "3"


@pytest.mark.parametrize("precision", [16, 8192])
@pytest.mark.parametrize("text, expected", [
    ("inf", "inf"), ("-INF", "-inf"), ("+infinity", "inf"), ("INFINITY", "inf"),
    ("nan", "nan"), ("-NaN", "nan"), ("NAN", "nan"), ("0.", 0), ("-0", 0), (".0", 0),
    ("-0.e5", 0), ("00.00e2147483647", 0), ("1e+05", 100000), ("1E005", 100000), ("+7", 7),
    ("007.50", 7.5), ("1e0000000000000000000000005", 100000), ("-2.5e-3", "-0.0025"),
    ("1e-2147483648", 0),
])
def test_the_library_spellings_read_as_before(text, expected, precision):
    result = Ostrel("x", precision).get({"x": text})
    with oracle(precision):
        assert_close(result, mpmath.mpf(expected), precision)


# Past the 32-bit exponent the first significant digit stands: the sound
# value is the infinity of the sign or zero.
BEYOND_THE_EXPONENT = [
    ("99999999999999999999e2147483640", "inf"),
    ("-99999999999999999999e2147483640", "-inf"),
    ("123456789.5e+2147483640", "inf"),
    ("10e2147483647", "inf"),
    ("1" + "0" * 30000 + "e2147483600", "inf"),
    ("0.000001e-2147483645", 0),
    ("-0.000001e-2147483645", 0),
    ("0.01e-2147483647", 0),
    (".1e-2147483648", 0),
]

# Finite numbers close to the library's own exponent range, and mantissas
# of tens of thousands of digits.
LONG_DIGITS = "9" + "31415926535897932384" * 1500 + "7"
FINITE_NEAR_THE_BOUNDS = [
    "99999999999999999999e67108800",
    "-12345678901234567890123.5e67108830",
    "0.00000123456789e-67108800",
    LONG_DIGITS,
    "-" + LONG_DIGITS + "e-67100000",
    LONG_DIGITS + "e67000000",
    "0." + "0" * 30000 + LONG_DIGITS + "E+30020",
    "0" * 30000 + "1." + LONG_DIGITS + "e-00077",
]


def read_both_ways(text, precision):
    """The text as a value and as a literal (a leading "-" is then a sign)."""
    return Ostrel("x", precision).get({"x": text}), Ostrel(text, precision).get()


@pytest.mark.parametrize("precision", [16, 8192])
@pytest.mark.parametrize("text, expected", BEYOND_THE_EXPONENT,
                         ids=lambda v: v if len(str(v)) < 40 else str(v)[:12] + "...")
def test_numbers_beyond_the_exponent_are_infinite_or_zero(text, expected, precision):
    for result in read_both_ways(text, precision):
        with oracle(precision):
            assert_close(result, mpmath.mpf(expected), precision)


def test_a_negative_number_that_underflows_is_the_librarys_zero():
    # The library's zero has the same sign however the number underflows.
    o = Ostrel("x")
    assert o.get({"x": "-0.000001e-2147483645"}) == o.get({"x": "-1e-2147483647"})
    assert o.get({"x": "-" + "0" * 30000 + ".01e-2147483647"}) == o.get({"x": "-1e-2147483647"})


@pytest.mark.parametrize("precision", [16, 8192])
@pytest.mark.parametrize("text", FINITE_NEAR_THE_BOUNDS,
                         ids=lambda v: v if len(v) < 40 else v[:12] + "...")
def test_finite_numbers_near_the_bounds_agree_with_mpmath(text, precision):
    for result in read_both_ways(text, precision):
        with oracle(precision):
            assert_close(result, mpmath.mpf(text), precision)


@pytest.mark.parametrize("value, expected", [
    (float("inf"), {"inf"}), (float("-inf"), {"-inf"}), (float("nan"), {"nan", "-nan"}),
    (-0.0, {"0", "-0"}),
])
def test_get_from_float_takes_special_doubles(value, expected):
    assert Ostrel("x", 24).get_from_float({"x": value}) in expected


@pytest.mark.parametrize("value", [2.0 ** -1074, 1.7976931348623157e308, 1 / 3])
def test_get_from_float_takes_the_binary_value(value):
    with oracle(24):
        assert_close(Ostrel("x", 24).get_from_float({"x": value}), mpmath.mpf(value), 24)


# Random sums, products and quotients of positive operands: no cancellation,
# so the error stays within one rounding per operation.
def expressions(depth):
    leaf = st.decimals(min_value="0.001", max_value="1000", allow_nan=False,
                       allow_infinity=False, places=6).map(str)
    return st.recursive(leaf, lambda inner: st.tuples(inner, st.sampled_from("+*/"), inner).map(
        lambda t: "({}{}{})".format(*t)), max_leaves=depth)


def eval_tree(text):
    # The generated texts are fully bracketed: Python with mpf literals reads them alike.
    python = re.sub(r"(\d+(?:\.\d*)?(?:E[+-]?\d+)?)", r'mpf("\1")', text)
    return eval(python, {"__builtins__": {}, "mpf": mpmath.mpf})


@settings(max_examples=60, deadline=None)
@given(text=expressions(12), precision=st.sampled_from([16, 24, 64, 256]))
def test_random_arithmetic_agrees_with_mpmath(text, precision):
    result = Ostrel(text, precision).get()
    with oracle(precision):
        assert_close(result, eval_tree(text), precision, lost_digits=3)
