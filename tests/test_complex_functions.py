"""The complex elementary functions and "^" against mpmath, printed to the last digit.

Each part of a result written with P digits must lie within one unit in its
last place of the exact value (mpmath at P+40 digits): a correctly rounded
part, written correctly, does.
"""

import mpmath
import pytest

from conftest import LAST_DIGIT_GUARD, assert_within_last_digit, oracle, run_isolated
from ostrel import Ostrel

PRECISIONS = [16, 64, 1024, 8192]

FUNCTIONS = {"sin": mpmath.sin, "asin": mpmath.asin, "cos": mpmath.cos, "acos": mpmath.acos,
             "tan": mpmath.tan, "atan": mpmath.atan, "log": mpmath.log, "sqrt": mpmath.sqrt,
             "exp": mpmath.exp}

# Every value text is exact in binary, so the oracle gets the very argument.
TWO_TO_60 = "1152921504606846976"
TWO_TO_MINUS_30 = "0.000000000931322574615478515625"


def part_bits(precision):
    """The mantissa bits of a complex part at `precision` digits."""
    return precision * 1000 // 301 + (2 if precision * 1000 % 301 else 1)


def check(expression, values, exact, precision):
    """`exact(read)` is the oracle's value; read(text) is a value text as a part holds it."""
    text = Ostrel(expression, precision).get(values, precision)

    def read(number):
        with mpmath.workprec(part_bits(precision)):
            return +mpmath.mpf(number)

    with oracle(precision, LAST_DIGIT_GUARD):
        expected = exact(read)
    assert_within_last_digit(text, expected, precision)


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("name", sorted(FUNCTIONS))
@pytest.mark.parametrize("real", ["0.75", "-2.5", "0"])
def test_functions_of_x_plus_i(name, real, precision):
    check("{}(x+i)".format(name), {"x": real},
          lambda read: FUNCTIONS[name](mpmath.mpc(read(real), 1)), precision)


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("name", sorted(FUNCTIONS))
@pytest.mark.parametrize("real", ["0.75", "-2.5", "3"])
def test_functions_of_real_values(name, real, precision):
    """x+0*i, the usual argument: the results of real-valued cases are real."""
    check("{}(x+0*i)".format(name), {"x": real},
          lambda read: FUNCTIONS[name](read(real)), precision)


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("expression, values, exact", [
    # Large arguments: every digit of them counts.
    ("sin(x+i)", {"x": TWO_TO_60}, lambda read: mpmath.sin(mpmath.mpc(2**60, 1))),
    ("cos(x+i)", {"x": TWO_TO_60}, lambda read: mpmath.cos(mpmath.mpc(2**60, 1))),
    ("tan(x+i)", {"x": TWO_TO_60}, lambda read: mpmath.tan(mpmath.mpc(2**60, 1))),
    ("sin(x+0*i)", {"x": "1e100000"}, lambda read: mpmath.sin(read("1e100000"))),
    ("exp(x+i)", {"x": "20000.5"}, lambda read: mpmath.exp(mpmath.mpc("20000.5", 1))),
    ("exp(x+0*i)", {"x": "-30000"}, lambda read: mpmath.exp(-30000)),
    # Near the edges: a modulus next to 1, tangents next to +-i, arguments
    # next to the branch points.
    ("log(1+x*i)", {"x": TWO_TO_MINUS_30},
     lambda read: mpmath.log(mpmath.mpc(1, mpmath.mpf(2) ** -30))),
    ("tan(x+40*i)", {"x": "0.5"}, lambda read: mpmath.tan(mpmath.mpc("0.5", 40))),
    ("asin(1+x*i)", {"x": TWO_TO_MINUS_30},
     lambda read: mpmath.asin(mpmath.mpc(1, mpmath.mpf(2) ** -30))),
    ("acos(x+i/1024)", {"x": "-1"},
     lambda read: mpmath.acos(mpmath.mpc(-1, mpmath.mpf(2) ** -10))),
    ("atan(x+1.0009765625*i)", {"x": TWO_TO_MINUS_30},
     lambda read: mpmath.atan(mpmath.mpc(mpmath.mpf(2) ** -30, "1.0009765625"))),
    ("sqrt(-4+x*i)", {"x": TWO_TO_MINUS_30},
     lambda read: mpmath.sqrt(mpmath.mpc(-4, mpmath.mpf(2) ** -30))),
])
def test_large_and_near_edge_arguments(expression, values, exact, precision):
    check(expression, values, exact, precision)


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("expression, values, exact", [
    ("(x+i)^2.5", {"x": "0.75"},
     lambda read: mpmath.power(mpmath.mpc("0.75", 1), mpmath.mpf("2.5"))),
    ("(x+i)^(0.5-2*i)", {"x": "-3"},
     lambda read: mpmath.power(mpmath.mpc(-3, 1), mpmath.mpc("0.5", -2))),
    ("(x+0*i)^2.5", {"x": "3"}, lambda read: mpmath.power(3, mpmath.mpf("2.5"))),
    ("(x+0*i)^0.5", {"x": "-4"}, lambda read: mpmath.mpc(0, 2)),
    ("(x+0*i)^(1/3)", {"x": "-8"},
     lambda read: mpmath.power(-8, read(mpmath.mpf(1) / 3))),
    ("(x+i)^100", {"x": "1"}, lambda read: mpmath.mpc(-(2**50), 0)),
    ("(x+i)^-7", {"x": "0.75"}, lambda read: mpmath.power(mpmath.mpc("0.75", 1), -7)),
    # half-integer exponents, by the square root
    ("(x-3*i)^-3.5", {"x": "-2"}, lambda read: mpmath.power(mpmath.mpc(-2, -3), mpmath.mpf("-3.5"))),
    ("(x+i)^12345.5", {"x": "0.001"},
     lambda read: mpmath.power(mpmath.mpc(read("0.001"), 1), mpmath.mpf("12345.5"))),
    ("i^i", {}, lambda read: mpmath.exp(-mpmath.pi / 2)),
    ("(x+0*i)^(x+0*i)", {"x": "1e-8"},
     lambda read: mpmath.power(read("1e-8"), read("1e-8"))),
])
def test_power(expression, values, exact, precision):
    check(expression, values, exact, precision)


@pytest.mark.parametrize("precision", [16, 8192])
@pytest.mark.parametrize("expression, value, expected", [
    ("sqrt(x+0*i)", "-4", "0+i*(2)"),
    ("(x+0*i)^0.5", "-4", "0+i*(2)"),
    ("(x+i)^2", "1", "0+i*(2)"),
    ("exp(x+0*i)", "0", "1+i*(0)"),
    ("log(x+0*i)", "1", "0+i*(0)"),
    ("asin(x+0*i)", "0", "0+i*(0)"),
])
def test_exact_results(expression, value, expected, precision):
    assert Ostrel(expression, precision).get({"x": value}) == expected


# Parts of extreme size or spread: a right value, or ValueError where the
# function's time would grow beyond its bounds. Either way an answer comes back.
EXTREME_CASES = [
    ("asin(0.5+x*i)", "1e-1000000"), ("acos(0.5+x*i)", "1e-10000"), ("atan(1+x*i)", "1e-1000000"),
    ("tan(x+1000000*i)", "1e-1000000"), ("(1+x*i)^2.5", "1e-1000000"), ("(i+x)^(x*i)", "1e-100000"),
    ("exp(x+i)", "1e-1000000"), ("sin(x+i)", "1e300000000"), ("(1+i)^x", "1e300000000"),
    ("asin(x+i)", "6e315652"), ("log(x+i)", "1e300000000"),
]


@pytest.mark.parametrize("precision", [16, 1024])
def test_extreme_parts_give_a_result(precision):
    output = run_isolated("""
        from ostrel import Ostrel
        for expression, value in {cases!r}:
            print(expression, value, flush=True)
            try:
                Ostrel(expression, {precision}).get({{"x": value}})
            except ValueError as refusal:
                assert "is not computed for arguments with" in str(refusal), refusal
        print("done")
        """.format(cases=EXTREME_CASES, precision=precision), timeout=120)
    assert output.strip().endswith("done")


# Parts far apart or of extreme size, where each part of the result must be
# right to its last digit, the tiny one too: tan's real part at a large |y|
# (about 2 sin 2x e^(-2|y|)), sin's at a huge real part, a part tens of
# thousands of binary places below the other.
def arc_tangent(z):
    """atan by formulas without cancellation for a small z (mpmath's atan takes
    the difference of two logarithms, which loses a small imaginary part)."""
    x, y = z.real, z.imag
    return mpmath.mpc(mpmath.atan2(2 * x, (1 - y) * (1 + y) - x * x) / 2,
                      mpmath.log1p(4 * y / (x * x + (1 - y) ** 2)) / 4)


@pytest.mark.parametrize("precision", [16, 64, 1024])
@pytest.mark.parametrize("expression, x, y", [
    ("tan(x+y*i)", "1", "1e5"),
    ("tan(x+y*i)", "1", "-1e6"),
    ("tan(x+y*i)", "-2.5", "3e7"),
    ("tan(x+y*i)", "1", "1e-300000"),
    ("tan(x+y*i)", "1e-40000", "0.75"),
    ("sin(x+y*i)", "1e39500", "0.5"),
    ("sin(x+y*i)", "1e100000", "1"),
    ("cos(x+y*i)", "1e100000", "1"),
    ("sin(x+y*i)", "1e-40000", "1e-40000"),
    ("cos(x+y*i)", "0.5", "1e-300000"),
    ("sin(x+y*i)", "2", "20000"),
    ("exp(x+y*i)", "1e5", "1e-40000"),
    ("exp(x+y*i)", "1e-300000", "1.5"),
    ("atan(x+y*i)", "1e-20000", "1e-100"),
    ("log(x+y*i)", "1.0000000001", "1e-20000"),
    ("log(x+y*i)", "1e300000", "1e-300000"),
    ("sqrt(x+y*i)", "-1", "1e-300000"),
    ("(x+0*i)^(y+0*i)", "1e20000", "1000.5"),
    ("(x+0*i)^(y+0*i)", "1e-300000", "-2.25"),
])
def test_parts_far_apart(expression, x, y, precision):
    functions = {"tan": mpmath.tan, "sin": mpmath.sin, "cos": mpmath.cos, "exp": mpmath.exp,
                 "atan": arc_tangent, "log": mpmath.log, "sqrt": mpmath.sqrt}

    def exact(read):
        if expression.startswith("("):
            return mpmath.power(read(x), read(y))
        return functions[expression.split("(")[0]](mpmath.mpc(read(x), read(y)))

    check(expression, {"x": x, "y": y}, exact, precision)


@pytest.mark.parametrize("precision", [16, 64, 1024, 8192])
@pytest.mark.parametrize("x, y, expected", [
    ("0.5", "1e315000", "0+i*(1)"),
    ("1", "1e9", "0+i*(1)"),
    ("1", "-1e9", "0+i*(-1)"),
    ("2", "1e9", "-0+i*(1)"),
])
def test_tangent_beyond_the_real_part_range(x, y, expected, precision):
    """Past |y| = 2^32 the real part is below every part's range: a zero with
    the sign of sin 2x."""
    assert Ostrel("tan(x+y*i)", precision).get({"x": x, "y": y}) == expected


# asin and acos of parts far apart or huge: each part to its last digit, the
# tiny ones too. mpmath works at the parts' spread in extra digits, so that no
# cancellation in its formulas reaches the compared digits.
@pytest.mark.parametrize("precision", [16, 64, 1024])
@pytest.mark.parametrize("name, x, y, spread", [
    ("asin", "1e100", "1e-600", 700),
    ("acos", "1", "1e-700", 1400),
    ("asin", "1e-300", "1e-10000", 10000),
    ("asin", "-0.3", "1e-700", 1400),
    ("asin", "0.9", "-1e-700", 1400),
    ("acos", "-0.9", "1e-700", 1400),
    ("acos", "5", "-1e-700", 1400),
    ("asin", "-1", "-1e-700", 1400),
    ("acos", "1e-700", "2.5", 1400),
    ("asin", "1e700", "-1", 1400),
    ("acos", "-1e700", "1", 1400),
    ("acos", "1e-700", "1e700", 1400),
    ("asin", "1e5000", "0", 0),
    ("acos", "-1e5000", "0", 0),
])
def test_arc_sine_and_cosine_of_parts_far_apart(name, x, y, spread, precision):
    function = {"asin": mpmath.asin, "acos": mpmath.acos}[name]

    def exact(read):
        with mpmath.workdps(precision + spread + 60):
            if y == "0":
                # x+0i: the library's side of the cut, below the axis for x > 1
                # and above it for x < -1
                return function(mpmath.mpc(read(x), mpmath.mpf("-1e-30000" if x[0] != "-" else "1e-30000")))
            return function(mpmath.mpc(read(x), read(y)))

    check("{}(x+y*i)".format(name), {"x": x, "y": y}, exact, precision)


@pytest.mark.parametrize("expression, values, bound", [
    ("atan(x+y*i)", {"x": "1e5000", "y": "1"}, "2^16384"),
    ("sin(x+y*i)", {"x": "1e3000000", "y": "1"}, "a real part of 2^4194304"),
    ("sin(x+y*i)", {"x": "1e1262612", "y": "1"}, "a real part of 2^4194304"),
    ("tan(x+0*i)", {"x": "1e1262612"}, "a real part of 2^4194304"),
    ("cos(x+0*i)", {"x": "-1e1262612"}, "a real part of 2^4194304"),
    ("exp(x+y*i)", {"x": "1", "y": "1e1262612"}, "an imaginary part of 2^4194304"),
    # with an infinite other part, whose result takes the signs of sin x and cos x
    ("sin(x+sqrt(0*i-y))", {"x": "1e3000000", "y": "inf"}, "a real part of 2^4194304"),
    ("exp(x*i-y)", {"x": "1e3000000", "y": "inf"}, "an imaginary part of 2^4194304"),
    ("(x+y*i)^2", {"x": "1", "y": "1e-30000"}, "2^65536"),
])
def test_beyond_the_bounds_is_refused(expression, values, bound):
    with pytest.raises(ValueError, match=r"^Complex \w+ is not computed for arguments with .*" +
                       bound.replace("^", r"\^")):
        Ostrel(expression, 64).get(values)


# Huge real parts just below the bound 2^4194304 and at 1e1000000, reduced by
# Arb's pi: x+0i (whose zero imaginary part MPC signs by the other function:
# sin(x+0i) = sin x + 0i cos x, cos(x+0i) = cos x - 0i sin x, tan keeps it),
# x+0.5i and exp(ix).
HUGE_PARTS = ["1e1262000", "-9.87654321e1262000", "1e1000000"]


def zero_with_sign(negative):
    return mpmath.mpf("-0") if negative else mpmath.mpf(0)


@pytest.mark.parametrize("precision", [16, 1024])
@pytest.mark.parametrize("x", HUGE_PARTS)
@pytest.mark.parametrize("expression, exact", [
    ("sin(x+0*i)", lambda v: mpmath.mpc(mpmath.sin(v), 0)),
    ("cos(x+0*i)", lambda v: mpmath.mpc(mpmath.cos(v), 0)),
    ("tan(x+0*i)", lambda v: mpmath.mpc(mpmath.tan(v), 0)),
    ("sin(x+0.5*i)", lambda v: mpmath.sin(mpmath.mpc(v, "0.5"))),
    ("cos(x-0.5*i)", lambda v: mpmath.cos(mpmath.mpc(v, "-0.5"))),
    ("exp(i*x)", lambda v: mpmath.mpc(mpmath.cos(v), mpmath.sin(v))),
])
def test_huge_real_parts_are_reduced(expression, exact, x, precision):
    check(expression, {"x": x}, lambda read: exact(read(x)), precision)


@pytest.mark.parametrize("x", HUGE_PARTS)
def test_zero_parts_of_huge_arguments_are_signed_as_mpc_signs_them(x):
    text = {e: Ostrel(e, 16).get({"x": x}) for e in ("sin(x+0*i)", "cos(x+0*i)", "tan(x+0*i)")}
    with mpmath.workprec(part_bits(16)):
        v = +mpmath.mpf(x)
    with oracle(16, LAST_DIGIT_GUARD):
        sine, cosine = mpmath.sin(v), mpmath.cos(v)
    assert text["sin(x+0*i)"].endswith("+i*(-0)" if cosine < 0 else "+i*(0)")
    assert text["cos(x+0*i)"].endswith("+i*(-0)" if sine > 0 else "+i*(0)")
    assert text["tan(x+0*i)"].endswith("+i*(0)")


@pytest.mark.parametrize("n", [-2147483648, 2147483648, -2147483649, 4294967295, -4294967295])
def test_integer_exponents_below_two_to_the_32(n):
    """(-1 + e i)^n with e = 1e-19000: parts far apart, an exponent beyond 2^30
    (the integer path takes every exponent below 2^32 in magnitude). By the
    binomial series it is (-1)^n (1 - n e i) to within n^2 e^2."""
    sign = -1 if n % 2 else 1
    check("(x+y*i)^n", {"x": "-1", "y": "1e-19000", "n": str(n)},
          lambda read: mpmath.mpc(sign, -sign * n * read("1e-19000")), 32)


@pytest.mark.parametrize("x", [2**100, -3 * 2**200, 2**3000 + 2**2990])
@pytest.mark.parametrize("precision", [16, 64])
def test_infinite_parts_take_the_signs_of_the_sine_and_cosine(x, precision):
    """An infinite part beside a finite one far beyond the reach of the number's own digits:
    the infinities carry the true signs of sin x and cos x (the part x is exact in binary)."""
    with mpmath.workdps(1100):
        sine, cosine = mpmath.sin(x), mpmath.cos(x)

    def infinity(sign):
        return "inf" if sign > 0 else "-inf"

    expected = {
        "sin(x+sqrt(0*i-y))": (infinity(sine), infinity(cosine)),
        "cos(x+sqrt(0*i-y))": (infinity(cosine), infinity(-sine)),
        "exp(x*i+y)": (infinity(cosine), infinity(sine)),
    }
    for expression, (real, imag) in expected.items():
        result = Ostrel(expression, precision).get({"x": str(x), "y": "inf"})
        assert result == "%s+i*(%s)" % (real, imag), expression


@pytest.mark.parametrize("x", HUGE_PARTS)
def test_infinite_parts_beside_a_huge_part_take_the_signs_of_the_sine_and_cosine(x):
    """The same with a part just below the bound, which Arb's pi reduces."""
    with mpmath.workprec(part_bits(16)):
        v = +mpmath.mpf(x)
    with oracle(16, LAST_DIGIT_GUARD):
        sine, cosine = mpmath.sin(v), mpmath.cos(v)

    def infinity(sign):
        return "inf" if sign > 0 else "-inf"

    assert Ostrel("sin(x+sqrt(0*i-y))", 16).get({"x": x, "y": "inf"}) == "%s+i*(%s)" % (
        infinity(sine), infinity(cosine))
    assert Ostrel("exp(x*i+y)", 16).get({"x": x, "y": "inf"}) == "%s+i*(%s)" % (infinity(cosine), infinity(sine))
