"""Writes special_values.json: the results of the elementary functions and "^" at special values.

The table is a reference, not an oracle: it holds what the Boost-based functions give today for
NaN and infinite arguments, signed zeros, points outside a domain, branch cuts and singular
points, so that a change of the functions' implementation keeps those results exactly. Run it with
an installed ostrel (python3 tests/data/make_special_values.py) only when such a result is meant
to change, and review the difference of the JSON file.

Each row is evaluated with get() at precisions 16 and 1024, the values given as texts. A result
whose parts are all exact (NaN, infinities, zeros, short numbers such as 1 or 0.5) is recorded with
every digit (digits=0); any other result only to DIGITS digits, so that a more accurate function
still matches and what is pinned is the class of each part and the signs of its zeros.
"""

import decimal
import json
import pathlib
import re

from ostrel import Ostrel

PRECISIONS = (16, 1024)
DIGITS = 12
# Significant digits up to which a part counts as exact; inexact parts show about the precision.
EXACT_DIGITS = 10
TABLE = pathlib.Path(__file__).with_name("special_values.json")

FUNCTIONS = ("sin", "asin", "cos", "acos", "tan", "atan", "log", "exp", "sqrt")
SPECIAL_TEXTS = ("nan", "-nan", "inf", "-inf", "0", "-0")

POWER_BASES = ("nan", "inf", "-inf", "0", "-0", "1", "-1", "2", "-2", "0.5", "-0.5")
POWER_EXPONENTS = ("nan", "inf", "-inf", "0", "-0", "1", "-1", "2", "3", "-3", "0.5", "-0.5",
                   "2.5", "-2.5")

# Complex arguments built from a real value x; a value is always real with a +0 imaginary part.
COMPLEX_ARGUMENTS = ("x+0*i", "x*i", "x+i", "1+x*i", "x+x*i")
# x*i has a NaN real part for an infinite x (inf*0); sqrt(0*i-x) gives 0+inf*i for x=inf.
INFINITE_IM_ARGUMENTS = ("sqrt(0*i-x)", "1+sqrt(0*i-x)", "0-sqrt(0*i-x)")
# The as-typed rows may name inf and nan, which are variables of the language.
TYPED_VALUES = {"inf": "inf", "nan": "nan"}
# (-1)*(-1) is 1-0i, and a difference keeps a -0 imaginary part: this is -x-0i.
MINUS_ZERO_IM = "(-1)*(-1)-1-x-0*i"
# Zeros of each sign in each part: +0+0i, -0+0i, +0-0i.
SIGNED_ZEROS = ("0*i", "0*i*(0-1)", "(-1)*(-1)-1-0*i")

COMPLEX_POWER_BASES = ("nan", "inf", "-inf", "0", "1", "-1", "2", "-8")
COMPLEX_POWER_EXPONENTS = ("nan", "inf", "-inf", "0", "1", "-1", "2", "0.5", "-0.5")


def real_cases():
    for name in FUNCTIONS + ("abs", "sign"):
        for text in SPECIAL_TEXTS:
            yield "special argument", name + "(x)", {"x": text}
    for name, texts in (("log", ("-1", "-2", "1")), ("sqrt", ("-2", "-1", "1", "4")),
                        ("asin", ("2", "-2", "1.5", "1", "-1")),
                        ("acos", ("2", "-2", "-1.5", "1", "-1")), ("atan", ("1", "-1")),
                        ("exp", ("1",))):
        for text in texts:
            yield "domain", name + "(x)", {"x": text}
    for expression in ("log(-1)", "log(1)", "sqrt(-2)", "asin(2)", "asin(-2)", "asin(1)",
                       "acos(2)", "acos(-1.5)", "acos(1)", "acos(-1)", "atan(inf)",
                       "atan(-inf)", "(-8)^(1/3)", "(-2)^0.5", "(-2)^-2.5", "(-8)^3", "0^0",
                       "(-0)^3", "0^-1", "(-0)^-1", "0^0.5", "0^-0.5", "(-0)^0.5", "2^-inf",
                       "0^inf", "inf^0", "1^inf", "1^nan", "nan^0", "(-inf)^3", "(-inf)^0.5",
                       "(-inf)^nan"):
        yield "as typed", expression, TYPED_VALUES
    for base in POWER_BASES:
        for exponent in POWER_EXPONENTS:
            yield "power", "x^y", {"x": base, "y": exponent}


def complex_cases():
    for name in FUNCTIONS + ("abs",):
        for argument in COMPLEX_ARGUMENTS:
            for text in ("nan", "inf", "-inf", "0", "-0"):
                yield "special argument", "%s(%s)" % (name, argument), {"x": text}
        for argument in INFINITE_IM_ARGUMENTS:
            yield "special argument", "%s(%s)" % (name, argument), {"x": "inf"}
        for argument in SIGNED_ZEROS:
            yield "signed zero", "%s(%s)" % (name, argument), {}
    for name, texts in (("sqrt", ("-4", "-1", "-inf")), ("log", ("-1", "-4", "-inf")),
                        ("asin", ("2", "-2", "inf", "-inf")), ("acos", ("2", "-2", "inf", "-inf"))):
        for text in texts:
            yield "branch cut", name + "(x+0*i)", {"x": text}
            yield "branch cut", "%s(%s)" % (name, MINUS_ZERO_IM), {"x": negated(text)}
    for text in ("2", "-2", "1", "-1", "0.5", "inf", "-inf"):
        yield "branch cut", "atan(x*i)", {"x": text}
        yield "branch cut", "atan(0-x*i)", {"x": text}
    for expression in ("sqrt(-4+0*i)", "sqrt(-1+0*i)", "log(-1+0*i)", "log(0*i)", "log(1+0*i)",
                       "asin(2+0*i)", "acos(2+0*i)", "asin(1+0*i)", "acos(1+0*i)", "atan(2*i)",
                       "atan(-2*i)", "atan(i)", "atan(-i)", "exp(0*i)", "0^(0*i)", "0^(-1+0*i)",
                       "0^(-1+i)", "0^i", "0^(2+0*i)", "0^(0.5+0*i)", "(-8+0*i)^(1/3)",
                       "(-8)^(1/3)+0*i", "(-2+0*i)^0.5", "i^2", "i^i", "(-1+0*i)^0.5",
                       "(-1)^i", "abs(inf+0*i)", "abs(nan+0*i)", "exp(inf+i)", "exp(nan*i)",
                       "log(inf+0*i)", "(inf+0*i)^2"):
        yield "as typed", expression, TYPED_VALUES
    for base in COMPLEX_POWER_BASES:
        for exponent in COMPLEX_POWER_EXPONENTS:
            yield "power", "(x+0*i)^(y+0*i)", {"x": base, "y": exponent}
        yield "power", "(x+0*i)^i", {"x": base}


def negated(text):
    return text[1:] if text.startswith("-") else "-" + text


def outcome(expression, values, precision, digits):
    """The result text, or the exception's type name and message."""
    try:
        return {"result": Ostrel(expression, precision).get(values, digits)}
    except Exception as failure:  # every kind is recorded, none is expected
        return {"error": [type(failure).__name__, str(failure)]}


_PART = re.compile(r"^(.*)\+i\*\((.*)\)$")


def is_exact(text):
    """Whether every part of a result text is NaN, infinite, zero or a short number."""
    match = _PART.match(text)
    for part in match.groups() if match else (text,):
        mantissa = part.lstrip("+-").split("e")[0]
        if mantissa not in ("nan", "inf") and len(mantissa.replace(".", "").strip("0")) > EXACT_DIGITS:
            return False
    return True


def is_noise(text, precision):
    """Whether a part is a rounding residue: finite, non-zero and far below the other part.

    (-1)^1 in complex mode gives -1 with an imaginary part of about 1e-17 at 16 digits; such a
    part is no special value, and a more accurate function changes it, so its row is left out.
    """
    match = _PART.match(text)
    if not match:
        return False
    try:
        parts = [abs(decimal.Decimal(part)) for part in match.groups()]
    except decimal.InvalidOperation:
        return False
    if not all(part.is_finite() for part in parts):
        return False
    largest = max(parts)
    return any(0 < part < largest * decimal.Decimal(10) ** (3 - precision) for part in parts)


def rows(left_out):
    for mode, cases in (("real", real_cases()), ("complex", complex_cases())):
        for kind, expression, values in cases:
            found = []
            for precision in PRECISIONS:
                full = outcome(expression, values, precision, 0)
                digits = 0 if "error" in full or is_exact(full["result"]) else DIGITS
                row = {"mode": mode, "kind": kind, "expression": expression, "values": values,
                       "precision": precision, "digits": digits}
                row.update(full if digits == 0 else outcome(expression, values, precision, digits))
                found.append(row)
            if any(is_noise(row.get("result", ""), row["precision"]) for row in found):
                left_out.append(found)
            else:
                yield from found


def with_nan_signs(table):
    """Adds sign(e) after each real row whose result is NaN: sign reads the NaN's sign flag."""
    for row in table:
        yield row
        if row["mode"] == "real" and row.get("result") == "nan" and row["kind"] != "nan sign":
            expression = "sign(%s)" % row["expression"]
            signed = dict(row, kind="nan sign", expression=expression, digits=0)
            signed.pop("result")
            signed.update(outcome(expression, row["values"], row["precision"], 0))
            yield signed


def main():
    left_out = []
    table = list(with_nan_signs(rows(left_out)))
    TABLE.write_text(json.dumps(table, indent=1) + "\n")
    print("%d rows written to %s" % (len(table), TABLE))
    for found in left_out:
        print("left out, a rounding residue in a part:",
              found[0]["expression"], found[0]["values"], [row["result"] for row in found])


if __name__ == "__main__":
    main()
