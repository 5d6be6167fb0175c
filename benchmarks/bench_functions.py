"""Time of each elementary function through Ostrel.get against mpmath and raw MPFR/MPC.

    python benchmarks/bench_functions.py [--precisions P ...] [--functions NAME ...]
                                         [--budget S] [--quick] [--markdown]

Each function is called on one ordinary argument given as a short text: x is
0.7 for asin, acos and atan and 1.7 for the others; the complex cases take x+i
(the unit makes the expression complex). A cell is one call that goes from the
value text to a result text of P digits: Ostrel.get(values, P) on a tree parsed
once at precision P; mpmath at mp.dps = P, through mpmath.nstr(result, P); and,
when gmpy2 is installed, MPFR/MPC with the bits of P digits, formatted to P
digits. Ratios are ostrel's time over the other's: above 1, ostrel is slower.

Each cell is timed in batches sized to the budget and the best batch counts.
A call that alone takes longer than the budget (the 8192-digit functions can
take half a minute) is timed once, marked '*', so that a full run stays usable.
"""
import argparse
import math
import re
import sys
import timeit

import mpmath

import ostrel

try:
    import gmpy2
except ImportError:
    gmpy2 = None

NAMES = ["sin", "asin", "cos", "acos", "tan", "atan", "log", "exp", "sqrt"]
# Inside the real domain of the inverse functions; an ordinary argument elsewhere.
ARGUMENTS = {"asin": "0.7", "acos": "0.7", "atan": "0.7"}
DEFAULT_ARGUMENT = "1.7"
POWER = "power"
EXPONENT = 2.5  # exact in binary, so every library raises to the same number
PRECISIONS = [64, 256, 1024, 4096, 8192]
REPEATS = 5
SINGLE = "*"

KINDS = {
    "real": {
        "operand": "x",
        "mpmath": mpmath.mpf,
        "gmpy2": lambda text: gmpy2.mpfr(text),
    },
    "complex": {
        "operand": "x+i",
        "mpmath": lambda text: mpmath.mpc(text, 1),
        "gmpy2": lambda text: gmpy2.mpc(gmpy2.mpfr(text), 1),
    },
}


def expression(name, operand):
    if name == POWER:
        return ("(%s)" % operand if "+" in operand else operand) + "^%g" % EXPONENT
    return "%s(%s)" % (name, operand)


def library_function(library, name):
    if name == POWER:
        return lambda z: z ** EXPONENT
    return getattr(library, name)


def cases(names):
    """(expression, kind, argument text, function name) of every row."""
    for kind, setup in KINDS.items():
        for name in names:
            argument = ARGUMENTS.get(name, DEFAULT_ARGUMENT)
            yield expression(name, setup["operand"]), kind, argument, name


def per_call(function, budget):
    """(seconds per call, timed once, result) of `function`, spending about `budget` seconds."""
    start = timeit.default_timer()
    result = function()
    first = timeit.default_timer() - start
    if first >= budget:
        return first, True, result
    timer = timeit.Timer(function)
    # Batches grow until one fills its share of the budget; every batch is a candidate.
    best, spent, number, full_batches = first, first, 1, 0
    while spent < budget and full_batches < REPEATS:
        elapsed = timer.timeit(number=number)
        spent += elapsed
        best = min(best, elapsed / number)
        if elapsed * REPEATS >= budget:
            full_batches += 1
        else:
            number *= 2
    return best, False, result


def bits_for(digits):
    return int(math.ceil(digits * math.log2(10)))


def library_call(library, name, kind, argument, to_text):
    """A call of `library` from the argument text to a result text."""
    function = library_function(library, name)
    convert = KINDS[kind][library.__name__]
    return lambda: to_text(function(convert(argument)))


COMPLEX_TEXT = re.compile(r"^(.*?)\+i\*\((.*)\)$")


def from_ostrel_text(text):
    """mpmath value of a result text written as 'a', 'a+i*(b)' or 'i*(b)'."""
    if text.startswith("i*("):
        return mpmath.mpc(0, text[3:-1])
    parts = COMPLEX_TEXT.match(text)
    if parts:
        return mpmath.mpc(parts.group(1), parts.group(2))
    return mpmath.mpf(text)


def agrees(value, reference, digits):
    """True when `value` matches `reference` to all but the last few of `digits`."""
    if not mpmath.isfinite(value):
        return False
    return abs(value - reference) <= abs(reference) * mpmath.mpf(10) ** (4 - digits)


def check(label, digits, ours, theirs, raw):
    """Warn when a library's text disagrees with the reference: its time would mean nothing."""
    with mpmath.workdps(digits + 10):
        reference = mpmath.mpmathify(theirs)
        results = [("ostrel", ours, from_ostrel_text(ours))]
        if raw is not None:
            results.append(("mpfr", raw, mpmath.mpmathify(raw)))
        for library, text, value in results:
            if not agrees(value, reference, digits):
                print("warning: %s %s at %d digits gives %.40s..., mpmath %.40s..."
                      % (library, label, digits, text, theirs), file=sys.stderr)


def measure(name, kind, text, argument, digits, budget):
    """Timings (ostrel, mpmath, mpfr or None), each (seconds, timed once, result), of one cell."""
    tree = ostrel.Ostrel(text, digits)
    values = {"x": argument}
    ostrel_call = lambda: tree.get(values, digits)  # noqa: E731
    mpmath.mp.dps = digits
    reference_call = library_call(mpmath, name, kind, argument,
                                  lambda value: mpmath.nstr(value, digits))
    raw_call = None
    if gmpy2 is not None:
        saved = gmpy2.get_context()
        gmpy2.set_context(gmpy2.context(precision=bits_for(digits)))
        layout = ".%dg" % digits
        raw_call = library_call(gmpy2, name, kind, argument, lambda value: format(value, layout))
    try:
        ours, theirs = per_call(ostrel_call, budget), per_call(reference_call, budget)
        raw = per_call(raw_call, budget) if raw_call else None
    finally:
        if gmpy2 is not None:
            gmpy2.set_context(saved)
    check(text, digits, ours[2], theirs[2], raw[2] if raw else None)
    return ours, theirs, raw


def microseconds(timing):
    if timing is None:
        return "-"
    seconds, once, _ = timing
    return "%.1f%s" % (seconds * 1e6, SINGLE if once else "")


def ratio(ours, theirs):
    if theirs is None:
        return "-"
    return "%.2f%s" % (ours[0] / theirs[0], SINGLE if ours[1] or theirs[1] else "")


ROW = "%-10s %-8s %6s %14s %14s %14s %13s %12s"


def print_markdown(ratios, precisions):
    """One table per kind of the ratios {kind: {expression: {digits: ratio text}}}."""
    for kind, rows in ratios.items():
        print("\n%s, ostrel/mpmath time (%s: from one call)\n" % (kind, SINGLE))
        print("| function | " + " | ".join("%d digits" % p for p in precisions) + " |")
        print("|---|" + "---:|" * len(precisions))
        for text, cells in rows.items():
            print("| %s | " % text + " | ".join(cells[p] for p in precisions) + " |")


def main():
    # Python 3.11 limits int/str conversions to 4300 digits; mpmath needs more.
    if hasattr(sys, "set_int_max_str_digits"):
        sys.set_int_max_str_digits(0)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--precisions", type=int, nargs="+", default=PRECISIONS, metavar="P",
                        help="result digits (default: %s)" % " ".join(map(str, PRECISIONS)))
    parser.add_argument("--budget", type=float, default=None,
                        help="seconds to spend timing one cell (default 0.2, 0.02 with --quick)")
    parser.add_argument("--functions", nargs="+", default=NAMES + [POWER], metavar="NAME",
                        choices=NAMES + [POWER], help="a subset of: %(choices)s")
    parser.add_argument("--quick", action="store_true", help="a short smoke run")
    parser.add_argument("--markdown", action="store_true",
                        help="also print markdown tables of ostrel/mpmath per kind")
    options = parser.parse_args()
    budget = options.budget if options.budget is not None else 0.02 if options.quick else 0.2

    print("mpmath %s, backend %s" % (mpmath.__version__, mpmath.libmp.BACKEND))
    if gmpy2 is not None:
        print("gmpy2 %s, %s, %s" % (gmpy2.version(), gmpy2.mpfr_version(), gmpy2.mpc_version()))
    else:
        print("gmpy2 not installed: no MPFR/MPC column")
    print(ROW % ("function", "kind", "digits", "ostrel [us]", "mpmath [us]", "mpfr [us]",
                 "ostrel/mpmath", "ostrel/mpfr"))
    ratios = {}
    for text, kind, argument, name in cases(options.functions):
        cells = ratios.setdefault(kind, {}).setdefault(text, {})
        for digits in options.precisions:
            ours, theirs, raw = measure(name, kind, text, argument, digits, budget)
            cells[digits] = ratio(ours, theirs)
            print(ROW % (text, kind, digits, microseconds(ours), microseconds(theirs),
                         microseconds(raw), cells[digits], ratio(ours, raw)), flush=True)
    print("%s: timed from one call, which alone took longer than the budget" % SINGLE)
    if options.markdown:
        print_markdown(ratios, options.precisions)


if __name__ == "__main__":
    main()
