"""Time of each elementary function through Ostrel.get against mpmath and raw MPFR/MPC.

    python benchmarks/bench_functions.py [--precisions P ...] [--functions NAME ...]
                                         [--kinds KIND ...] [--budget S] [--cpu-time] [--quick]
                                         [--markdown] [--json PATH]

Each real function is called on one ordinary argument given as a short text:
x is 0.7 for asin, acos and atan and 1.7 for the others. The complex cases take
x+y*i with every one of the P digits of both parts filled, x = 1.2345678901...
and y = 0.7654321098... (the unit makes the expression complex). A cell is one
call that goes from the value texts to a result text of P digits:
Ostrel.get(values, P) on a tree parsed once at precision P; mpmath at
mp.dps = P, through mpmath.nstr(result, P); when gmpy2 is installed, MPFR
(real) or MPC (complex) with the bits of P digits, formatted to P digits; and,
when python-flint is installed, FLINT/Arb at ctx.dps = P, its ball's midpoint
written to P digits.
Ratios are ostrel's time over the other's: above 1, ostrel is slower.

Each cell is timed in batches sized to the budget and the best batch counts.
A call that alone takes longer than the budget (the 8192-digit functions can
take half a minute) is timed once, marked '*', so that a full run stays usable.
"""
import argparse
import math
import re
import sys
import time
import timeit

import mpmath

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

NAMES = ["sin", "asin", "cos", "acos", "tan", "atan", "log", "exp", "sqrt"]
# Inside the real domain of the inverse functions; an ordinary argument elsewhere.
ARGUMENTS = {"asin": "0.7", "acos": "0.7", "atan": "0.7"}
DEFAULT_ARGUMENT = "1.7"
POWER = "power"
EXPONENT = 2.5  # exact in binary, so every library raises to the same number
PRECISIONS = [64, 256, 1024, 4096, 8192]
REPEATS = 5
SINGLE = "*"

# The parts of the complex argument: these leading digits, repeated to P digits.
COMPLEX_PARTS = ("1.2345678901", "0.7654321098")

KINDS = {
    "real": {
        "operand": "x",
        "library": "mpfr",
        "mpmath": lambda x: mpmath.mpf(x),
        "gmpy2": lambda x: gmpy2.mpfr(x),
        "flint": lambda x: flint.arb(x),
    },
    "complex": {
        "operand": "x+y*i",
        "library": "mpc",
        "mpmath": lambda x, y: mpmath.mpc(x, y),
        "gmpy2": lambda x, y: gmpy2.mpc(gmpy2.mpfr(x), gmpy2.mpfr(y)),
        "flint": lambda x, y: flint.acb(flint.arb(x), flint.arb(y)),
    },
}


def filled(leading, digits):
    """`leading` (d.ddd...) with its digits after the first repeated to `digits` significant digits."""
    whole, fraction = leading.split(".")
    significant = digits - (len(whole) if whole != "0" else 0)
    return whole + "." + (fraction * (significant // len(fraction) + 1))[:significant]


def argument_values(kind, argument, digits):
    """The variables' texts of one call: {name: text}."""
    if kind == "real":
        return {"x": argument}
    return dict(zip("xy", (filled(part, digits) for part in COMPLEX_PARTS)))


def expression(name, operand):
    if name == POWER:
        return ("(%s)" % operand if "+" in operand else operand) + "^%g" % EXPONENT
    return "%s(%s)" % (name, operand)


def library_function(library, name):
    if name == POWER:
        return lambda z: z ** EXPONENT
    if library is flint:  # methods of the ball
        return lambda z: getattr(z, name)()
    return getattr(library, name)


def cases(names, kinds):
    """(expression, kind, argument text, function name) of every row."""
    for kind in kinds:
        setup = KINDS[kind]
        for name in names:
            argument = ARGUMENTS.get(name, DEFAULT_ARGUMENT)
            yield expression(name, setup["operand"]), kind, argument, name


def per_call(function, budget, clock):
    """(seconds per call, timed once, result) of `function`, spending about `budget` seconds of `clock`."""
    start = clock()
    result = function()
    first = clock() - start
    if first >= budget:
        return first, True, result
    timer = timeit.Timer(function, timer=clock)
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


def library_call(library, name, kind, values, to_text):
    """A call of `library` from the argument texts to a result text."""
    function = library_function(library, name)
    convert = KINDS[kind][library.__name__]
    texts = tuple(values.values())
    return lambda: to_text(function(convert(*texts)))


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


def check(label, kind, digits, ours, theirs, raw, arb):
    """Warn when a library's text disagrees with the reference: its time would mean nothing."""
    with mpmath.workdps(digits + 10):
        reference = mpmath.mpmathify(theirs)
        results = [("ostrel", ours, from_ostrel_text(ours))]
        if raw is not None:
            results.append((KINDS[kind]["library"], raw, mpmath.mpmathify(raw)))
        if arb is not None:
            results.append(("arb", arb, mpmath.mpmathify(arb.replace(" ", ""))))
        for library, text, value in results:
            if not agrees(value, reference, digits):
                print("warning: %s %s at %d digits gives %.40s..., mpmath %.40s..."
                      % (library, label, digits, text, theirs), file=sys.stderr)


def measure(name, kind, text, argument, digits, budget, clock):
    """Timings (ostrel, mpmath, mpfr or None, arb or None), each (seconds, timed once, result), of one cell."""
    tree = ostrel.Ostrel(text, digits)
    values = argument_values(kind, argument, digits)
    ostrel_call = lambda: tree.get(values, digits)  # noqa: E731
    mpmath.mp.dps = digits
    reference_call = library_call(mpmath, name, kind, values,
                                  lambda value: mpmath.nstr(value, digits))
    raw_call = None
    if gmpy2 is not None:
        saved = gmpy2.get_context()
        gmpy2.set_context(gmpy2.context(precision=bits_for(digits)))
        layout = ".%dg" % digits
        raw_call = library_call(gmpy2, name, kind, values, lambda value: format(value, layout))
    arb_call = None
    if flint is not None:
        flint.ctx.dps = digits
        arb_call = library_call(flint, name, kind, values, lambda value: value.str(digits, radius=False))
    try:
        ours, theirs = per_call(ostrel_call, budget, clock), per_call(reference_call, budget, clock)
        raw = per_call(raw_call, budget, clock) if raw_call else None
        arb = per_call(arb_call, budget, clock) if arb_call else None
    finally:
        if gmpy2 is not None:
            gmpy2.set_context(saved)
    check(text, kind, digits, ours[2], theirs[2], raw[2] if raw else None, arb[2] if arb else None)
    return ours, theirs, raw, arb


def microseconds(timing):
    if timing is None:
        return "-"
    seconds, once, _ = timing
    return "%.1f%s" % (seconds * 1e6, SINGLE if once else "")


def ratio(ours, theirs):
    if theirs is None:
        return "-"
    return "%.2f%s" % (ours[0] / theirs[0], SINGLE if ours[1] or theirs[1] else "")


ROW = "%-10s %-8s %6s %14s %14s %14s %14s %13s %12s %11s"


def print_markdown(ratios, precisions):
    """One table per kind and library of the ratios {(kind, library): {expression: {digits: ratio text}}}."""
    for (kind, library), rows in ratios.items():
        print("\n%s, ostrel/%s time (%s: from one call)\n" % (kind, library, SINGLE))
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
    parser.add_argument("--kinds", nargs="+", default=list(KINDS), choices=list(KINDS),
                        help="real, complex or both (default)")
    parser.add_argument("--cpu-time", action="store_true",
                        help="time by the process's CPU time, steadier on a busy machine")
    parser.add_argument("--quick", action="store_true", help="a short smoke run")
    parser.add_argument("--markdown", action="store_true",
                        help="also print markdown tables of the ratios per kind and library")
    add_json_option(parser)
    options = parser.parse_args()
    records = RatioRecords("bench_functions.py")
    budget = options.budget if options.budget is not None else 0.02 if options.quick else 0.2
    clock = time.process_time if options.cpu_time else timeit.default_timer

    print("mpmath %s, backend %s" % (mpmath.__version__, mpmath.libmp.BACKEND))
    if gmpy2 is not None:
        print("gmpy2 %s, %s, %s" % (gmpy2.version(), gmpy2.mpfr_version(), gmpy2.mpc_version()))
    else:
        print("gmpy2 not installed: no MPFR/MPC column")
    if flint is not None:
        print("python-flint %s, FLINT %s" % (flint.__version__, flint.__FLINT_VERSION__))
    else:
        print("python-flint not installed: no Arb column")
    ratios = {}
    header = None
    for text, kind, argument, name in cases(options.functions, options.kinds):
        library = KINDS[kind]["library"]
        if header != kind:
            header = kind
            print(ROW % ("function", "kind", "digits", "ostrel [us]", "mpmath [us]", library + " [us]",
                         "arb [us]", "ostrel/mpmath", "ostrel/" + library, "ostrel/arb"))
        by_mpmath = ratios.setdefault((kind, "mpmath"), {}).setdefault(text, {})
        by_library = ratios.setdefault((kind, library), {}).setdefault(text, {})
        by_arb = ratios.setdefault((kind, "arb"), {}).setdefault(text, {})
        for digits in options.precisions:
            ours, theirs, raw, arb = measure(name, kind, text, argument, digits, budget, clock)
            by_mpmath[digits] = ratio(ours, theirs)
            by_library[digits] = ratio(ours, raw)
            by_arb[digits] = ratio(ours, arb)
            for peer, timing in (("mpmath", theirs), ("gmpy2", raw), ("python-flint", arb)):
                records.add("%s functions" % kind, text, peer, digits, ours[0], timing and timing[0])
            print(ROW % (text, kind, digits, microseconds(ours), microseconds(theirs),
                         microseconds(raw), microseconds(arb), by_mpmath[digits], by_library[digits],
                         by_arb[digits]), flush=True)
    print("%s: timed from one call, which alone took longer than the budget" % SINGLE)
    if options.markdown:
        print_markdown(ratios, options.precisions)
    records.write(options.json)


if __name__ == "__main__":
    main()
