"""The calls of the range scan (tests/test_range_scan.py) and what the documents say
each gives: a class of result (finite, 0, inf, -inf, nan, for each part of a complex
result) or the documented exception, with mpmath's value where that is cheap.

Arguments are 10^k and just below it (9.99…9e(k-1)) of both signs: every decade
near 10^0 and near the ends of the real range (10^±67108864), every residue of k
modulo 8 at a few hundred exponents between, the zeros, infinities and NaN, and
the edges of each domain and of each refusal bound. Precisions cycle through all
18 within each kind of magnitude, so every precision meets every kind."""

import contextlib
import math
import sys

import mpmath

from conftest import PRECISIONS

REAL_EDGE = 67108864            # the real range: 10^-67108864 .. 10^67108864
# A binary part's range in decimal orders: from 10^646456960 at 16 digits down to
# 10^646440606 at 8192 (32-bit binary exponents, less the mantissa's bits).
COMPLEX_EDGE = 646448000
COMPLEX_BAND = 17000
TRIG_BOUND = 1500000            # real sin, cos, tan refuse 1e1500000 and more
REDUCED_BITS = 1 << 22          # complex sin, cos, tan (real part), exp (imaginary part)
BELOW = "9.999999999999999999999"   # a mantissa just below the next power of ten

REFUSED = "ValueError"
UNKNOWN = "unknown"             # finite, not zero, not cheap to compute
# 0^y for y < 0: the library's infinity, of either sign
ZERO_TO_NEGATIVE = "0^negative"
# The number library's formulas for a NaN or infinite part: any value, but a value
LIBRARY_FORMULAS = "library formulas"
# A power's modulus beyond the range: infinite parts with the phase's signs, or zero ones
BEYOND_THE_RANGE = "beyond the range"
EVERY_CLASS = frozenset({"finite", "0", "inf", "-inf", "nan"})


@contextlib.contextmanager
def long_texts():
    """Lifts Python 3.11's limit of 4300 digits on int/str conversions, which mpmath's
    reading of the domains' edges meets."""
    limit = getattr(sys, "get_int_max_str_digits", lambda: None)()
    if limit is not None:
        sys.set_int_max_str_digits(0)
    try:
        yield
    finally:
        if limit is not None:
            sys.set_int_max_str_digits(limit)


def exponents():
    """(kind, k) for every magnitude 10^k of the scan."""
    near_one = [("near 1", k) for k in range(-20, 21)]
    ends = [("range end", sign * k) for k in range(REAL_EDGE - 24, REAL_EDGE + 2) for sign in (1, -1)]
    between = []
    for j in range(256):
        k = int(21 * (REAL_EDGE / 40.0) ** (j / 255.0))
        k = max(24, min(k - k % 8 + j % 8, REAL_EDGE - 32))
        between += [("between", k), ("between", -k)]
    return near_one + ends + between


def magnitude_texts():
    """(kind, text) of 10^k or just below it, the sign alternating."""
    texts = []
    for index, (kind, k) in enumerate(exponents()):
        sign = "-" if index % 2 else ""
        texts.append((kind, sign + ("1e{}".format(k) if index // 2 % 2 == 0 else "{}e{}".format(BELOW, k - 1))))
    return texts


SPECIAL_TEXTS = ["0", "-0", "inf", "-inf", "nan", "1e67108865", "-1e67108865", "1e-67108865",
                 "1e67108864", "-1e-67108864"]


def mpf(text):
    return mpmath.mpf(text)


def order(value):
    """log10 |value| of a finite non-zero mpf, to a millionth of a decade: from its binary
    exponent and leading bits, cheap at any size."""
    mantissa, exponent = abs(value).man_exp
    bits = mantissa.bit_length()
    leading = mantissa >> (bits - 53) if bits > 53 else mantissa << (53 - bits)
    return (exponent + bits - 53) * 0.30102999566398120 + math.log10(leading)


def is_integer(value):
    return mpmath.isfinite(value) and value == mpmath.floor(value)


def is_odd(value):
    if not is_integer(value) or value == 0:
        return False
    mantissa, exponent = value.man_exp
    return exponent == 0 and mantissa % 2 == 1


# Classes -------------------------------------------------------------------------------

def real_classes(value, edge=REAL_EDGE, band=1):
    """The results the documents allow for an exact value (mpf), `edge` the decimal order of
    the range: beyond it an infinity of the value's sign or 0; within `band` of it either."""
    if isinstance(value, str):
        return {"finite"} if value == UNKNOWN else {"inf", "-inf"} if value == ZERO_TO_NEGATIVE else value
    if mpmath.isnan(value):
        return {"nan"}
    if mpmath.isinf(value):
        return {"inf" if value > 0 else "-inf"}
    if value == 0:
        return {"0"}
    size = order(value)
    infinity = "inf" if value > 0 else "-inf"
    if size > edge + band:
        return {infinity}
    if size > edge - band:
        return {"finite", infinity}
    if size < -edge - band:
        return {"0"}
    if size < -edge + band:
        return {"finite", "0"}
    return {"finite"}


def text_class(text):
    text = text.strip()
    if text.lstrip("+-") in ("nan", "inf"):
        return "nan" if "nan" in text else ("-inf" if text.startswith("-") else "inf")
    return "0" if mpmath.mpf(text) == 0 else "finite"


# Real operations -------------------------------------------------------------------------

def real_domain(name, x):
    """f(x) for a real function, the library's NaN outside the domain; UNKNOWN where
    mpmath's reduction would be costly."""
    nan = mpmath.mpf("nan")
    if name in ("sin", "cos", "tan"):
        if mpmath.isfinite(x) and x != 0 and order(x) >= TRIG_BOUND:
            return REFUSED
        if mpmath.isfinite(x) and x != 0 and order(x) > 1000:
            return UNKNOWN
        return getattr(mpmath, name)(x) if mpmath.isfinite(x) else nan
    if name in ("asin", "acos"):
        return getattr(mpmath, name)(x) if abs(x) <= 1 else nan
    if name == "atan":
        return mpmath.atan(x)
    if name == "log":
        return nan if x < 0 or mpmath.isnan(x) else (mpmath.mpf("-inf") if x == 0 else mpmath.log(x))
    if name == "sqrt":
        return nan if x < 0 or mpmath.isnan(x) else mpmath.sqrt(x)
    if name == "exp":
        if mpmath.isfinite(x) and abs(x) > 10 ** 9:
            return mpmath.mpf("inf") if x > 0 else mpmath.mpf(0)
        return mpmath.exp(x)
    if name == "sign":      # the library's sign of NaN is 1
        return mpmath.mpf(1) if mpmath.isnan(x) else mpmath.mpf(mpmath.sign(x))
    if name == "abs":
        return abs(x)
    raise KeyError(name)


def real_derivative(name, x):
    """The value of each rule of docs/guide.md's derivatives at x."""
    nan = mpmath.mpf("nan")
    if name in ("sign", "abs"):
        return mpmath.mpf(0) if name == "sign" else real_domain("sign", x)
    if mpmath.isnan(x):
        return nan
    if name in ("sin", "cos", "tan"):
        other = real_domain("cos" if name != "cos" else "sin", x)
        if other in (REFUSED, UNKNOWN) or name != "tan":
            return other if isinstance(other, str) or name == "sin" else -other
        return 1 / other ** 2
    if name in ("asin", "acos"):
        if abs(x) == 1:
            return REFUSED
        if abs(x) > 1:
            return nan
        return (1 if name == "asin" else -1) / mpmath.sqrt((1 - x) * (1 + x))
    if name == "atan":
        return 1 / (1 + x * x)
    if name == "log":
        return REFUSED if x == 0 else 1 / x     # the rule 1/x, also where log is NaN
    if name == "sqrt":
        return REFUSED if x == 0 else (nan if x < 0 else 1 / (2 * mpmath.sqrt(x)))
    if name == "exp":
        return real_domain("exp", x)
    if name == "sign":
        return mpmath.mpf(0)
    if name == "abs":
        return mpmath.mpf(mpmath.sign(x))
    raise KeyError(name)


def real_power(x, y):
    """x^y as the documents say: NaN for a negative base and a non-integer exponent,
    beyond the range an infinity or 0, decided from the orders; the library's special
    values (C99's pow) for zeros, infinities and NaN."""
    nan, inf = mpmath.mpf("nan"), mpmath.mpf("inf")
    if y == 0 or x == 1:
        return mpmath.mpf(1)
    if mpmath.isnan(x) or mpmath.isnan(y):
        return nan
    if mpmath.isinf(y):
        if x == -1:
            return mpmath.mpf(1)
        return inf if (abs(x) > 1) == (y > 0) else mpmath.mpf(0)
    odd = is_odd(y)
    if mpmath.isinf(x):
        if x > 0:
            return inf if y > 0 else mpmath.mpf(0)
        return (-inf if odd else inf) if y > 0 else mpmath.mpf(0)
    if x == 0:
        return mpmath.mpf(0) if y > 0 else ZERO_TO_NEGATIVE
    if x < 0 and not is_integer(y):
        return nan
    sign = -1 if x < 0 and odd else 1
    size = y * order(x)
    if size > REAL_EDGE + 2:
        return sign * inf
    if size < -REAL_EDGE - 2:
        return mpmath.mpf(0)
    return sign * mpmath.power(abs(x), y)


def real_arithmetic(operator, x, y):
    if operator == "/" and y == 0:
        return REFUSED
    if operator == "*" and (mpmath.isinf(x) and y == 0 or mpmath.isinf(y) and x == 0):
        return mpmath.mpf("nan")
    return {"+": lambda: x + y, "-": lambda: x - y, "*": lambda: x * y, "/": lambda: x / y}[operator]()


# Complex operations ----------------------------------------------------------------------

def binary_order(value):
    """floor(log2 |value|) of a finite non-zero mpf, exactly."""
    mantissa, exponent = value.man_exp
    return exponent + mantissa.bit_length() - 1


def beyond_bounds(name, z):
    """Whether the finite parts of z lie beyond the function's bounds (docs/numerics.md)."""
    x, y = z.real, z.imag
    if not (mpmath.isfinite(x) and mpmath.isfinite(y)):
        return False
    if name in ("sin", "cos", "tan", "exp"):
        reduced = y if name == "exp" else x
        return reduced != 0 and binary_order(reduced) >= REDUCED_BITS
    if name == "atan":
        return spread_beyond(x, y, 1 << 14, 1 << 17)
    return False


def spread_beyond(x, y, largest, spread):
    if x == 0 and y == 0:
        return False
    if x == 0 or y == 0:
        return binary_order(y if x == 0 else x) >= largest
    larger, smaller = sorted((binary_order(x), binary_order(y)), reverse=True)
    return larger >= largest or larger - smaller >= spread


def representative(name, z):
    """z with a part whose reduction by pi would be costly in mpmath replaced by one of the
    same sign (the function's factors cos and sin stay finite and non-zero), and an
    exponential's argument beyond every overflow clamped; the second value says whether
    infinite parts may then take either sign."""
    x, y = z.real, z.imag
    relaxed = False
    reduced, grown = (y, x) if name == "exp" else (x, y)
    if name in ("sin", "cos", "tan", "exp"):
        if reduced != 0 and mpmath.isfinite(reduced) and order(reduced) > 1000:
            reduced, relaxed = mpmath.sign(reduced), True
        if mpmath.isfinite(grown) and grown != 0 and order(grown) > 12:
            grown = mpmath.sign(grown) * mpmath.mpf(10) ** 12
    if name == "exp":
        return mpmath.mpc(grown, reduced), relaxed
    return mpmath.mpc(reduced, grown), relaxed


def complex_function(name, z):
    if beyond_bounds(name, z):
        return REFUSED
    if name == "abs":
        # Boost.Math's hypot: OverflowError for an infinite part, but NaN for an
        # infinite real part beside a NaN; NaN for a NaN beside a finite part.
        if mpmath.isinf(z.real):
            return mpmath.mpc(mpmath.nan, 0) if mpmath.isnan(z.imag) else "OverflowError"
        if mpmath.isinf(z.imag):
            return "OverflowError"
        if mpmath.isnan(z.real) or mpmath.isnan(z.imag):
            return mpmath.mpc(mpmath.nan, 0)
        return mpmath.mpc(abs(z), 0)
    if not (mpmath.isfinite(z.real) and mpmath.isfinite(z.imag)):
        return LIBRARY_FORMULAS
    if name in ("sin", "tan", "asin", "atan") and abs(z) < mpmath.mpf(10) ** -1000:
        return z, False         # z (1 + O(z^2)), where mpmath's series would be slow
    z, relaxed = representative(name, z)
    return getattr(mpmath, name)(z), relaxed


def complex_derivative(name, z):
    """f'(z) by the rules; where the rule evaluates f's twin beyond its bounds, ValueError."""
    if name == "abs":
        return REFUSED
    if name in ("sin", "cos", "tan") and beyond_bounds("sin", z) or name == "exp" and beyond_bounds("exp", z):
        return REFUSED
    if not (mpmath.isfinite(z.real) and mpmath.isfinite(z.imag)):
        return LIBRARY_FORMULAS
    if name in ("log", "sqrt") and z == 0 or name in ("asin", "acos") and (z == 1 or z == -1):
        return REFUSED
    w, relaxed = representative(name, z)
    # The library's product of infinite parts is NaN: where cos, sin, exp or a square
    # overflow on the way, so may each part of the derivative.
    sizes = [order(part) for part in (z.real, z.imag) if part != 0]
    if sizes and max(sizes) > 9:
        relaxed = NAN_TOO
    rules = {
        "sin": lambda: mpmath.cos(w), "cos": lambda: -mpmath.sin(w),
        "tan": lambda: 1 / mpmath.cos(w) ** 2, "exp": lambda: mpmath.exp(w),
        "asin": lambda: 1 / mpmath.sqrt((1 - w) * (1 + w)), "acos": lambda: -1 / mpmath.sqrt((1 - w) * (1 + w)),
        "atan": lambda: 1 / (1 + w * w), "log": lambda: 1 / w, "sqrt": lambda: 1 / (2 * mpmath.sqrt(w)),
    }
    try:
        return rules[name](), relaxed
    except ZeroDivisionError:      # atan at +-i: the rule's quotient by zero is NaN
        return mpmath.mpc(mpmath.nan, mpmath.nan), False


NAN_TOO = "nan too"


def complex_power(z, w):
    """z^w as the documents say: refused beyond the bounds (a positive real base with a
    real exponent never), the library's formulas at a zero or non-finite part, and beyond
    the range infinite parts with the phase's signs (or zero ones)."""
    finite = all(mpmath.isfinite(p) for p in (z.real, z.imag, w.real, w.imag))
    positive_real = z.imag == 0 and z.real > 0 and w.imag == 0
    if finite and not positive_real and (spread_beyond(z.real, z.imag, 1 << 16, 1 << 16) or
                                         spread_beyond(w.real, w.imag, 1 << 10, 1 << 16)):
        return REFUSED
    if not finite or z == 0 or w == 0:
        return LIBRARY_FORMULAS
    if w.imag == 0 and is_integer(w.real) and abs(w.real) <= 64:
        return mpmath.power(z, int(w.real)), False
    exponent = w * mpmath.log(z)
    size = exponent.real / mpmath.log(10)
    if size > COMPLEX_EDGE + COMPLEX_BAND:
        return BEYOND_THE_RANGE
    if size < -COMPLEX_EDGE - COMPLEX_BAND:
        return mpmath.mpc(0, 0), False
    extra = int(order(exponent.imag)) if exponent.imag != 0 else 0
    with mpmath.workdps(mpmath.mp.dps + max(extra, 0)):
        return mpmath.exp(w * mpmath.log(z)), True


def complex_classes(value, relaxed=False):
    """The allowed classes of each part of a complex value. A zero part, or one far below
    the other (mpmath's exact zero, or its noise at the working precision), may be 0 or
    not; `relaxed` lets an infinite part take either sign, or (NAN_TOO) any part be NaN."""
    if value == LIBRARY_FORMULAS:
        return (EVERY_CLASS, EVERY_CLASS)
    if value == BEYOND_THE_RANGE:
        return ({"inf", "-inf", "0"}, {"inf", "-inf", "0"})
    if isinstance(value, str):
        return value
    pair = (value.real, value.imag)
    parts = []
    for index, part in enumerate(pair):
        classes = real_classes(part, COMPLEX_EDGE, COMPLEX_BAND)
        other = pair[1 - index]
        if part == 0 or mpmath.isfinite(other) and abs(part) <= abs(other) * mpmath.mpf(10) ** -40:
            classes |= {"finite", "0"}
        if relaxed and classes & {"inf", "-inf"}:
            classes |= {"inf", "-inf"}
        if relaxed == NAN_TOO:
            classes |= {"nan"}
        parts.append(classes)
    return tuple(parts)


def precision_cycle():
    """Precisions for successive calls: every one of the 18 in turn."""
    while True:
        for precision in PRECISIONS:
            yield precision
