"""The real elementary functions against mpmath, to the last printed digit.

Every case prints the result with P digits and compares it with mpmath at
P + 40 digits: they must agree to one unit in the last place. The arguments
are decimal texts, which the evaluator reads exactly, so the oracle takes the
same numbers.
"""

import mpmath
import pytest

from conftest import LAST_DIGIT_GUARD, assert_within_last_digit, oracle, run_isolated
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
