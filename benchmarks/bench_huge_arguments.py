"""Time of functions and powers of arguments near the ends of their ranges and bounds.

    python benchmarks/bench_huge_arguments.py [--precisions P ...] [--markdown]

Each cell is one call of Ostrel.get in a fresh interpreter, so that the
caches of pi (Arb's, which the reduction of a huge argument fills, and
MPFR's) start empty, as for a new user. Every call is to answer within about
a second: the powers beyond the range, those that round to 1 (a tiny
exponent) and those with an infinite or NaN exponent at once, exp beyond the
range at once, sin, cos and tan up to their bounds (real 1e1500000, complex
2^4194304) in about a second, and beyond them with ValueError at once. A case
with precisions of its own runs at those alone.

Beside the calls of sin, cos and tan of a huge real argument, "mpmath" is
mpmath's value of the same function at the same exact argument, at 20
digits, in a fresh interpreter (its own reduction, with its own pi; gmpy2
speeds it where installed): "ratio" is ostrel's time over it.
"""
import argparse
import subprocess
import sys

PRECISIONS = [16, 1024, 8192]
BOUND_SECONDS = 1.5

CASES = [
    ("sin(x)", {"x": "1e300000"}, None),
    ("sin(x)", {"x": "1e1000000"}, None),
    ("sin(x)", {"x": "1e1300000"}, None),
    ("tan(x)", {"x": "1e1300000"}, None),
    ("sin(x)", {"x": "9.87654321e1499999"}, None),
    ("tan(x)", {"x": "9.99e1499999"}, None),
    ("cos(x)", {"x": "-9.99e1499999"}, None),
    ("sin(x)", {"x": "1e1500000"}, None),
    ("sin(x)", {"x": "9.99999999e67108864"}, None),
    ("sin(x+0*i)", {"x": "1e1000000"}, [16, 1024]),
    ("cos(x+0*i)", {"x": "1e1262000"}, [16, 1024]),
    ("exp(i*x)", {"x": "1e1262000"}, [16, 1024]),
    ("sin(x+0.5*i)", {"x": "1e1262000"}, [16, 1024]),
    ("tan(x+0*i)", {"x": "1e1262000"}, [16]),
    ("sin(x+sqrt(0*i-y))", {"x": "1e1262000", "y": "inf"}, [16]),
    ("sin(x+0*i)", {"x": "1e2525000"}, [16]),
    ("(x+y*i)^n", {"x": "-1", "y": "1e-19000", "n": "-2147483648"}, [32]),
    ("(x+y*i)^n", {"x": "-1", "y": "1e-19000", "n": "4294967295"}, [32]),
    ("x^n", {"x": "1e67108863", "n": "-inf"}, [4096]),
    ("x^n", {"x": "1e1000", "n": "nan"}, [2048]),
    ("2.5^x", {"x": "inf"}, [8192]),
    ("2.5^x", {"x": "1e67108865"}, [8192]),
    ("exp(x)", {"x": "9.99999999999999999999e9"}, [8192]),
    ("x^x", {"x": "9.99999999e67108864"}, None),
    ("x^y", {"x": "10", "y": "1e67108864"}, None),
    ("x^y", {"x": "1e67108864", "y": "1.5"}, None),
    ("x^y", {"x": "1e-67108800", "y": "1.5"}, None),
    ("x^y", {"x": "1e-67108863", "y": "0.9999999999"}, None),
    ("x^y", {"x": "-1", "y": "1e30"}, None),
    ("x^y", {"x": "0.5", "y": "1e-67108863"}, None),
]

PROGRAM = """
import sys, time
from ostrel import Ostrel
tree = Ostrel(sys.argv[1], int(sys.argv[2]))
values = dict(item.split("=", 1) for item in sys.argv[3:])
start = time.perf_counter()
try:
    result = tree.get(values, 12)
except ValueError:
    result = "ValueError"
print("%.3f %s" % (time.perf_counter() - start, result))
"""

# The same function by mpmath at 20 digits, of the exact argument
# mantissa * 10^exponent (made before the clock starts).
PEER_PROGRAM = """
import sys, time
import mpmath
function, mantissa, exponent = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
value = mantissa * 10 ** exponent
with mpmath.workprec(value.bit_length()):
    x = mpmath.mpf(value)
mpmath.mp.dps = 20
start = time.perf_counter()
result = getattr(mpmath, function)(x)
print("%.3f %s" % (time.perf_counter() - start, mpmath.nstr(result, 12)))
"""


def exact_parts(text):
    """A decimal text as an integer mantissa and a power of ten."""
    mantissa, exponent = text.split("e")
    whole, _, fraction = mantissa.partition(".")
    return int(whole + fraction), int(exponent) - len(fraction)


def peer_call(expression, values):
    """mpmath's time of a real sin, cos or tan of a huge x, or None."""
    function = expression.split("(")[0]
    if function not in ("sin", "cos", "tan") or expression != function + "(x)" or "e" not in values["x"]:
        return None
    mantissa, exponent = exact_parts(values["x"])
    if exponent > 10 ** 7:
        return None
    output = subprocess.run([sys.executable, "-c", PEER_PROGRAM, function, str(mantissa), str(exponent)],
                            capture_output=True, text=True, check=True).stdout.split(None, 1)
    return float(output[0])


def one_call(expression, values, precision):
    arguments = ["%s=%s" % item for item in values.items()]
    output = subprocess.run([sys.executable, "-c", PROGRAM, expression, str(precision)] + arguments,
                            capture_output=True, text=True, check=True).stdout.split(None, 1)
    return float(output[0]), output[1].strip()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--precisions", type=int, nargs="+", default=PRECISIONS)
    parser.add_argument("--markdown", action="store_true", help="print a Markdown table")
    options = parser.parse_args()
    row = "| %s | %s | %s | %s | %s | %s | %s |" if options.markdown else "%-12s %-42s %6s %9s %9s %7s  %s"
    print(row % ("expr", "values", "digits", "time [s]", "mpmath [s]", "ratio", "result"))
    if options.markdown:
        print("|---|---|---|---|---|---|---|")
    slow = 0
    for expression, values, precisions in CASES:
        peer = peer_call(expression, values)
        for precision in precisions or options.precisions:
            seconds, result = one_call(expression, values, precision)
            slow += seconds > BOUND_SECONDS
            shown = ", ".join("%s=%s" % item for item in values.items())
            peer_shown = "%.2f" % peer if peer is not None and precision == 16 else ""
            ratio = "%.2f" % (seconds / peer) if peer_shown else ""
            print(row % (expression, shown, precision, "%.2f" % seconds, peer_shown, ratio, result))
    print("calls over %g s: %d" % (BOUND_SECONDS, slow))

if __name__ == "__main__":
    main()
