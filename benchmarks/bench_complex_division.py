"""Time of one complex division beside one complex multiplication.

    python benchmarks/bench_complex_division.py [--quick] [--precisions P ...]

Each tree chains COUNT divisions (or multiplications) by w = c+d*i, both
parts non-zero, on operands whose parts fill most of their digits; the time
per operation is the tree's time less that of the tree of z alone, over
COUNT. Printing keeps to 10 digits, so that writing costs little.
"""
import random

import ostrel
from bench_derivative import per_call, timing_arguments

PRECISIONS = [16, 64, 256, 1024, 2048, 4096, 8192]
COUNT = 20


def operand(rng, precision):
    return "%d.%s" % (rng.randint(1, 9), "".join(str(rng.randint(0, 9)) for _ in range(precision)))


def main():
    arguments, budget = timing_arguments(__doc__, PRECISIONS)
    rng = random.Random(7)

    print("%6s %12s %12s %10s" % ("digits", "z*w [us]", "z/w [us]", "z/w / z*w"))
    for precision in arguments.precisions:
        values = {name: operand(rng, precision) for name in "abcd"}
        times = {}
        for operator in ("", "*", "/"):
            text = "(a+b*i)" + ("%s(c+d*i)" % operator) * (COUNT if operator else 0)
            tree = ostrel.Ostrel(text, precision)
            times[operator] = per_call(lambda: tree.get(values, 10), budget)
        multiply, divide = ((times[op] - times[""]) / COUNT for op in ("*", "/"))
        print("%6d %12.2f %12.2f %10.2f" % (precision, multiply * 1e6, divide * 1e6, divide / multiply))


if __name__ == "__main__":
    main()
