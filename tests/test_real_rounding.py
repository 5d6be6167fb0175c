"""Real function results correctly rounded to nearest on the grid of every held digit
(what digits=0 writes), also where they round to a power of ten, lie near a midpoint of
the grid or lie beyond an end of the exponent range.

The oracle rounds mpmath's value, computed with 60 digits beyond the held ones, on the
grid; exact halfway cases are decided by exact rational arithmetic. The arguments are
read back from ostrel (the number as held), so the oracle takes the same numbers.
"""

import decimal
import random
from fractions import Fraction

import mpmath
import pytest

from conftest import PRECISIONS, limbs, nearest_on_grid, oracle, run_isolated
from ostrel import Ostrel

pytestmark = pytest.mark.usefixtures("long_integer_texts")

# The largest finite real is 10^BOUND, the smallest 10^-BOUND.
BOUND = 67108864
ORACLE_GUARD = 60


def held_digits(precision):
    return 8 * limbs(precision)


def full_limb_digits(precision):
    """The digits after the leading limb."""
    return 8 * (limbs(precision) - 1)


def stripped(integer, exponent):
    """integer * 10^exponent with the trailing zeros of the integer taken off."""
    if integer == 0:
        return 0, 0
    while integer % 10 == 0:
        integer //= 10
        exponent += 1
    return integer, exponent


def text_value(text):
    """A result text as (integer, exponent), or the text itself for inf and nan."""
    if text.lstrip("+-") in ("inf", "nan"):
        return text.lstrip("+")
    sign, digits, exponent = decimal.Decimal(text).as_tuple()
    integer = int("".join(map(str, digits)) or "0")
    return stripped(-integer if sign else integer, exponent)


def held(text, precision):
    """The number that ostrel holds for a value text, as mpmath reads it exactly."""
    integer, exponent = text_value(Ostrel("x", precision).get({"x": text}))
    return mpmath.mpf(integer) * mpmath.mpf(10) ** exponent


def in_range(integer, exponent):
    """The range rule applied to a rounded value."""
    if integer == 0:
        return 0, 0
    order = exponent + len(str(abs(integer))) - 1
    if order > BOUND or (order == BOUND and abs(integer) != 1):
        return "-inf" if integer < 0 else "inf"
    if order < -BOUND:
        return 0, 0
    return integer, exponent


def rounded(value, precision):
    """mpmath's `value` (guard digits beyond the held ones) rounded on the grid."""
    if value == 0:
        return 0, 0
    magnitude = abs(value)
    order = int(mpmath.floor(mpmath.log10(magnitude)))
    if magnitude < mpmath.mpf(10) ** order:
        order -= 1
    elif magnitude >= mpmath.mpf(10) ** (order + 1):
        order += 1
    unit = 8 * (order // 8) - 8 * (limbs(precision) - 1)
    steps = magnitude / mpmath.mpf(10) ** unit
    whole = int(mpmath.floor(steps))
    rest = steps - whole
    if rest > 0.5 or (rest == 0.5 and whole % 2 == 1):
        whole += 1
    return in_range(*stripped(whole if value > 0 else -whole, unit))


def oracle_rounding(function, arguments, precision, widths=1):
    """`widths` times the held digits: where the result lies near a midpoint by the square of
    a distance from 1 (log and sqrt near 1), the argument needs twice the digits and more."""
    with oracle(widths * held_digits(precision), ORACLE_GUARD):
        values = [held(a, precision) for a in arguments]
        return rounded(function(*values), precision)


def check(expression, function, arguments, precision, widths=1):
    names = ["x", "y"][:len(arguments)]
    text = Ostrel(expression, precision).get(dict(zip(names, arguments)))
    expected = oracle_rounding(function, arguments, precision, widths)
    assert text_value(text) == expected, (expression, arguments, text)


# -- results at and just below powers of ten -------------------------------------------

def below(power, nines):
    """A text of 10^power (1 - 10^-nines): nines nines at the order power - 1."""
    return "0." + "9" * nines + "e{}".format(power)


def sweep(start):
    """Eight consecutive orders from `start`: every residue modulo 8."""
    return range(start, start + 8)


def tiny_arguments(precision):
    """10^k and just below it, where sin, tan, asin and atan are x to every held digit."""
    full = full_limb_digits(precision)
    for start in (-2 * held_digits(precision) - 20, -BOUND + 100):
        for k in sweep(start):
            yield "1e{}".format(k)
            yield below(k, full)


def root_arguments(precision):
    """x whose square root is 10^k or just below, k over the range."""
    full = full_limb_digits(precision)
    for start in (-BOUND // 2, -60, -4, 1000, BOUND // 2 - 7):
        for k in sweep(start):
            yield "1e{}".format(2 * k)
            yield below(2 * k, full)
            yield below(2 * k, 8)


def log_arguments(precision):
    """1 -+ 10^-m, whose logarithms lie just above and just below 10^-m in magnitude."""
    full = full_limb_digits(precision)
    for m in sweep(full - 7):
        yield "0." + "9" * m
        yield "1." + "0" * (m - 1) + "1"


def exp_arguments(precision):
    """k log 10 to the held digits: exp near 10^k, k over the whole range."""
    digits = held_digits(precision) + 20
    with mpmath.workdps(digits + 20):
        for start in (-BOUND, -1000, -3, 500, BOUND - 7):
            for k in sweep(start):
                yield mpmath.nstr(k * mpmath.log(10), digits)


def acos_arguments(precision):
    """1 - 10^(2k) / 2, whose arc cosine is near 10^k."""
    for k in sweep(-(full_limb_digits(precision) // 2) + 2):
        yield "0." + "9" * (-2 * k) + "5"


# expression, oracle, arguments, the oracle's widths
FAMILIES = [
    ("sqrt(x)", mpmath.sqrt, root_arguments, 1),
    ("x^0.5", mpmath.sqrt, root_arguments, 1),
    ("sin(x)", mpmath.sin, tiny_arguments, 1),
    ("tan(x)", mpmath.tan, tiny_arguments, 1),
    ("asin(x)", mpmath.asin, tiny_arguments, 1),
    ("atan(x)", mpmath.atan, tiny_arguments, 1),
    ("log(x)", mpmath.log, log_arguments, 3),
    ("exp(x)", mpmath.exp, exp_arguments, 1),
    ("acos(x)", mpmath.acos, acos_arguments, 3),
]


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("expression, function, arguments, widths", FAMILIES, ids=[f[0] for f in FAMILIES])
def test_results_at_and_below_powers_of_ten(expression, function, arguments, widths, precision):
    for argument in arguments(precision):
        check(expression, function, [argument], precision, widths)


@pytest.mark.parametrize("expression, function, x, precision", [
    ("sqrt(x)", mpmath.sqrt, "1e-112", 16),
    ("sin(x)", mpmath.sin, "1e-56", 24),
    ("sqrt(x)", mpmath.sqrt, "1e1024", 64),
    ("atan(x)", mpmath.atan, "1e-1208", 256),
    ("log(x)", mpmath.log, "0." + "9" * 48, 32),
])
def test_reported_crashes_answer(expression, function, x, precision):
    # In a child process: a crash fails this test, not the run.
    output = run_isolated("""
        from ostrel import Ostrel
        print(Ostrel({!r}, {}).get({{"x": {!r}}}))
    """.format(expression, precision, x))
    assert text_value(output.strip()) == oracle_rounding(function, [x], precision, 3)


DERIVATIVES = {
    "sqrt(x)": lambda x: 1 / (2 * mpmath.sqrt(x)),
    "x^0.5": lambda x: 1 / (2 * mpmath.sqrt(x)),
    "sin(x)": mpmath.cos,
    "atan(x)": lambda x: 1 / (1 + x * x),
    "tan(x)": lambda x: 1 + mpmath.tan(x) ** 2,
    "asin(x)": lambda x: 1 / mpmath.sqrt(1 - x * x),
}


@pytest.mark.parametrize("precision", (16, 64, 1024))
@pytest.mark.parametrize("expression, x", [
    ("sqrt(x)", "1e-112"), ("sin(x)", "1e-56"), ("atan(x)", "1e-1208"), ("x^0.5", "1e1024"),
    ("tan(x)", "1e-2000"), ("asin(x)", "1e-2000"),
])
def test_derivatives_at_powers_of_ten(expression, x, precision):
    text = Ostrel(expression, precision).get_derivative("x", {"x": x}, precision)
    with oracle(held_digits(precision), ORACLE_GUARD):
        expected = DERIVATIVES[expression](mpmath.mpf(x))
        assert abs(mpmath.mpf(text) - expected) <= abs(expected) * mpmath.mpf(10) ** (1 - precision)


# -- the ends of the range ---------------------------------------------------------------

@pytest.mark.parametrize("precision", (16, 64, 1024))
@pytest.mark.parametrize("expression, values, expected", [
    ("x+y", {"x": "1e67108864", "y": "6e67108831"}, "inf"),
    ("x+y", {"x": "1e67108864", "y": "6e67108832"}, "inf"),
    ("x+y", {"x": "1e67108864", "y": "4e67100000"}, "1e+67108864"),
    ("x-y", {"x": "1e67108864", "y": "4e67108800"}, None),
    ("-x-y", {"x": "1e67108864", "y": "6e67108831"}, "-inf"),
    ("x-y", {"x": "1.00000001e-67108864", "y": "1e-67108864"}, "0"),
    ("x-y", {"x": "1.1e-67108864", "y": "1e-67108864"}, None),
    ("10^67108864.5", {}, "inf"),
    ("10^67108864", {}, "1e+67108864"),
    ("10^-67108864.5", {}, "0"),
    ("exp(154523870)", {}, "inf"),
    ("exp(-154523870)", {}, "0"),
    ("exp(-154523869)", {}, None),
    ("x^1.5", {"x": "1e44739243"}, "inf"),
    ("x/y", {"x": "1e67108864", "y": "0.99999999"}, "inf"),
    ("x*y", {"x": "9.9999999e67108855", "y": "1.1e8"}, "inf"),
    ("x*y", {"x": "1e33554432", "y": "1e33554432"}, "1e+67108864"),
    ("x^3", {"x": "-3e22369621"}, "-inf"),
    ("x^3", {"x": "2e-22369622"}, "0"),
    # a reciprocal power beyond the range has the result's sign; IBM's decimal test powx3463
    ("x^-3", {"x": "-1e-30000000"}, "-inf"),
    ("x^-3<0", {"x": "-1e-30000000"}, "1"),
    ("x^-3", {"x": "1e-30000000"}, "inf"),
    ("x^-4", {"x": "-1e-30000000"}, "inf"),
    ("x^-37", {"x": "-1e-1813754"}, "-inf"),
    ("x^-1", {"x": "-1e-67108864"}, "-1e+67108864"),
    ("x^y", {"x": "-527566.521273992424649346837337602E-408", "y": "-834663"}, "-inf"),
    ("x^y", {"x": "-527566.521273992424649346837337602E-408", "y": "-834662"}, "inf"),
    ("x", {"x": "2e67108864"}, "inf"),
    ("x", {"x": "-1.00000001e67108864"}, "-inf"),
    ("x", {"x": "1e67108864"}, "1e+67108864"),
    ("x", {"x": "5e-67108865"}, "0"),
    ("x", {"x": "1e-67108864"}, "1e-67108864"),
])
def test_results_beyond_the_range(expression, values, expected, precision):
    text = Ostrel(expression, precision).get(values)
    if expected is not None:
        assert text_value(text) == text_value(expected)
        return
    # Finite and correctly rounded: x - y near the top, exp near the bottom.
    functions = {"x-y": lambda x, y: x - y, "exp(-154523869)": lambda: mpmath.exp(-154523869)}
    arguments = [values[n] for n in ("x", "y") if n in values]
    assert text_value(text) == oracle_rounding(functions[expression], arguments, precision)


def test_exp_at_the_top_of_the_range():
    # exp(k log 10) for k = BOUND to the held digits: 10^BOUND is finite, anything above inf.
    for precision in (16, 24, 64):
        for k in (BOUND, BOUND - 1):
            with mpmath.workdps(held_digits(precision) + 40):
                for shift in (-2, 0, 2):
                    argument = mpmath.nstr(k * mpmath.log(10) + shift * mpmath.mpf(10) ** -(held_digits(precision) - 9),
                                           held_digits(precision) + 20)
                    check("exp(x)", mpmath.exp, [argument], precision)


# -- midpoints of the grid ---------------------------------------------------------------

def midpoint_root_argument(rng, precision):
    """x = m^2 to the held digits, m a midpoint of the grid below 1 with random digits:
    sqrt(x) lies within about 10^-7 units of m."""
    count = 8 + full_limb_digits(precision)
    digits = rng.randrange(10 ** (count - 1), 10 ** count) * 10 + 5
    m = Fraction(digits, 10 ** (count + 1))
    with oracle(held_digits(precision) * 2, 20):
        return mpmath.nstr(mpmath.mpf(m.numerator) ** 2 / mpmath.mpf(m.denominator) ** 2,
                           held_digits(precision) + 20)


@pytest.mark.parametrize("precision", PRECISIONS)
def test_near_midpoints(precision):
    full = full_limb_digits(precision)
    rng = random.Random(precision)
    cases = [
        ("sqrt(x)", mpmath.sqrt, "0." + "9" * (8 + full)),
        ("log(x)", mpmath.log, "0." + "9" * full),
        ("log(x)", mpmath.log, "1." + "0" * (full - 1) + "1"),
        ("x^0.5", mpmath.sqrt, "0." + "9" * (8 + full)),
    ]
    cases += [("sqrt(x)", mpmath.sqrt, midpoint_root_argument(rng, precision)) for _ in range(6)]
    for expression, function, argument in cases:
        check(expression, function, [argument], precision, 3)


@pytest.mark.parametrize("expression, x, expected", [
    ("sqrt(x)", "0." + "9" * 40, "0." + "9" * 40),
])
def test_reported_midpoints(expression, x, expected):
    assert text_value(Ostrel(expression, 16).get({"x": x})) == text_value(expected)
    text = Ostrel("log(x)", 32).get({"x": "0." + "9" * 48})
    assert text_value(text) == text_value("-1." + "0" * 47 + "1e-48")


def exact_tie(rng, precision, numerator, root):
    """(a^root, a^numerator, s) with (a^root 10^(root s))^(numerator/root) exactly halfway on
    the grid: a^numerator 10^(numerator s) has one digit more than its grid holds and ends in
    5. With L digits it has a grid of L - 1 digits where its order is L - 2 + full modulo 8
    (full: the digits after the leading limb), so numerator s = -1 modulo 8 (numerator odd);
    s + 8 j serves as well."""
    full = full_limb_digits(precision)
    a_digits = (full + 4) // numerator
    while True:
        a = rng.randrange(10 ** (a_digits - 1), 10 ** a_digits) * 10 + 5
        length = len(str(a ** numerator))
        if full + 2 <= length <= full + 9 and len(str(a ** root)) <= held_digits(precision) - 8:
            scale = next(s for s in range(8) if (numerator * s) % 8 == 7)
            return a ** root, a ** numerator, scale


@pytest.mark.parametrize("precision", PRECISIONS[:13])
@pytest.mark.parametrize("exponent, numerator, root", [("1.5", 3, 2), ("2.5", 5, 2), ("1.25", 5, 4),
                                                       ("1.75", 7, 4)])
def test_exact_ties_round_to_even(exponent, numerator, root, precision):
    rng = random.Random(precision * 10 + numerator)
    for _ in range(3):
        x, result, scale = exact_tie(rng, precision, numerator, root)
        for shift in (0, 40, -24):
            s = scale + shift
            text = Ostrel("x^" + exponent, precision).get({"x": "{}e{}".format(x, root * s)})
            tie = Fraction(result) * Fraction(10) ** (numerator * s)
            assert nearest_on_grid(tie + tie / 10 ** 80, precision) != nearest_on_grid(tie - tie / 10 ** 80,
                                                                                         precision), "a tie"
            assert Fraction(text) == nearest_on_grid(tie, precision), (x, s)
            # One unit of x's last digit more or less: no longer a tie.
            for step in (-1, 1):
                neighbour = "{}e{}".format(x + step, root * s)
                check("x^" + exponent, lambda v: v ** (mpmath.mpf(numerator) / root), [neighbour], precision, 2)
