"""Time of one Ostrel.get_derivative call beside one get of the same tree.

    python benchmarks/bench_derivative.py [--quick] [--precisions P ...] [--ratios-only]

First, at every precision, three trees of 200 terms in x, real and complex
(the complex one with +0*i at the end): a sum of k*x, a product of 200
factors x and a Horner form ((1*x+2)*x+3)*x...; each column is the time of
get_derivative by x divided by the time of get, both timed side by side, at
a value x of 40 digits ("short") and at one with every digit that the
number holds filled ("full").

Then two shapes as the expression grows: a sum of n terms k*x (a tree that
leans left, n levels high) and sin nested n deep (a chain of n calls). Each
tree is parsed once; the timed call reads the value text and differentiates
by x. The time per term stays flat when the time grows linearly with n; the
last column compares the call with one evaluation of the same tree by get
(each node's value once, plus its rules).
"""
import argparse
import random
import time
import timeit

import ostrel

X = "0.7390851332151606416553120876738734040134"

SHAPES = [
    ("sum of k*x", lambda n: "+".join("%d*x" % k for k in range(1, n + 1))),
    ("nested sin", lambda n: "sin(" * n + "x" + ")" * n),
]
SIZES = [10, 100, 1000, 5000]
PRECISIONS = [24, 256]

TERMS = 200
RATIO_SHAPES = [
    ("sum", lambda n: "+".join("%d*x" % k for k in range(1, n + 1))),
    ("product", lambda n: "*".join(["x"] * n)),
    ("Horner", lambda n: "(" * (n - 1) + "1" + "".join("*x+%d)" % k for k in range(2, n + 1))),
]
ALL_PRECISIONS = [16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 2048, 3072, 4096,
                  6144, 8192]


def per_call(function, budget, clock=time.perf_counter):
    """Seconds per call, repeating until about `budget` seconds are spent."""
    timer = timeit.Timer(function, timer=clock)
    number, elapsed = timer.autorange()
    repeats = max(1, min(5, int(budget / max(elapsed, 1e-9))))
    return min(timer.repeat(repeat=repeats, number=number)) / number


def timing_arguments(description, precisions=None, switches=()):
    """The command line of a timing script: (arguments, seconds per timing).
    With `precisions`, --precisions chooses among them; each of `switches`
    (name, help) is a flag."""
    parser = argparse.ArgumentParser(description=description.splitlines()[0])
    parser.add_argument("--quick", action="store_true", help="shorter timing runs")
    for name, text in switches:
        parser.add_argument("--" + name, action="store_true", help=text)
    if precisions is not None:
        parser.add_argument("--precisions", type=int, nargs="+", default=precisions)
    arguments = parser.parse_args()
    return arguments, 0.2 if arguments.quick else 1.0


def full_value(digits):
    """X continued with pseudo-random digits to every digit that a real number
    of `digits` digits holds (eight per limb): a complex part then has every
    bit in use too."""
    held = 8 * ((digits + 7) // 8 + 3)
    rng = random.Random(digits)
    more = held - (len(X) - 2)
    return X + "".join(rng.choice("0123456789") for _ in range(more - 1)) + "7" if more > 0 else X


def derivative_over_get(text, digits, budget, rounds=3, value=X):
    """The two calls timed in turns in processor time, the best of each, so
    that other work on the machine changes the ratio little."""
    tree = ostrel.Ostrel(text, digits)
    values = {"x": value}
    derivative = evaluation = float("inf")
    for _ in range(rounds):
        derivative = min(derivative, per_call(lambda: tree.get_derivative("x", values),
                                              budget / rounds, time.process_time))
        evaluation = min(evaluation, per_call(lambda: tree.get(values), budget / rounds,
                                              time.process_time))
    return derivative / evaluation


def main():
    arguments, budget = timing_arguments(__doc__, ALL_PRECISIONS,
                                         [("ratios-only", "only the table of 200-term trees")])

    print("get_derivative / get, %d terms" % TERMS)
    print("%6s %5s" % ("digits", "x") + "".join(" %9s %9s" % (name, name + " i") for name, _ in RATIO_SHAPES))
    for digits in arguments.precisions:
        for width, value in (("short", X), ("full", full_value(digits))):
            row = []
            for _, make in RATIO_SHAPES:
                text = make(TERMS)
                row += [derivative_over_get(text, digits, budget, value=value),
                        derivative_over_get(text + "+0*i", digits, budget, value=value)]
            print("%6d %5s" % (digits, width) + "".join(" %9.2f" % ratio for ratio in row), flush=True)
    if arguments.ratios_only:
        return
    print()

    print("%-11s %6s %6s %14s %14s %12s" % ("shape", "digits", "n", "call [ms]", "per term [us]",
                                            "call / get"))
    for name, make in SHAPES:
        for digits in PRECISIONS:
            for n in SIZES:
                tree = ostrel.Ostrel(make(n), digits)
                seconds = per_call(lambda: tree.get_derivative("x", {"x": X}), budget)
                evaluation = per_call(lambda: tree.get({"x": X}), budget)
                print("%-11s %6d %6d %14.3f %14.2f %12.2f" % (
                    name, digits, n, seconds * 1e3, seconds / n * 1e6, seconds / evaluation),
                    flush=True)


if __name__ == "__main__":
    main()
