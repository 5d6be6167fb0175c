"""Complex powers whose phase the turns of the base decide: bases on an axis
or a diagonal, tiny exponents, exponents that turn the base by whole quarter
turns.

Tiny exponents (a negative base to 1e-67108864) took MPC's pow minutes, at a
precision that grows with the exponent's size; they are computed in a fresh
interpreter, so that a hang fails the tests instead of stopping them. Each
part is the correctly rounded value (mpmath at many more bits, the inputs as
the parts hold them); the parts of a result beyond the range carry the signs
of the cosine and sine of the exact phase, and the zero parts of a result on
an axis MPC's signs (gmpy2's MPC at an ordinary exponent of the same signs).
"""

import json
import re
from fractions import Fraction

import gmpy2
import mpmath
import pytest

from conftest import assert_within_last_digit, binary_nearest, oracle, part_bits, run_isolated
from ostrel import Ostrel

ORACLE_BITS = 256
_COMPLEX_TEXT = re.compile(r"^(.*)\+i\*\((.*)\)$")
_PAIR_TEXT = re.compile(r"^\((.*),(.*)\)$")

# (expression, values, base and exponent of x and y, whether the result is
# real): every part of the result rounds to a neighbour of 1 or to a tiny
# multiple of the exponent, but for the last few.
I = mpmath.mpc(0, 1)
TINY_EXPONENTS = [
    ("(y^x)+0*i", {"x": "1e-1000000", "y": "-1"}, lambda x, y: (y, x), False),
    ("(y^x)+0*i", {"x": "1e-3000000", "y": "-1"}, lambda x, y: (y, x), False),
    ("(y^x)+0*i", {"x": "1e-67108864", "y": "-1"}, lambda x, y: (y, x), False),
    ("(y^x)+0*i", {"x": "-1e-67108864", "y": "-1"}, lambda x, y: (y, x), False),
    ("(y^x)+0*i", {"x": "3e-300", "y": "-1"}, lambda x, y: (y, x), False),
    ("(y^x)+0*i", {"x": "1e-1000000", "y": "-3"}, lambda x, y: (y, x), False),
    ("(y^x)+0*i", {"x": "-2e-3000000", "y": "-0.5"}, lambda x, y: (y, x), False),
    ("(y^x)+0*i", {"x": "1e-67108864", "y": "-2e19000"}, lambda x, y: (y, x), False),
    ("(y^x)+0*i", {"x": "1e-1000000", "y": "-1e-1000000"}, lambda x, y: (y, x), False),
    ("(y*i)^x", {"x": "1e-1000000", "y": "1"}, lambda x, y: (y * I, x), False),
    ("(y*i)^x", {"x": "-1e-67108864", "y": "-0.5"}, lambda x, y: (y * I, x), False),
    ("(y+y*i)^x", {"x": "1e-3000000", "y": "-1.5"}, lambda x, y: (y + y * I, x), False),
    ("y^(x*i)", {"x": "1e-1000000", "y": "-1"}, lambda x, y: (y, x * I), True),
    ("(y*i)^(x*i)", {"x": "-1e-67108864", "y": "1"}, lambda x, y: (y * I, x * I), True),
    ("(y*i)^(x+x*i)", {"x": "1e-1000000", "y": "-1"}, lambda x, y: (y * I, x + x * I), False),
    ("y^(x+x*i)", {"x": "1e-1000000", "y": "-3"}, lambda x, y: (y, x + x * I), False),
    ("y^(1+x*i)", {"x": "1e-19000", "y": "-1"}, lambda x, y: (y, 1 + x * I), True),
    # A tiny real part of the exponent beside an ordinary imaginary one: the
    # whole quarter turns of u arg z are taken exactly, the fraction kept.
    ("y^(-x+x*i)", {"x": "1e-30", "y": "-3"}, lambda x, y: (y, -x + x * I), False),
    ("y^(-x+2*i)", {"x": "1e-300", "y": "-3"}, lambda x, y: (y, -x + 2 * I), False),
    ("(y*i)^(-x+0.5*i)", {"x": "1e-300", "y": "2"}, lambda x, y: (y * I, -x + 0.5 * I), False),
]


def texts_of(cases, precision, derivative=None):
    """The results of (expression, values) `cases` at `precision`, from a fresh interpreter."""
    source = """
        import json
        from ostrel import Ostrel
        texts = []
        for expression, values in json.loads({cases!r}):
            tree = Ostrel(expression, {precision})
            texts.append(tree.get_derivative({derivative!r}, values) if {derivative!r} else tree.get(values))
        print(json.dumps(texts))
    """.format(cases=json.dumps(cases), precision=precision, derivative=derivative)
    return json.loads(run_isolated(source, timeout=120))


def read(text, bits):
    """A value text as a part of `bits` bits holds it."""
    with mpmath.workprec(bits + 100):
        value = mpmath.mpf(text)
    with mpmath.workprec(bits):
        return +value


def rounded_parts(value, bits):
    with mpmath.workprec(bits):
        return +value.real, +value.imag


@pytest.fixture(scope="module", params=[16, 64, 1024, 8192])
def tiny_exponent_texts(request):
    cases = [(expression, values) for expression, values, _, _ in TINY_EXPONENTS]
    return request.param, texts_of(cases, request.param)


@pytest.mark.parametrize("case", range(len(TINY_EXPONENTS)))
def test_tiny_exponents_correctly_rounded(tiny_exponent_texts, case):
    precision, texts = tiny_exponent_texts
    expression, values, operands, real_result = TINY_EXPONENTS[case]
    bits = part_bits(precision)
    with oracle(precision):
        x, y = (read(values[name], bits) for name in "xy")
        with mpmath.workprec(bits + ORACLE_BITS):
            base, exponent = operands(x, y)
            exact = mpmath.exp(exponent * mpmath.log(mpmath.mpc(base)))
        real, imag = _COMPLEX_TEXT.match(texts[case]).groups()
        expected_real, expected_imag = rounded_parts(exact, bits)
        # a real result's imaginary part is zero (mpmath's, a rounding error)
        assert (read(real, bits), read(imag, bits)) == (expected_real, 0 if real_result else expected_imag), \
            (expression, values, texts[case][:80])


@pytest.mark.parametrize("precision", [16, 1024])
def test_derivatives_of_tiny_exponents(precision):
    """d/dx (-1)^x = i pi (-1)^x, by the rule log(a) a^b."""
    cases = [(expression, values) for expression, values, _, _ in TINY_EXPONENTS[:5]]
    texts = texts_of(cases, precision, derivative="x")
    bits = part_bits(precision)
    for (_, values), text in zip(cases, texts):
        with oracle(precision):
            x = read(values["x"], bits)
            with mpmath.workprec(bits + ORACLE_BITS):
                exact = mpmath.pi * I * mpmath.exp(mpmath.pi * I * x)
        assert_within_last_digit("{}+i*({})".format(*_PAIR_TEXT.match(text).groups()), exact, precision)


def held(text, bits):
    """A value text as a part of `bits` bits holds it, exactly."""
    return binary_nearest(Fraction(text), bits)


def quarter_turn_signs(turns):
    """The signs of cos and sin of `turns` pi/2 for an exact rational number of turns."""
    turns %= 4
    whole = int(turns)
    if turns == whole:
        return [(1, 0), (0, 1), (-1, 0), (0, -1)][whole]
    return [(1, 1), (-1, 1), (-1, -1), (1, -1)][whole]


# Diagonal bases x + yi (|x| = |y|, e eighth turns) to real exponents u with
# |z|^u beyond both ends of every range: the phase u e / 2 quarter turns is
# exact, and a whole number of quarter turns leaves a zero part (+0).
@pytest.mark.parametrize("precision", [16, 64, 1024])
@pytest.mark.parametrize("x, y, u, eighths", [
    ("1e-1000000", "1e-1000000", "1e300", 1),
    ("-2e19000", "-2e19000", "1e300", -3),
    ("1", "1", "1e300", 1),
    ("-3", "-3", "1e300", -3),
    ("1e19000", "1e19000", "-1e300", 1),
    ("1e-300", "-1e-300", "3e299", -1),
    ("1e19000", "1e19000", "40001", 1),
    ("1e19000", "-1e19000", "-40001", -1),
])
def test_exact_phases_beyond_the_range(x, y, u, eighths, precision):
    text = Ostrel("(x+y*i)^(u+0*i)", precision).get({"x": x, "y": y, "u": u})
    bits = part_bits(precision)
    square_modulus = 2 * held(x, bits) ** 2
    size = "inf" if (square_modulus > 1) == (held(u, bits) > 0) else "0"
    signs = quarter_turn_signs(held(u, bits) * eighths / 2)
    expected = tuple(("-" if sign < 0 else "") + size if sign else "0" for sign in signs)
    assert _COMPLEX_TEXT.match(text).groups() == expected, text


def zero_sign(part_text):
    assert float(part_text) == 0, part_text
    return -1 if part_text.startswith("-") else 1


def mpc_zero_sign(value):
    return -1 if gmpy2.is_signed(value) else 1


# Bases of modulus 1 on an axis to exponents u + vi whose real part turns them
# by whole quarter turns: a real or imaginary result whose zero part MPC signs
# (a half-integer u turns +-i by odd eighths, leaving no zero part).
ON_AN_AXIS = [(x, y, u) for x, y in [("-1", "0"), ("0", "1"), ("0", "-1")]
              for u in ["1", "-1", "2", "-2", "3", "-4", "0.5", "-0.5"] if x == "-1" or "." not in u]


@pytest.mark.parametrize("precision", [16, 1024])
@pytest.mark.parametrize("x, y, u", ON_AN_AXIS)
@pytest.mark.parametrize("v", ["1e-19000", "-1e-19000", "0.7", "-3"])
def test_zero_parts_on_an_axis_signed_as_mpc(x, y, u, v, precision):
    values = {"x": x, "y": y, "u": u, "v": v}
    text = Ostrel("(x+y*i)^(u+v*i)", precision).get(values)
    reference = gmpy2.mpc(complex(float(x), float(y))) ** gmpy2.mpc(float(u), -0.7 if v.startswith("-") else 0.7)
    real, imag = _COMPLEX_TEXT.match(text).groups()
    if reference.imag == 0:
        assert zero_sign(imag) == mpc_zero_sign(reference.imag), (values, text)
    else:
        assert reference.real == 0
        assert zero_sign(real) == mpc_zero_sign(reference.real), (values, text)


# Pure imaginary bases (x*i has a zero real part of the sign of x, 0+x*i a
# +0 one) to integer powers: the one part correctly rounded, the other a zero
# that MPC signs (gmpy2's MPC signs exact powers of +-i otherwise than MPC
# 1.3: those are compared with the linked MPC in complex_power_test.cpp).
@pytest.mark.parametrize("precision", [16, 1024])
@pytest.mark.parametrize("form, zero_follows_x", [("(x*i)^n", True), ("(0+x*i)^n", False)])
@pytest.mark.parametrize("x", ["1.3", "-1.3", "-0.7", "3.7e-5"])
@pytest.mark.parametrize("n", [1, 2, 3, 4, 5, 6, 7, 8, -1, -2, -3, -4, -5, -6, 1000001, 1000002, -1000003,
                               -1000004])
def test_pure_imaginary_integer_powers(form, zero_follows_x, x, n, precision):
    text = Ostrel(form, precision).get({"x": x, "n": str(n)})
    bits = part_bits(precision)
    real, imag = _COMPLEX_TEXT.match(text).groups()
    real_result = n % 2 == 0
    with oracle(precision), mpmath.workprec(bits + ORACLE_BITS):
        exact = (mpmath.mpf(held(x, bits).numerator) / held(x, bits).denominator * I) ** n
    expected = rounded_parts(exact, bits)[0 if real_result else 1]
    assert read(real if real_result else imag, bits) == expected, text
    zero = -0.0 if zero_follows_x and x.startswith("-") else 0.0
    reference = gmpy2.mpc(complex(zero, float(x))) ** n
    assert zero_sign(imag if real_result else real) == mpc_zero_sign(reference.imag if real_result else reference.real), text
