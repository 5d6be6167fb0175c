"""Shared helpers: the supported precisions and an mpmath oracle for result texts."""

import contextlib
import os
import pathlib
import re
import subprocess
import sys
import textwrap
from fractions import Fraction

import mpmath
import pytest

PRECISIONS = (16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 2048, 3072, 4096,
              6144, 8192)

# Digits the oracle works with beyond the precision under test.
GUARD_DIGITS = 30

# Under AddressSanitizer (its runtime preloaded, as CONTRIBUTING shows) freed
# memory waits in quarantine and every call is slower: a test that bounds a
# process's resident memory or its time measures the sanitizer, not ostrel.
UNDER_SANITIZER = "asan" in os.environ.get("LD_PRELOAD", "")
MEASURES_MEMORY = pytest.mark.skipif(UNDER_SANITIZER, reason="AddressSanitizer keeps freed memory")

# The expression corpus of a public parser benchmark (OSTREL_CORPUS names
# another place).
CORPUS_DIR = pathlib.Path(
    os.environ.get("OSTREL_CORPUS", pathlib.Path(__file__).resolve().parent / "data" / "corpus"))

_COMPLEX_TEXT = re.compile(r"^(.*)\+i\*\((.*)\)$")
_PAIR_TEXT = re.compile(r"^\((.*),(.*)\)$")


# Digits beyond the written ones for the checks to the last digit.
LAST_DIGIT_GUARD = 40


@contextlib.contextmanager
def oracle(precision, guard_digits=GUARD_DIGITS):
    """mpmath working with `guard_digits` more decimal digits than `precision`."""
    # Python 3.11 limits int/str conversions to 4300 digits; mpmath needs more.
    limit = getattr(sys, "get_int_max_str_digits", lambda: None)()
    if limit is not None:
        sys.set_int_max_str_digits(0)
    try:
        with mpmath.workdps(precision + guard_digits):
            yield
    finally:
        if limit is not None:
            sys.set_int_max_str_digits(limit)


@pytest.fixture
def long_integer_texts():
    """Lifts Python 3.11's limit of 4300 digits on int/str conversions for a
    test (pytestmark = pytest.mark.usefixtures("long_integer_texts"))."""
    limit = getattr(sys, "get_int_max_str_digits", lambda: None)()
    if limit is not None:
        sys.set_int_max_str_digits(0)
    yield
    if limit is not None:
        sys.set_int_max_str_digits(limit)


def parse_number(text):
    """One real number as the library writes it ("inf", "-inf", "nan" included)."""
    text = text.strip()
    if text.lstrip("+-") == "nan":
        return mpmath.mpf("nan")
    return mpmath.mpf(text.lstrip("+") if text.lstrip("+-") == "inf" else text)


def parse_result(text):
    """A result text: real, "re+i*(im)" (get) or "(re,im)" (get_derivative)."""
    match = _COMPLEX_TEXT.match(text) or _PAIR_TEXT.match(text)
    if match:
        return mpmath.mpc(parse_number(match.group(1)), parse_number(match.group(2)))
    return parse_number(text)


def assert_close(text, expected, precision, lost_digits=1, abs_tol=0):
    """Checks a result text against an oracle value computed at higher precision.

    The relative error may reach 10**(lost_digits - precision); `abs_tol` admits
    results that should vanish (sin(pi)). Call it inside `oracle(precision)`.
    """
    actual = parse_result(text)
    expected = mpmath.mpmathify(expected)
    if mpmath.isnan(expected):
        assert mpmath.isnan(actual), (text, expected)
        return
    if mpmath.isinf(expected):
        assert actual == expected, (text, expected)
        return
    error = abs(actual - expected)
    bound = max(abs(expected) * mpmath.mpf(10) ** (lost_digits - precision), abs_tol)
    assert error <= bound, "{} differs from {} by {}".format(
        text, mpmath.nstr(expected, 30), mpmath.nstr(error, 5))


def assert_within_last_digit(text, expected, digits):
    """Each part of `text`, a result written with `digits` significant digits,
    within one unit in its last place of `expected`; zero and infinite parts
    exactly."""
    with oracle(digits, LAST_DIGIT_GUARD):
        actual = parse_result(text)
        expected = mpmath.mpc(expected)
        for name, got, want in (("real", actual.real, expected.real),
                                ("imaginary", actual.imag, expected.imag)):
            if want == 0 or mpmath.isinf(want):
                assert got == want, (text, name)
                continue
            magnitude = max(abs(got), abs(want))
            unit = mpmath.mpf(10) ** (mpmath.floor(mpmath.log10(magnitude)) - digits + 1)
            assert abs(got - want) <= unit, "{} part of {} is off {} by {} units".format(
                name, text[:60], mpmath.nstr(want, 20), mpmath.nstr(abs(got - want) / unit, 3))


def part_bits(precision):
    """The bits of a binary part with `precision` decimal digits."""
    return precision * 1000 // 301 + (2 if precision * 1000 % 301 else 1)


def nearest_ratio(numerator, denominator, bits):
    """numerator / denominator (integers, the denominator positive) rounded to
    nearest, ties to even, at `bits` significant bits: (mantissa, exponent)
    with the value mantissa * 2^exponent; integer arithmetic only, no gcd."""
    if numerator == 0:
        return 0, 0
    magnitude = abs(numerator)
    shift = bits - (magnitude.bit_length() - denominator.bit_length())
    while True:
        scaled, divisor = (magnitude << shift, denominator) if shift >= 0 else (magnitude, denominator << -shift)
        quotient, remainder = divmod(scaled, divisor)
        if quotient < 1 << bits:
            break
        shift -= 1
    if 2 * remainder > divisor or (2 * remainder == divisor and quotient % 2 == 1):
        quotient += 1
    return (quotient if numerator > 0 else -quotient), -shift


def binary_nearest(value, bits):
    """`value` (a Fraction) rounded to nearest, ties to even, at `bits` significant bits."""
    mantissa, exponent = nearest_ratio(value.numerator, value.denominator, bits)
    return Fraction(mantissa) * Fraction(2) ** exponent


def limbs(precision):
    """The eight-digit limbs that a real number of `precision` digits holds."""
    return (precision + 7) // 8 + 3


def nearest_on_grid(value, precision):
    """`value` (a Fraction) rounded to nearest, ties to even, on the real number's grid: every
    limb, the leading limb (the digits of the decimal order modulo eight) not zero."""
    if value == 0:
        return value
    magnitude = abs(value)
    order = len(str(magnitude.numerator // magnitude.denominator)) - 1 if magnitude >= 1 else \
        -len(str(magnitude.denominator // magnitude.numerator))
    while Fraction(10) ** order > magnitude:
        order -= 1
    while Fraction(10) ** (order + 1) <= magnitude:
        order += 1
    unit = Fraction(10) ** (8 * (order // 8) - 8 * (limbs(precision) - 1))
    steps = magnitude / unit
    whole = steps.numerator // steps.denominator
    rest = steps - whole
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and whole % 2 == 1):
        whole += 1
    return (whole * unit) * (1 if value > 0 else -1)


def exact_text(value, digits):
    """`value` rounded to `digits` significant digits, as a value text.

    With fewer digits than the precision the evaluator reads it exactly, so the
    oracle can take the text itself as the operand.
    """
    return mpmath.nstr(mpmath.mpmathify(value), digits)


def run_isolated(source, timeout=60):
    """Runs Python source in a fresh interpreter, so that a hang or a crash fails
    the test instead of the whole run. Returns the standard output; on a hang
    the last line printed (flush it) names the step that did not return."""
    try:
        done = subprocess.run([sys.executable, "-c", textwrap.dedent(source)],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              universal_newlines=True, timeout=timeout)
    except subprocess.TimeoutExpired as expired:
        output = expired.stdout or ""
        if isinstance(output, bytes):
            output = output.decode(errors="replace")
        raise AssertionError("no result within {} s; last output: {}".format(
            timeout, output.strip().splitlines()[-1:] or "none"))
    assert done.returncode == 0, "exit status {}: {}".format(done.returncode, done.stderr[-2000:])
    return done.stdout
