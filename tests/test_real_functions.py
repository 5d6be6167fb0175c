"""The real elementary functions against mpmath, to the last printed digit.

Every case prints the result with P digits and compares it with mpmath at
P + 40 digits: they must agree to one unit in the last place. The arguments
are decimal texts, which the evaluator reads exactly, so the oracle takes the
same numbers.
"""

from decimal import MAX_EMAX, MIN_EMIN, Context, Decimal, localcontext
from fractions import Fraction
import math

import mpmath
import pytest

from conftest import LAST_DIGIT_GUARD, PRECISIONS, assert_within_last_digit, limbs, nearest_on_grid, oracle, run_isolated
from ostrel import Ostrel

PRECISIONS = (16, 64, 1024, 8192)

# expression, value of x, the oracle's function of x
CASES = [
    # ordinary arguments
    ("sin(x)", "1.7", mpmath.sin),
    ("cos(x)", "-0.3", mpmath.cos),
    ("tan(x)", "1.2", mpmath.tan),
    ("asin(x)", "0.7", mpmath.asin),
    ("acos(x)", "-0.7", mpmath.acos),
    ("atan(x)", "-2.5", mpmath.atan),
    ("log(x)", "1.7", mpmath.log),
    ("exp(x)", "1.7", mpmath.exp),
    ("sqrt(x)", "2", mpmath.sqrt),
    ("x^2.5", "1.7", lambda x: x ** mpmath.mpf("2.5")),
    ("x^-0.3", "123.25", lambda x: x ** mpmath.mpf("-0.3")),
    ("2^x", "0.1", lambda x: mpmath.mpf(2) ** x),
    # large exact arguments, where the reduction of the argument matters
    ("sin(x)", "1e100", mpmath.sin),
    ("cos(x)", "1e22", mpmath.cos),
    ("tan(x)", "1e30", mpmath.tan),
    ("exp(x)", "5000.5", mpmath.exp),
    ("exp(x)", "-123456.7", mpmath.exp),
    ("x^1e12", "1.0000001", lambda x: x ** mpmath.mpf("1e12")),
    ("x^123456.5", "1.0000001", lambda x: x ** mpmath.mpf("123456.5")),
    ("atan(x)", "1e30", mpmath.atan),
    ("log(x)", "1e-300000", mpmath.log),
    # near the edges of a domain, and close to a zero of the function
    ("asin(x)", "0.9999999999", mpmath.asin),
    ("acos(x)", "0.9999999999", mpmath.acos),
    ("acos(x)", "-0.9999999999", mpmath.acos),
    ("log(x)", "1.0000000000000000000001", mpmath.log),
    ("sin(x)", "3.1415926535897932384626433832795", mpmath.sin),
    ("cos(x)", "1.5707963267948966", mpmath.cos),
    ("acos(x)", "0", mpmath.acos),
    ("acos(x)", "0.5", mpmath.acos),
    ("acos(x)", "-1", mpmath.acos),
    ("asin(x)", "1", mpmath.asin),
    ("asin(x)", "-1e-30", mpmath.asin),
    ("atan(x)", "1e-400", mpmath.atan),
    ("atan(x)", "0.999999999999999999999999", mpmath.atan),
]


def oracle_value(function, value, precision):
    # The argument keeps every bit of its decimal value (1e100 needs 233).
    with mpmath.workdps(precision + LAST_DIGIT_GUARD + 200):
        x = mpmath.mpf(value)
    with oracle(precision, LAST_DIGIT_GUARD):
        return function(x)


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("expression, value, function", CASES,
                         ids=["{}@{}".format(e, v[:20]) for e, v, _ in CASES])
def test_function_to_the_last_digit(expression, value, function, precision):
    text = Ostrel(expression, precision).get({"x": value}, precision)
    assert_within_last_digit(text, oracle_value(function, value, precision), precision)


@pytest.mark.parametrize("precision", (16, 1024))
def test_every_digit_the_type_holds(precision):
    # digits=0 writes the guard digits too: they are right as well.
    text = Ostrel("exp(x)", precision).get({"x": "1.7"})
    digits = len(text.replace(".", "").lstrip("0"))
    assert digits > precision
    assert_within_last_digit(text, oracle_value(mpmath.exp, "1.7", digits), digits)


@pytest.mark.parametrize("expression, value, expected", [
    ("exp(x)", "200000000", "inf"),   # beyond the decimal type's range
    ("exp(x)", "-200000000", "0"),
    ("log(x)", "1", "0"),
    ("x^0.5", "0", "0"),
])
def test_results_beyond_the_ordinary_stay_the_librarys(expression, value, expected):
    assert Ostrel(expression, 64).get({"x": value}) == expected


@pytest.mark.parametrize("precision", (16, 4096, 8192))
@pytest.mark.parametrize("value", ["9.99999999999999999999e9", "268435456.5", "268435456", "1e67108864"])
def test_exp_beyond_the_range_is_decided_at_once(value, precision):
    """From 2^28 up, exp leaves the range either way (its own series took 19 s at 8192 digits)."""
    with mpmath.workdps(30):
        assert mpmath.mpf(value) * mpmath.log10(mpmath.e) > 67108865
    assert Ostrel("exp(x)", precision).get({"x": value}) == "inf"
    assert Ostrel("exp(x)", precision).get({"x": "-" + value}) == "0"


SPECIAL_EXPONENT_BASES = ["1e67108863", "-1e67108863", "2.5", "-2", "-1", "1.0000000001", "0.9999999999",
                          "0.5", "0.7", "-0.7", "1e-67108863", "-1e-67108863"]


def c99_power_text(base, exponent):
    """C99's pow of a finite base other than 0 to an infinite or NaN exponent
    (Annex F.9.4.4), from the base's exact decimal value, as a result text; an
    exponent beyond the decimal range reads as the infinity of its sign."""
    with localcontext(Context(Emax=MAX_EMAX, Emin=MIN_EMIN)):
        exponent, base = Decimal(exponent), Decimal(base)
        magnitude = abs(base)
    if exponent.is_nan():
        return "1" if base == 1 else "nan"
    if magnitude == 1:
        return "1"
    return "inf" if (magnitude > 1) == (exponent > 0) else "0"


@pytest.mark.parametrize("precision", (16, 2048, 8192))
@pytest.mark.parametrize("exponent", ["inf", "-inf", "nan", "1e67108865", "-1e67108865"])
def test_infinite_and_nan_exponents_are_decided_at_once(exponent, precision):
    tree = Ostrel("x^n", precision)
    for base in SPECIAL_EXPONENT_BASES:
        assert tree.get({"x": base, "n": exponent}) == c99_power_text(base, exponent), base
    assert Ostrel("2.5^x", precision).get({"x": exponent}) == c99_power_text("2.5", exponent)


def test_results_near_the_end_of_the_exponent_range():
    # exp(154000000) is about 10^66881127, inside the decimal range (10^67108864).
    with oracle(16, LAST_DIGIT_GUARD):
        expected = mpmath.exp(mpmath.mpf(154000000))
    text = Ostrel("exp(x)", 16).get({"x": "154000000"}, 16)
    assert_within_last_digit(text, expected, 16)


def test_derivative_uses_the_same_functions():
    # d/dx sin(x)^2 = 2 sin(x) cos(x) = sin(2x) at a large exact argument.
    precision = 1024
    text = Ostrel("sin(x)*sin(x)", precision).get_derivative(
        "x", {"x": "1e50"}, precision)
    assert_within_last_digit(text, oracle_value(lambda x: mpmath.sin(2 * x), "1e50", precision),
                          precision - 2)


def test_no_memory_is_kept_per_call():
    output = run_isolated("""
        import resource
        from ostrel import Ostrel
        real = Ostrel("sin(x) + exp(x) + x^2.5 + asin(x/2)", 64)
        complex_ = Ostrel("exp(x+i) * log(x+i) + (x+i)^2.5", 64)
        values = {"x": "0.7"}
        for _ in range(20000):
            real.get(values)
            complex_.get(values)
        before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
        for _ in range(100000):
            real.get(values)
            complex_.get(values)
        after = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
        print(after - before)
    """, timeout=120)
    assert int(output) < 2048  # kilobytes


def held_digits(precision, order):
    """The digits that the decimal type holds for a number of decimal order `order`: the
    leading limb of eight digits holds order mod 8 + 1 of them."""
    full = len(Ostrel("x", precision).get({"x": "1." + "1" * 9000})) - 2
    return order % 8 + 1 + full


# Results a hair below a power of 10^8, the limb base: they round once onto the
# finer grid of the limb below, not up to the power itself.
@pytest.mark.parametrize("expression, value, function, precision", [
    ("exp(x)", "-1e-85", mpmath.exp, 64),
    ("cos(x)", "1e-42", mpmath.cos, 64),
    ("exp(x)", "-1e-37", mpmath.exp, 16),
    ("sqrt(x)", "9999999999999999", mpmath.sqrt, 16),
    ("x^0.5", "99999999999999999999999999999999", mpmath.sqrt, 16),
    ("exp(x)", "-1e-1030", mpmath.exp, 1024),
])
def test_results_just_below_a_power_of_the_limb_base(expression, value, function, precision):
    text = Ostrel(expression, precision).get({"x": value})
    expected = oracle_value(function, value, held_digits(precision, 8))
    order = int(mpmath.floor(mpmath.log10(expected)))
    assert_within_last_digit(text, expected, held_digits(precision, order))


def test_results_just_below_one_are_not_one():
    assert Ostrel("exp(x)", 64).get({"x": "-1e-85"}) == "0." + "9" * 85
    assert Ostrel("cos(x)", 64).get({"x": "1e-42"}) == "0." + "9" * 84 + "5"


# Powers whose results lie near the bottom of the decimal range (10^-67108864),
# with every digit the type holds.
@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("base, exponent", [
    ("1e-67108863", "0.9999999999"),
    ("1e-67108860", "0.9999999999"),
    ("3e-33554432", "2.0000000001"),
])
def test_powers_near_the_bottom_of_the_range(base, exponent, precision):
    text = Ostrel("x^y", precision).get({"x": base, "y": exponent})
    with oracle(precision, LAST_DIGIT_GUARD + 20):
        expected = mpmath.mpf(base) ** mpmath.mpf(exponent)
    order = int(mpmath.floor(mpmath.log10(expected)))
    assert_within_last_digit(text, expected, held_digits(precision, order))


# Integer exponents of 2^32 and more go to MPFR: the library's repeated
# multiplication would lose about 0.3 digits per bit of the exponent.
@pytest.mark.parametrize("precision", (16, 24, 64, 1024))
@pytest.mark.parametrize("exponent", [
    str(2 ** 32 + 1), str(2 ** 60 + 12345), "1152921504606846977", str(2 ** 63 - 1),
    str(-(2 ** 62) - 3),
])
def test_large_integer_exponents_to_every_digit(exponent, precision):
    base = "1.0000000000000000001307655"
    text = Ostrel("x^y", precision).get({"x": base, "y": exponent})
    with oracle(precision, LAST_DIGIT_GUARD + 40):
        expected = mpmath.mpf(base) ** int(exponent)
    assert_within_last_digit(text, expected, held_digits(precision, 0))


# A negative base with an integer exponent beyond the library's repeated
# multiplication: |x|^y, negative for an odd y.
ODD_1E30 = "1" + "0" * 29 + "1"
@pytest.mark.parametrize("base, exponent, expected", [
    ("-1", "1e30", "1"),
    ("-1", "-1e30", "1"),
    ("-1", ODD_1E30, "-1"),
    ("-1", "-" + ODD_1E30, "-1"),
    ("-1", "4294967297", "-1"),
    ("-2", "1e30", "inf"),
    ("-2", ODD_1E30, "-inf"),
    ("-2", "-1e30", "0"),
    ("-0.5", ODD_1E30, "0"),
    ("-0.5", "-" + ODD_1E30, "-inf"),
    ("-1e-67108863", "9999999999", "0"),
])
def test_negative_bases_with_huge_integer_exponents(base, exponent, expected):
    for precision in (16, 32, 1024):
        assert Ostrel("x^y", precision).get({"x": base, "y": exponent}) == expected


@pytest.mark.parametrize("precision", (16, 64, 1024))
@pytest.mark.parametrize("base, exponent", [
    ("-1.0000000001", "1000000000001"),
    ("-1.0000000001", "1000000000000"),
    ("-0.99999999999", "-123456789012345"),
])
def test_negative_bases_with_huge_integer_exponents_against_mpmath(base, exponent, precision):
    text = Ostrel("x^y", precision).get({"x": base, "y": exponent}, precision)
    with oracle(precision, LAST_DIGIT_GUARD + 20):
        expected = mpmath.mpf(base) ** int(exponent)
    assert_within_last_digit(text, expected, precision)


# Powers beyond either end of the decimal range, decided from the exponents
# without the costly conversions (benchmarks/bench_huge_arguments.py times them).
@pytest.mark.parametrize("precision", (16, 8192))
@pytest.mark.parametrize("expression, values, expected", [
    ("x^y", {"x": "10", "y": "1e67108864"}, "inf"),
    ("x^y", {"x": "10", "y": "-1e67108864"}, "0"),
    ("x^y", {"x": "1e67108864", "y": "1.5"}, "inf"),
    ("x^y", {"x": "1e-67108800", "y": "1.5"}, "0"),
    ("x^x", {"x": "9.99999999e67108864"}, "inf"),
    ("x^y", {"x": "1.0000001", "y": "1e30"}, "inf"),
    ("x^y", {"x": "0.9999999", "y": "1e30"}, "0"),
])
def test_powers_beyond_the_range(expression, values, expected, precision):
    assert Ostrel(expression, precision).get(values) == expected


# An integer power whose reciprocal lies beyond the range is an infinity of the
# result's sign (test_real_rounding.py has the values); so is its derivative.
def test_derivative_of_a_reciprocal_power_beyond_the_range_keeps_its_sign():
    # d(x^-2)/dx = -2 x^-3: -2 times -inf.
    assert Ostrel("x^-2", 16).get_derivative("x", {"x": "-1e-30000000"}) == "inf"
    assert Ostrel("x^-2", 16).get_derivative("x", {"x": "1e-30000000"}) == "-inf"


def grid_step_below_one(precision):
    """k with 10^-k the step of the grid just below 1: eight digits a limb, the leading one's too."""
    return 8 * limbs(precision)


def fraction_of(value):
    mantissa, exponent = mpmath.mpf(value).man_exp
    return Fraction(int(mantissa)) * Fraction(2) ** int(exponent)


# Powers with a tiny exponent: where |y log x| is below half the step of the
# grid just below 1, the orders of x and y alone show that the result rounds
# to 1, and around that bound each result is the nearest on the grid.
@pytest.mark.usefixtures("long_integer_texts")
@pytest.mark.parametrize("precision", (16, 64, 1024, 8192))
@pytest.mark.parametrize("base", ["0.5", "2", "1e-67108864", "9.99e67108863", "1.0000001", "0.9999999"])
def test_powers_with_tiny_exponents_are_the_nearest_on_the_grid(base, precision):
    step = grid_step_below_one(precision)
    o = Ostrel("x^y", precision)
    for order in (-67108863, -step - 12, -step - 10, -step - 9, -step - 2, -step, -step + 2, -step + 9):
        for exponent in ("1e%d" % order, "-3.7e%d" % order):
            with oracle(step, LAST_DIGIT_GUARD):
                exact = fraction_of(mpmath.mpf(base) ** mpmath.mpf(exponent))
            expected = nearest_on_grid(exact, precision)
            assert Fraction(o.get({"x": base, "y": exponent}, 0)) == expected, exponent


# sin, cos and tan of 10^1300000, beyond the 2^(2^22) up to which the
# library's functions answered them right, from mpmath at 1300200 digits:
#   x = mpf(10)**1300000; r = x % (2*pi); then sin(r), cos(r), tan(r) at 80 digits
# (about two minutes of mpmath, so the values are written out here).
HUGE_ARGUMENT = "1e1300000"
AT_HUGE_ARGUMENT = {
    "sin": "0.92679639214606199164748531342577605287616683060290198038103391262929005190485717",
    "cos": "0.37556417228623243934233672927686595760716918073042810204214782254387934622550559",
    "tan": "2.467744424352899896403068566485315043921596422555613104611488973753101365498879",
}


@pytest.mark.parametrize("precision", (16, 64))
@pytest.mark.parametrize("function", sorted(AT_HUGE_ARGUMENT))
def test_huge_arguments_are_reduced(function, precision):
    text = Ostrel(function + "(x)", precision).get({"x": HUGE_ARGUMENT}, precision)
    with oracle(precision, LAST_DIGIT_GUARD):
        assert_within_last_digit(text, mpmath.mpf(AT_HUGE_ARGUMENT[function]), precision)


def exact_decimal(mantissa, exponent):
    """mantissa * 10^exponent as an exact mpf (mantissa an integer)."""
    value = mantissa * 10 ** exponent
    with mpmath.workprec(max(value.bit_length(), 53)):
        return mpmath.mpf(value)


# Arguments beyond Arb's window (2^64) up to just below the bound, reduced
# by Arb's pi; each exact, as the decimal number holds it.
REDUCED_ARGUMENTS = {
    "1e20": (1, 20),
    "-123456789e100": (-123456789, 100),
    "1.5e1000000": (15, 999999),
    "9.99e1499999": (999, 1499997),
    "-9.87654321e1499999": (-987654321, 1499991),
}


@pytest.mark.parametrize("precision", (16, 1024))
@pytest.mark.parametrize("function", ["sin", "cos", "tan"])
@pytest.mark.parametrize("value", sorted(REDUCED_ARGUMENTS))
def test_arguments_up_to_the_bound_are_reduced(function, value, precision):
    text = Ostrel(function + "(x)", precision).get({"x": value}, precision)
    x = exact_decimal(*REDUCED_ARGUMENTS[value])
    with oracle(precision, LAST_DIGIT_GUARD):
        assert_within_last_digit(text, getattr(mpmath, function)(x), precision)


def test_derivative_of_a_huge_argument():
    text = Ostrel("sin(x)", 64).get_derivative("x", {"x": "9.99e1499999"}, 64)
    x = exact_decimal(999, 1499997)
    with oracle(64, LAST_DIGIT_GUARD):
        assert_within_last_digit(text, mpmath.cos(x), 64)


REDUCTION_BOUND = ("The argument of {} is too large: sin, cos and tan take real arguments "
                   "below 1e1500000 in magnitude")


@pytest.mark.parametrize("function", ["sin", "cos", "tan"])
@pytest.mark.parametrize("value", ["1e1500000", "-1e1500000", "1e67108864"])
def test_reduction_bound(function, value):
    for precision in (16, 8192):
        with pytest.raises(ValueError) as failure:
            Ostrel(function + "(x)", precision).get({"x": value})
        assert str(failure.value) == REDUCTION_BOUND.format(function)
    with pytest.raises(ValueError) as failure:
        Ostrel("sin(x)", 64).get_derivative("x", {"x": value})
    assert str(failure.value) == REDUCTION_BOUND.format("cos")


def test_arcs_beyond_one_are_nan_at_every_magnitude():
    # The arguments' precision once came from 1 - |x|, which beyond 1 grows
    # with log2 |x| and brought MPFR's precision below its least: an abort.
    source = """
        from ostrel import Ostrel
        for precision in PRECISIONS:
            for function in ("asin", "acos"):
                f = Ostrel(function + "(x)", precision)
                for k in (1, 68, 105, 137, 201, 412, 585, 1510, 2121, 11765, 16457, 67108863):
                    for sign in ("", "-"):
                        value = sign + "1e{}".format(k)
                        assert f.get({"x": value}) == "nan", (function, value, precision)
        print("done")
    """.replace("PRECISIONS", repr(PRECISIONS))
    assert run_isolated(source, timeout=120).strip() == "done"


@pytest.mark.parametrize("call", [
    lambda: Ostrel("asin(x)", 16).get({"x": "1e105"}),
    lambda: Ostrel("acos(x)", 16).get({"x": "1e68"}),
    lambda: Ostrel("acos(x)", 16).get_from_float({"x": 1e300}),
    lambda: Ostrel("asin(x)*y", 16).get_derivative("y", {"x": "1e200", "y": "1"}),
    lambda: Ostrel("asin(1e105)+acos(-1e300)", 64).get(),
    lambda: Ostrel("acos(x)", 8192).get_derivative("x", {"x": "1e11765"}),
])
def test_arcs_beyond_one_through_every_entry(call):
    assert call() == "nan"
