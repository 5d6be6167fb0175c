"""Time of real functions and powers of arguments near the ends of the decimal range.

    python benchmarks/bench_huge_arguments.py [--precisions P ...] [--markdown]

Each cell is one call of Ostrel.get in a fresh interpreter, so that MPFR's
cache of pi (which the reduction of a huge argument fills) starts empty, as
for a new user. Every call is to answer within about 10 s: the powers beyond
the range and those that round to 1 (a tiny exponent) at once, sin, cos
and tan up to their bound of 1e4000000 in seconds,
and beyond it with ValueError at once.
"""
import argparse
import subprocess
import sys

PRECISIONS = [16, 1024, 8192]
BOUND_SECONDS = 10.0

CASES = [
    ("sin(x)", {"x": "1e1200000"}),
    ("sin(x)", {"x": "1e1300000"}),
    ("tan(x)", {"x": "1e1300000"}),
    ("sin(x)", {"x": "9.87654321e3999999"}),
    ("sin(x)", {"x": "9.99999999e67108864"}),
    ("x^x", {"x": "9.99999999e67108864"}),
    ("x^y", {"x": "10", "y": "1e67108864"}),
    ("x^y", {"x": "1e67108864", "y": "1.5"}),
    ("x^y", {"x": "1e-67108800", "y": "1.5"}),
    ("x^y", {"x": "1e-67108863", "y": "0.9999999999"}),
    ("x^y", {"x": "-1", "y": "1e30"}),
    ("x^y", {"x": "0.5", "y": "1e-67108863"}),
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
    row = "| %s | %s | %s | %s | %s |" if options.markdown else "%-8s %-42s %6s %10s  %s"
    print(row % ("expr", "values", "digits", "time [s]", "result"))
    if options.markdown:
        print("|---|---|---|---|---|")
    slow = 0
    for expression, values in CASES:
        for precision in options.precisions:
            seconds, result = one_call(expression, values, precision)
            slow += seconds > BOUND_SECONDS
            shown = ", ".join("%s=%s" % item for item in values.items())
            print(row % (expression, shown, precision, "%.2f" % seconds, result))
    print("calls over %g s: %d" % (BOUND_SECONDS, slow))


if __name__ == "__main__":
    main()
