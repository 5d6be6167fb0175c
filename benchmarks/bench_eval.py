"""Time per evaluation of Ostrel.get against mpmath at the same precision.

    python benchmarks/bench_eval.py [--quick] [--json PATH]

Each expression is parsed once; the timed call is one evaluation with fresh
variable values given as texts, as a user would make it. mpmath evaluates the
same computation with mp.dps set to the same number of digits. The ratio is
ostrel's time over mpmath's, as in every benchmark: below 1, ostrel is the
faster.
"""
import argparse
import timeit

import mpmath

import ostrel
from ratio_records import RatioRecords, add_json_option

X, Y = "0.7390851332151606416553120876738734040134", "1.3247179572447460259609088544780973407344"

CASES = [
    (
        "polynomial",
        "3*x^5-2*x^4+7*x^3-x^2+5*x-11",
        lambda x, y: 3 * x**5 - 2 * x**4 + 7 * x**3 - x**2 + 5 * x - 11,
    ),
    (
        "rational",
        "(x^3-2*x*y+1)/(y^2+x*y+3)",
        lambda x, y: (x**3 - 2 * x * y + 1) / (y**2 + x * y + 3),
    ),
    (
        "nested functions",
        "sin(exp(x)/3)+log(sqrt(y+1))*cos(atan(x))",
        lambda x, y: mpmath.sin(mpmath.exp(x) / 3)
        + mpmath.log(mpmath.sqrt(y + 1)) * mpmath.cos(mpmath.atan(x)),
    ),
    (
        "long sum",
        "+".join("x*%d" % k for k in range(1, 201)),
        lambda x, y: mpmath.fsum(x * k for k in range(1, 201)),
    ),
]

PRECISIONS = [16, 24, 64, 256, 1024]


def per_call(function, budget):
    """Seconds per call, repeating until about `budget` seconds are spent."""
    timer = timeit.Timer(function)
    number, elapsed = timer.autorange()
    repeats = max(1, int(budget / max(elapsed, 1e-9)))
    best = min(timer.repeat(repeat=min(repeats, 5), number=number))
    return best / number


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true", help="shorter timing runs")
    add_json_option(parser)
    options = parser.parse_args()
    budget = 0.2 if options.quick else 1.0
    records = RatioRecords("bench_eval.py")

    print("%-17s %6s %14s %14s %13s" % ("expression", "digits", "ostrel [us]", "mpmath [us]", "ostrel/mpmath"))
    for name, text, oracle in CASES:
        for digits in PRECISIONS:
            tree = ostrel.Ostrel(text, digits)
            values = {"x": X, "y": Y}
            ours = per_call(lambda: tree.get(values), budget)

            mpmath.mp.dps = digits
            def reference():
                return oracle(mpmath.mpf(X), mpmath.mpf(Y))
            theirs = per_call(reference, budget)
            print("%-17s %6d %14.2f %14.2f %13.2f" % (name, digits, ours * 1e6, theirs * 1e6, ours / theirs))
            records.add("evaluation", name, "mpmath", digits, ours, theirs)
    records.write(options.json)


if __name__ == "__main__":
    main()
