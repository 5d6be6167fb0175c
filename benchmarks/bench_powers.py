"""Time of integer powers and of quotients by short numbers through Ostrel.get beside decimal, Arb and MPFR.

    python benchmarks/bench_powers.py [--quick] [--precisions P ...] [--parts NAME ...] [--widths W ...]
                                      [--markdown] [--json PATH]

Each cell is one call from the value texts to a result text of P digits,
timed in the process's processor time, the best of several rounds taken in
turns with the other libraries (other load on the machine only slows a round
down). Ratios are ostrel's time over the other's: above 1, ostrel is slower.

powers: x^n and (x+y*i)^n for n = 2, 3, 10, 100 and -3, the parts with every
digit that the number holds filled (x = 1.2345..., y = 0.7654...: "full",
P digits a complex part), and beside them parts of 40 digits ("short"),
written with P digits. Python's decimal reads the same text and computes ctx.power at
prec=P (real only); python-flint, when installed, computes arb or acb ** n
from the same texts at ctx.dps = P and writes its midpoint with P digits;
gmpy2, when installed, mpfr or mpc ** n at the bits of P digits.

quotients: x/y for a divisor y of 1, 2, 4 and 8 limbs (an integer of 8, 16,
32 and 64 random digits) and of every limb, beside x*y with the same y and
beside decimal's ctx.divide at prec=P, x with every digit filled.

polynomial: the 40-term Taylor polynomial of e^x cos x as sympy prints it
(x^40/778117449996850714059458989711872000000000 + x^39/... + x + 1), at
x = 0.3, beside python-flint summing the same terms x**k / k-th denominator
from the exact rationals, and beside decimal doing the same at prec=P.

Goals: real x^n at most 0.8x decimal from 1024 digits up and 1.0x from 256; a
quotient by a divisor of at most 8 limbs at most twice the product by the
same number and at most 1.0x decimal from 256 digits up; the polynomial at
most 1.0x python-flint at every precision.
"""
import argparse
import decimal
import math
import random
import sys
import time
import timeit
from fractions import Fraction

import ostrel
from ratio_records import RatioRecords, add_json_option

try:
    import gmpy2
except ImportError:
    gmpy2 = None

try:
    import flint
except ImportError:
    flint = None

PRECISIONS = [16, 64, 256, 1024, 2048, 4096, 8192]
EXPONENTS = [2, 3, 10, 100, -3]
DIVISOR_LIMBS = [1, 2, 4, 8, "all"]
PARTS = ["powers", "quotients", "polynomial"]
WIDTHS = ["full", "short"]
SHORT_DIGITS = 40
POLYNOMIAL_TERMS = 40
POLYNOMIAL_ARGUMENT = "0.3"
ROUNDS = 5
RECORDS = RatioRecords("bench_powers.py")
PEERS = {"decimal": "decimal", "arb": "python-flint", "mpfr": "gmpy2", "mpc": "gmpy2"}


def record(area, label, digits, times, ours):
    """The cell's ratios beside every peer that was timed, for --json."""
    for name, peer in PEERS.items():
        RECORDS.add(area, label, peer, digits, times[ours], times.get(name))


def held_digits(precision):
    """The digits that a real number of `precision` digits holds: eight per limb."""
    return 8 * ((precision + 7) // 8 + 3)


def filled(rng, leading, digits):
    """`leading` followed by random digits, `digits` significant ones in all."""
    whole, fraction = leading.split(".")
    count = digits - len(whole.lstrip("0")) - len(fraction)
    return leading + "".join(rng.choice("0123456789") for _ in range(count - 1)) + rng.choice("123456789")


def per_call(function, budget):
    """Seconds of processor time per call of `function`, the best batch within `budget`."""
    timer = timeit.Timer(function, timer=time.process_time)
    number = 1
    while True:
        elapsed = timer.timeit(number=number)
        if elapsed >= budget / 10 or number >= 1 << 20:
            break
        number *= 2
    return elapsed / number


def best_of_rounds(calls, budget):
    """{name: seconds per call} of every call in `calls` ({name: function}), taken in turns."""
    best = {name: math.inf for name in calls}
    for _ in range(ROUNDS):
        for name, call in calls.items():
            best[name] = min(best[name], per_call(call, budget / ROUNDS))
    return best


def flint_context(digits):
    flint.ctx.dps = digits


def gmpy2_context(digits):
    gmpy2.set_context(gmpy2.context(precision=int(math.ceil(digits * math.log2(10)))))


def power_calls(kind, exponent, digits, texts):
    """{library: call} of one power cell."""
    if kind == "real":
        tree = ostrel.Ostrel("x^%d" % exponent, digits)
        values = {"x": texts[0]}
    else:
        tree = ostrel.Ostrel("(x+y*i)^%d" % exponent, digits)
        values = {"x": texts[0], "y": texts[1]}
    calls = {"ostrel": lambda: tree.get(values, digits)}
    if kind == "real":
        context = decimal.Context(prec=digits)
        calls["decimal"] = lambda: str(context.power(decimal.Decimal(texts[0]), exponent))
    if flint is not None:
        if kind == "real":
            calls["arb"] = lambda: (flint.arb(texts[0]) ** exponent).str(digits, radius=False)
        else:
            calls["arb"] = lambda: (flint.acb(flint.arb(texts[0]), flint.arb(texts[1])) ** exponent).str(
                digits, radius=False)
    if gmpy2 is not None:
        layout = ".%dg" % digits
        if kind == "real":
            calls["mpfr"] = lambda: format(gmpy2.mpfr(texts[0]) ** exponent, layout)
        else:
            calls["mpc"] = lambda: format(gmpy2.mpc(gmpy2.mpfr(texts[0]), gmpy2.mpfr(texts[1])) ** exponent,
                                          layout)
    return calls


def quotient_calls(digits, x, y):
    """{name: call} of one quotient cell: ostrel's x/y and x*y, decimal's x/y."""
    quotient = ostrel.Ostrel("x/y", digits)
    product = ostrel.Ostrel("x*y", digits)
    values = {"x": x, "y": y}
    context = decimal.Context(prec=digits)
    return {
        "x/y": lambda: quotient.get(values, digits),
        "x*y": lambda: product.get(values, digits),
        "decimal": lambda: str(context.divide(decimal.Decimal(x), decimal.Decimal(y))),
    }


def polynomial_terms():
    """(k, numerator, denominator) of e^x cos x = sum of Re((1+i)^k) x^k / k!, highest k first."""
    terms = []
    gauss = (1, 0)  # (1+i)^k as (real, imaginary)
    for k in range(POLYNOMIAL_TERMS + 1):
        coefficient = Fraction(gauss[0], math.factorial(k))
        if coefficient != 0:
            terms.append((k, coefficient.numerator, coefficient.denominator))
        gauss = (gauss[0] - gauss[1], gauss[0] + gauss[1])
    return terms[::-1]


def polynomial_text(terms):
    """The polynomial as sympy prints it: x^40/778117449996850714059458989711872000000000 + ... + x + 1."""
    text = ""
    for k, numerator, denominator in terms:
        power = "1" if k == 0 else "x" if k == 1 else "x^%d" % k
        factor = "" if abs(numerator) == 1 else "%d*" % abs(numerator)
        term = factor + power + ("" if denominator == 1 else "/%d" % denominator)
        sign = "-" if numerator < 0 else "+"
        text = (("-" if sign == "-" else "") + term) if not text else text + " %s %s" % (sign, term)
    return text


def polynomial_calls(digits, terms):
    tree = ostrel.Ostrel(polynomial_text(terms), digits)
    values = {"x": POLYNOMIAL_ARGUMENT}
    context = decimal.Context(prec=digits)

    def by_decimal():
        x = decimal.Decimal(POLYNOMIAL_ARGUMENT)
        total = decimal.Decimal(0)
        for k, numerator, denominator in terms:
            total = context.add(total, context.divide(context.multiply(context.power(x, k), numerator),
                                                      denominator))
        return str(total)

    calls = {"ostrel": lambda: tree.get(values, digits), "decimal": by_decimal}
    if flint is not None:
        def by_arb():
            x = flint.arb(POLYNOMIAL_ARGUMENT)
            total = flint.arb(0)
            for k, numerator, denominator in terms:
                total += x ** k * numerator / denominator
            return total.str(digits, radius=False)

        calls["arb"] = by_arb
    return calls


def check(label, digits, ours, theirs):
    """Warn where ostrel's real result text and decimal's differ beyond their last digits:
    the times would mean nothing."""
    context = decimal.Context(prec=digits + 10)
    a, b = decimal.Decimal(ours), decimal.Decimal(theirs)
    if abs(context.subtract(a, b)) > abs(b) * decimal.Decimal(10) ** (3 - digits):
        print("warning: %s at %d digits gives %.40s..., decimal %.40s..." % (label, digits, ours, theirs),
              file=sys.stderr)


def ratio_text(ours, theirs):
    return "-" if theirs is None else "%.2f" % (ours / theirs)


def print_cells(label, digits, times, ours, others):
    """One line: the times in microseconds, then ostrel's ratio to each of `others`."""
    cells = " ".join("%s %.1f" % (name, seconds * 1e6) for name, seconds in times.items())
    ratios = " ".join("/%s %s" % (name, ratio_text(times[ours], times.get(name))) for name in others
                      if name in times)
    print("%-22s %6d  %s  | %s" % (label, digits, cells, ratios), flush=True)


def print_markdown(title, rows, precisions):
    print("\n%s\n" % title)
    print("| case | " + " | ".join("%d" % p for p in precisions) + " |")
    print("|---|" + "---:|" * len(precisions))
    for label, cells in rows.items():
        print("| %s | " % label + " | ".join(cells.get(p, "-") for p in precisions) + " |")


def run_powers(options, budget, tables):
    rng = random.Random(29)
    for kind in ("real", "complex"):
        others = ["decimal", "arb", "mpfr"] if kind == "real" else ["arb", "mpc"]
        table = tables.setdefault("%s powers, ostrel / %s (/ %s)" % (kind, others[0], ", / ".join(others[1:])), {})
        for exponent, width in [(exponent, width) for exponent in EXPONENTS for width in options.widths]:
            label = "x^%d" % exponent if kind == "real" else "(x+y*i)^%d" % exponent
            if width == "short":
                label += " short"
            for digits in options.precisions:
                size = held_digits(digits) if kind == "real" else digits
                if width == "short":
                    size = min(size, SHORT_DIGITS)
                texts = (filled(rng, "1.2345", size), filled(rng, "0.7654", size))
                if flint is not None:
                    flint_context(digits)
                if gmpy2 is not None:
                    gmpy2_context(digits)
                calls = power_calls(kind, exponent, digits, texts)
                if kind == "real":
                    check(label, digits, calls["ostrel"](), calls["decimal"]())
                times = best_of_rounds(calls, budget)
                print_cells(label, digits, times, "ostrel", others)
                record("%s powers" % kind, label, digits, times, "ostrel")
                cell = ratio_text(times["ostrel"], times.get(others[0]))
                extra = [ratio_text(times["ostrel"], times.get(name)) for name in others[1:] if name in times]
                if extra:
                    cell += " (%s)" % ", ".join(extra)
                table.setdefault(label, {})[digits] = cell


def run_quotients(options, budget, tables):
    rng = random.Random(30)
    table = tables.setdefault("x/y, ostrel / ostrel's x*y (/ decimal)", {})
    for limbs in DIVISOR_LIMBS:
        label = "y of %s limbs" % limbs
        for digits in options.precisions:
            x = filled(rng, "12345678.9", held_digits(digits))
            if limbs == "all":
                y = filled(rng, "98765432.1", held_digits(digits))
            else:
                y = str(rng.randint(10 ** (8 * limbs - 1), 10 ** (8 * limbs) - 1))
            calls = quotient_calls(digits, x, y)
            check(label, digits, calls["x/y"](), calls["decimal"]())
            times = best_of_rounds(calls, budget)
            print_cells(label, digits, times, "x/y", ["x*y", "decimal"])
            record("real division", "x/y, " + label, digits, times, "x/y")
            table.setdefault(label, {})[digits] = "%s (%s)" % (ratio_text(times["x/y"], times["x*y"]),
                                                               ratio_text(times["x/y"], times["decimal"]))


def run_polynomial(options, budget, tables):
    terms = polynomial_terms()
    table = tables.setdefault("Taylor polynomial of e^x cos x, ostrel / arb (/ decimal)", {})
    for digits in options.precisions:
        if flint is not None:
            flint_context(digits)
        calls = polynomial_calls(digits, terms)
        check("polynomial", digits, calls["ostrel"](), calls["decimal"]())
        times = best_of_rounds(calls, budget)
        print_cells("e^x cos x, 40 terms", digits, times, "ostrel", ["arb", "decimal"])
        record("Taylor polynomial", "e^x cos x, 40 terms", digits, times, "ostrel")
        table.setdefault("40 terms at x = 0.3", {})[digits] = "%s (%s)" % (
            ratio_text(times["ostrel"], times.get("arb")), ratio_text(times["ostrel"], times["decimal"]))


def main():
    if hasattr(sys, "set_int_max_str_digits"):
        sys.set_int_max_str_digits(0)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--precisions", type=int, nargs="+", default=PRECISIONS, metavar="P",
                        help="result digits (default: %s)" % " ".join(map(str, PRECISIONS)))
    parser.add_argument("--parts", nargs="+", default=PARTS, choices=PARTS, help="a subset of: %(choices)s")
    parser.add_argument("--widths", nargs="+", default=WIDTHS, choices=WIDTHS,
                        help="the powers' arguments: every digit filled, or %d digits" % SHORT_DIGITS)
    parser.add_argument("--quick", action="store_true", help="a short smoke run")
    parser.add_argument("--markdown", action="store_true", help="also print markdown tables of the ratios")
    add_json_option(parser)
    options = parser.parse_args()
    budget = 0.05 if options.quick else 0.5

    print("decimal %s%s%s" % (decimal.__libmpdec_version__,
                              ", python-flint %s" % flint.__version__ if flint else ", no python-flint",
                              ", gmpy2 %s" % gmpy2.version() if gmpy2 else ", no gmpy2"))
    tables = {}
    runs = {"powers": run_powers, "quotients": run_quotients, "polynomial": run_polynomial}
    for part in options.parts:
        runs[part](options, budget, tables)
    if options.markdown:
        for title, rows in tables.items():
            print_markdown(title, rows, options.precisions)
    RECORDS.write(options.json)


if __name__ == "__main__":
    main()
