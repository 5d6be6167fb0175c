"""Time of one real sum and difference through Ostrel.get beside the call on x alone.

    python benchmarks/bench_sum.py [--quick] [--precisions P ...]

The operands fill every digit that the decimal number holds: x has eight
digits before the point, y has them from the second limb after it (eight
limbs of x's lower, so that every alignment drops limbs of y and the sum is
rounded). The column "x" is the same call on the tree of x alone, the part
of each call that is not arithmetic; "x+y" and "x-y" subtract it. Run it
before and after a change to the sum: the arithmetic columns should not grow
by more than a few percent.
"""
import random

import ostrel
from bench_derivative import per_call, timing_arguments
from bench_division import full_operand, held_digits

PRECISIONS = [16, 64, 256, 1024, 2048, 4096, 8192]


def main():
    arguments, budget = timing_arguments(__doc__, PRECISIONS)
    rng = random.Random(12)

    print("%6s %6s %12s %14s %14s" % ("digits", "held", "x [us]", "x+y - x [us]", "x-y - x [us]"))
    for precision in arguments.precisions:
        values = {"x": full_operand(rng, precision), "y": full_operand(rng, precision) + "e-16"}
        times = {}
        for text in ("x", "x+y", "x-y"):
            tree = ostrel.Ostrel(text, precision)
            times[text] = per_call(lambda: tree.get(values), budget)
        print("%6d %6d %12.2f %14.3f %14.3f" % (
            precision, held_digits(precision), times["x"] * 1e6, (times["x+y"] - times["x"]) * 1e6,
            (times["x-y"] - times["x"]) * 1e6))


if __name__ == "__main__":
    main()
