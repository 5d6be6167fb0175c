"""Time of one real division through Ostrel.get beside one multiplication of the same size.

    python benchmarks/bench_division.py [--quick] [--precisions P ...]

The operands fill every digit that the decimal number holds (not only the
requested precision): random digits, eight of them before the point, so that
every limb of the mantissa is in use. Each call reads the two value texts,
computes x*y or x/y and writes every digit of the result (digits=0); the
column "x" is the same call on the tree of x alone, the part of each call that
is not arithmetic. Goal: from 1024 digits up, a division takes at most twice
the time of a multiplication.
"""
import random

import ostrel
from bench_derivative import per_call, timing_arguments

PRECISIONS = [64, 256, 1024, 2048, 4096, 8192]


def held_digits(precision):
    """The digits that a number of `precision` digits holds: eight per limb."""
    return 8 * ((precision + 7) // 8 + 3)


def full_operand(rng, precision):
    digits = [str(rng.randint(1, 9))] + [str(rng.randint(0, 9)) for _ in range(held_digits(precision) - 1)]
    return "".join(digits[:8]) + "." + "".join(digits[8:])


def main():
    arguments, budget = timing_arguments(__doc__, PRECISIONS)
    rng = random.Random(12)

    print("%6s %6s %12s %12s %12s %10s" % ("digits", "held", "x [us]", "x*y [us]", "x/y [us]",
                                           "x/y / x*y"))
    for precision in arguments.precisions:
        values = {"x": full_operand(rng, precision), "y": full_operand(rng, precision)}
        times = {}
        for text in ("x", "x*y", "x/y"):
            tree = ostrel.Ostrel(text, precision)
            times[text] = per_call(lambda: tree.get(values), budget)
        print("%6d %6d %12.1f %12.1f %12.1f %10.2f" % (
            precision, held_digits(precision), times["x"] * 1e6, times["x*y"] * 1e6,
            times["x/y"] * 1e6, times["x/y"] / times["x*y"]))


if __name__ == "__main__":
    main()
