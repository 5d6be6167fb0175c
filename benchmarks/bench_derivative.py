"""Time of one Ostrel.get_derivative call as the expression grows.

    python benchmarks/bench_derivative.py [--quick]

Two shapes: a sum of n terms k*x (a tree that leans left, n levels high) and
sin nested n deep (a chain of n calls). Each tree is parsed once; the timed
call reads the value text and differentiates by x. The time per term stays
flat when the time grows linearly with n; the last column compares the call
with one evaluation of the same tree by get (each node's value once, plus
its rules).
"""
import argparse
import timeit

import ostrel

X = "0.7390851332151606416553120876738734040134"

SHAPES = [
    ("sum of k*x", lambda n: "+".join("%d*x" % k for k in range(1, n + 1))),
    ("nested sin", lambda n: "sin(" * n + "x" + ")" * n),
]
SIZES = [10, 100, 1000, 5000]
PRECISIONS = [24, 256]


def per_call(function, budget):
    """Seconds per call, repeating until about `budget` seconds are spent."""
    timer = timeit.Timer(function)
    number, elapsed = timer.autorange()
    repeats = max(1, min(5, int(budget / max(elapsed, 1e-9))))
    return min(timer.repeat(repeat=repeats, number=number)) / number


def timing_arguments(description, precisions=None):
    """The command line of a timing script: (arguments, seconds per timing).
    With `precisions`, --precisions chooses among them."""
    parser = argparse.ArgumentParser(description=description.splitlines()[0])
    parser.add_argument("--quick", action="store_true", help="shorter timing runs")
    if precisions is not None:
        parser.add_argument("--precisions", type=int, nargs="+", default=precisions)
    arguments = parser.parse_args()
    return arguments, 0.2 if arguments.quick else 1.0


def main():
    _, budget = timing_arguments(__doc__)

    print("%-11s %6s %6s %14s %14s %12s" % ("shape", "digits", "n", "call [ms]", "per term [us]",
                                            "call / get"))
    for name, make in SHAPES:
        for digits in PRECISIONS:
            for n in SIZES:
                tree = ostrel.Ostrel(make(n), digits)
                seconds = per_call(lambda: tree.get_derivative("x", {"x": X}), budget)
                evaluation = per_call(lambda: tree.get({"x": X}), budget)
                print("%-11s %6d %6d %14.3f %14.2f %12.2f" % (
                    name, digits, n, seconds * 1e3, seconds / n * 1e6, seconds / evaluation))


if __name__ == "__main__":
    main()
