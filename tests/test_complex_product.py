"""Complex multiplication: each part correctly rounded, against the exact
product of the operands' binary values (Python fractions), with the library's
signed zeros and non-finite parts."""

import re
import sys
from fractions import Fraction

import mpmath
import pytest

from ostrel import Ostrel
from test_complex_division import exact, part_bits, parts_of, rounded

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)  # 8192-digit value texts

PRECISIONS = [16, 24, 64, 1024, 8192]


def decimal_text(value):
    """The exact decimal text of a fraction whose denominator is a power of two."""
    places = value.denominator.bit_length() - 1
    assert value.denominator == 1 << places
    digits = str(abs(value.numerator) * 5 ** places).rjust(places + 1, "0")
    sign = "-" if value < 0 else ""
    return "%s%s.%s" % (sign, digits[:len(digits) - places] or "0", digits[len(digits) - places:] or "0")


def expected_product(texts, bits):
    x, y, u, v = (exact(text, bits) for text in texts)
    return rounded(x * u - y * v, bits), rounded(x * v + y * u, bits)


@pytest.mark.parametrize("precision", PRECISIONS)
@pytest.mark.parametrize("x, y, u, v", [
    ("-1.2", "0.7", "0.45", "-0.8"),  # the real part cancels to 0.02
    ("3", "1.0000000000000000000000000000000000000001", "1", "3"),
    ("1.1", "0.3", "0.3", "-1.1"),  # the imaginary part cancels
    ("1e-300", "1e300", "1e300", "-1e-300"),
    ("1e-100000", "1", "1", "1e-100000"),
    ("123456.789", "-0.000123", "-98765.4321", "7.7e-5"),
    ("1.5", "2.5", "2", "4"),  # exact parts: -7 and 11
])
def test_parts_correctly_rounded(x, y, u, v, precision):
    bits = part_bits(precision)
    text = Ostrel("(x+y*i)*(u+v*i)", precision).get({"x": x, "y": y, "u": u, "v": v}, precision + 20)
    assert parts_of(text, bits) == expected_product((x, y, u, v), bits)


@pytest.mark.parametrize("precision", PRECISIONS)
def test_square_near_one(precision):
    """(x+i)^2 with x = 1 + 2^-(b/2+8): x^2 - 1 keeps every bit."""
    bits = part_bits(precision)
    x = decimal_text(1 + Fraction(1, 2 ** (bits // 2 + 8)))
    text = Ostrel("(x+i)*(x+i)", precision).get({"x": x}, precision + 20)
    assert parts_of(text, bits) == expected_product((x, "1", x, "1"), bits)


@pytest.mark.parametrize("expression, expected", [
    ("(1+i)*(1+i)", "0+i*(2)"),  # an exact zero from equal products: +0
    ("(1+i)*(1-i)", "2+i*(0)"),
    ("(-1-i)*(-1+i)", "2+i*(0)"),
    ("(2-3*i)*(-2-3*i)", "-13+i*(0)"),
    ("(0*i-1)*(x*i)", "-0+i*(-3)"),  # zero parts: the library's product
    ("(x+0*i)*(0-i)", "0+i*(-3)"),
])
def test_zero_parts_keep_the_library_signs(expression, expected):
    for precision in (16, 1024, 8192):
        assert Ostrel(expression, precision).get({"x": "3"}) == expected


def full_width_text(seed, bits):
    """A part of every bit: an odd mantissa of `bits` bits times 2^-bits."""
    value = Fraction(int("".join(str((seed * k * k + 7 * k) % 10) for k in range(bits)))
                     % (1 << bits) | 1 << (bits - 1) | 1, 1 << bits)
    return decimal_text(value if seed % 2 else -value)


@pytest.mark.parametrize("precision", [64, 1024, 8192])
@pytest.mark.parametrize("expression, operands", [
    ("(x+0*i)*(u+v*i)", ("x", "0", "u", "v")),
    ("(y*i)*(u+v*i)", ("0", "y", "u", "v")),
    ("(x+y*i)*(v*i)", ("x", "y", "0", "v")),
    ("(x+y*i)*(u+0*i)", ("x", "y", "u", "0")),
    ("y*i", ("y", "0", "0", "1")),
    ("(x+0*i)*(2.5+v*i)", ("x", "0", "2.5", "v")),
])
def test_full_width_products_with_zero_parts(expression, operands, precision):
    """One real product a part, each rounded once, as the library's four
    products give them; `operands` names x + y i and u + v i."""
    bits = part_bits(precision)
    values = {name: full_width_text(seed, bits) for seed, name in enumerate("xyuv", 3)}
    used = {name: text for name, text in values.items() if name in expression}
    text = Ostrel(expression, precision).get(used, precision + 20)
    texts = tuple(values.get(name, name) for name in operands)
    assert parts_of(text, bits) == expected_product(texts, bits)


@pytest.mark.parametrize("x, y, expected", [
    ("inf", "1", "inf+i*(inf)"),
    ("inf", "-inf", "-inf+i*(nan)"),  # x y - 1 and x + y: inf - inf
    ("nan", "1", "nan+i*(nan)"),
])
def test_non_finite_parts_keep_the_library_product(x, y, expected):
    """(x+i)(y+i) = (xy - 1) + (x + y)i, as the library's four products give it."""
    for precision in (16, 1024):
        assert Ostrel("(x+i)*(y+i)", precision).get({"x": x, "y": y}) == expected


def test_products_beyond_the_range_keep_the_library_product():
    """(x+xi)(x-xi) for x = 2^(2^30 + 100): 2x^2 and -x^2 + x^2 overflow as
    products; the library gives inf and the NaN of inf - inf."""
    tree = Ostrel("(x+x*i)*(x-x*i)", 16)
    assert tree.get({"x": "1e330000000"}) in ("inf+i*(nan)", "inf+i*(-nan)")


def test_derivative_products_are_correctly_rounded():
    """d/dt of (t(x+yi))(u+vi) is the walk's product (u+vi)(x+yi), whose real
    part cancels."""
    precision = 16
    bits = part_bits(precision)
    values = {"t": "1", "x": "-1.2", "y": "0.7", "u": "0.45", "v": "-0.8"}
    text = Ostrel("(t*(x+y*i))*(u+v*i)", precision).get_derivative("t", values, precision + 20)
    assert parts_of(text, bits) == expected_product(("-1.2", "0.7", "0.45", "-0.8"), bits)


ALL_PRECISIONS = [16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 2048, 3072, 4096, 6144, 8192]


def edge_operands(case, bits):
    """x, y, u, v as fractions of `bits` bits for an edge of the exact sum and
    its one rounding."""
    two = Fraction(2)
    near_one = 1 - two ** -bits  # every bit set
    if case == "tie carries into a new bit":
        # 1 - 2^-b + 2^-(b+1): halfway, up to the even 1; the imaginary part
        # -(1 - 3 2^-(b+1)) is halfway, down to the even neighbour
        return near_one, two ** -(bits + 1), Fraction(1), Fraction(-1)
    if case == "cancels to a tie":
        # (1 + 2^-(b-1))^2 - 1 = 2^-(b-2) + 2^-(2b-2): halfway, down to 2^-(b-2)
        return 1 + two ** (1 - bits), Fraction(1), 1 + two ** (1 - bits), Fraction(1)
    if case == "cancels to one bit":
        # (1 + 2^-(b-1)) - 1 = 2^-(b-1), shifted up; 2 + 2^-(b-1) is halfway
        return 1 + two ** (1 - bits), Fraction(1), Fraction(1), Fraction(1)
    if case == "borrow below a power of two":
        # 1 - (1 - 2^-b) 2^-b = 1 - 2^-b + 2^-2b: below 1, a bit fewer on top
        return Fraction(1), near_one, Fraction(1), two ** -bits
    raise AssertionError(case)


EDGE_CASES = [
    "tie carries into a new bit",
    "cancels to a tie",
    "cancels to one bit",
    "borrow below a power of two",
]


@pytest.mark.parametrize("precision", ALL_PRECISIONS)
@pytest.mark.parametrize("case", EDGE_CASES)
def test_rounding_edges_at_every_precision(case, precision):
    bits = part_bits(precision)
    texts = [decimal_text(value) for value in edge_operands(case, bits)]
    x, y, u, v = texts
    text = Ostrel("(x+y*i)*(u+v*i)", precision).get({"x": x, "y": y, "u": u, "v": v}, precision + 20)
    assert parts_of(text, bits) == expected_product(texts, bits)


@pytest.mark.parametrize("precision", ALL_PRECISIONS)
@pytest.mark.parametrize("steps", [1, 3])
@pytest.mark.parametrize("depth", [
    lambda bits: 3 * bits,  # y v far below x u: it only breaks the tie
    lambda bits: 2 * bits - 1,  # the deepest that still only breaks it
    lambda bits: 2 * bits - 2,  # shallow enough to be added exactly
    lambda bits: bits + 1,
], ids=["far", "farthest", "aligned", "near"])
@pytest.mark.parametrize("side", [1, -1])
def test_ties_broken_by_a_small_product(side, depth, steps, precision):
    """x u = 1.5 (1 + k 2^-(b-1)) lies halfway between two parts, with the
    even one above it (k = 1) or below it (k = 3); y v = -+2^-depth moves
    it to one side, so it rounds there."""
    bits = part_bits(precision)
    x = 1 + steps * Fraction(2) ** (1 - bits)
    y = side * Fraction(2) ** -depth(bits)
    texts = [decimal_text(value) for value in (x, y, Fraction(3, 2), Fraction(-1))]
    text = Ostrel("(x+y*i)*(u+v*i)", precision).get(dict(zip("xyuv", texts)), precision + 20)
    assert parts_of(text, bits) == expected_product(texts, bits)


@pytest.mark.parametrize("precision", ALL_PRECISIONS)
@pytest.mark.parametrize("signs", [(1, 1), (-1, 1), (1, -1), (-1, -1)])
def test_exact_cancellation_is_positive_zero(signs, precision):
    """(x + y i)(y + x i) with parts of every bit: x y - y x is exactly +0,
    whatever the products' signs."""
    bits = part_bits(precision)
    x = signs[0] * (Fraction(2 ** bits - 3, 2 ** (bits - 1)))
    y = signs[1] * (Fraction(2 ** (bits - 1) + 5, 2 ** (bits + 7)))
    texts = [decimal_text(value) for value in (x, y, y, x)]
    text = Ostrel("(x+y*i)*(u+v*i)", precision).get(dict(zip("xyuv", texts)), precision + 20)
    real = text.split("+i*(")[0]
    assert real == "0"
    assert parts_of(text, bits) == expected_product(texts, bits)


@pytest.mark.parametrize("precision", [16, 1024, 8192])
@pytest.mark.parametrize("x, expected", [
    ("1e330000000", "inf+i*(0)"),  # x^2 beyond the range: the library's infinity
    ("-1e330000000", "inf+i*(-0)"),  # -x 0 + 0 (-x): -0 + -0
    ("1e-330000000", "0+i*(0)"),  # below it: zero
])
def test_zero_part_products_beyond_the_range(x, expected, precision):
    assert Ostrel("(x+0*i)*(x+0*i)", precision).get({"x": x}) == expected


def scaled_parts(text, bits, shift):
    """The parts of a result, times 2^-shift, as fractions."""
    real, imag = re.fullmatch(r"(.*)\+i\*\((.*)\)", text).groups()
    values = []
    for part in (real, imag):
        with mpmath.workprec(bits):
            sign, man, exp, _ = (+mpmath.mpf(part))._mpf_
        values.append((-1) ** sign * Fraction(int(man)) * Fraction(2) ** (int(exp) - shift))
    return tuple(values)


def scaled_text(value, shift, precision):
    """The decimal text of value * 2^shift, close enough to read back exactly."""
    with mpmath.workprec(4 * precision + 64):
        number = mpmath.mpf(value.numerator) / value.denominator * mpmath.mpf(2) ** shift
        return mpmath.nstr(number, precision + 20, min_fixed=1, max_fixed=0)


@pytest.mark.parametrize("precision", [16, 24, 48, 1024, 8192])
@pytest.mark.parametrize("end", ["top", "bottom"])
def test_parts_at_the_ends_of_the_exponent_range(end, precision):
    """x and y in the top (or bottom) binade of the part type, u and v near
    1, the parts in range; the oracle works on x 2^-shift and y 2^-shift."""
    bits = part_bits(precision)
    shift = 2 ** 31 - 1 - 2 * bits if end == "top" else -(2 ** 31) + 2 * bits
    x = Fraction(3, 2) + Fraction(1, 2 ** (bits - 1))
    y = Fraction(5, 4) + Fraction(3, 2 ** (bits - 1))
    u = Fraction(1, 2) + Fraction(7, 2 ** bits)  # halves x: the top stays in range
    v = Fraction(3, 4) + Fraction(5, 2 ** bits)
    if end == "bottom":
        u = 4 * u  # x u doubles: the real part stays in range, y v drops below it
    texts = {"x": scaled_text(x, shift, precision), "y": scaled_text(y, shift, precision),
             "u": decimal_text(u), "v": decimal_text(v)}
    text = Ostrel("(x+y*i)*(u+v*i)", precision).get(texts, precision + 20)
    assert scaled_parts(text, bits, shift) == (rounded(x * u - y * v, bits), rounded(x * v + y * u, bits))
