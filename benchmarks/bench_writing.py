"""Writing a result and the short operations, beside Python's decimal doing the same.

    taskset -c 7 python benchmarks/bench_writing.py [--quick] [--precisions P ...]

Writing: "1 @0 / 1 @10" is the tree of x given the value 1 and written with
every held digit (digits=0) over the same call with digits=10: a short value
costs its own digits, goal at most 1.5. "full @0 / dec" reads and writes
every digit of a number that fills all of them (P + 17 to P + 24) over
decimal reading the same text at that precision and writing it with str().
"literal / str" is that number as the tree's literal, read once, so that a
call writes it, over str() of the number that decimal has read: goal at most
1.0. Each pair is timed in turns, in processor time.

Short operations: each expression with short texts (x = 1.25) evaluated and
written to P digits, over decimal at precision P computing and writing the
same; the literals of both are read once. Beside each, the same operation on
a full-width x (every held digit in use): its ratio shows the cost of the
arithmetic, the short one the fixed costs of a call. Goal: the short ones at
most 1.0 from 256 digits up.
"""
import decimal
import random
import time

import ostrel
from bench_derivative import per_call, timing_arguments
from bench_division import full_operand, held_digits

PRECISIONS = [64, 256, 1024, 4096, 8192]
SHORT_X = "1.25"

# (expression, decimal's computation of it from x, already a Decimal)
OPERATIONS = [
    ("1/7", lambda c, x: c.divide(ONE, SEVEN)),
    ("0.3/3", lambda c, x: c.divide(TENTHS, THREE)),
    ("3/40", lambda c, x: c.divide(THREE, FORTY)),
    ("x/7", lambda c, x: c.divide(x, SEVEN)),
    ("x*2", lambda c, x: c.multiply(x, TWO)),
    ("x+1", lambda c, x: c.add(x, ONE)),
]
ONE, TWO, THREE, SEVEN, FORTY, TENTHS = map(decimal.Decimal, ["1", "2", "3", "7", "40", "0.3"])


def timed_in_turns(calls, budget, rounds=3):
    """Seconds per call of each, timed in turns in processor time, the best
    of each: other work on the machine changes the ratios little."""
    best = [float("inf")] * len(calls)
    for _ in range(rounds):
        for k, call in enumerate(calls):
            best[k] = min(best[k], per_call(call, budget / rounds, time.process_time))
    return best


def full_width(rng, precision):
    """A number with every held digit in use, the last one not zero."""
    return full_operand(rng, precision)[:-1] + str(rng.randint(1, 9))


def decimal_context(precision):
    return decimal.Context(prec=precision, Emax=decimal.MAX_EMAX, Emin=decimal.MIN_EMIN)


def writing_rows(precisions, budget, rng):
    print("%6s %6s %14s %14s %14s" % ("digits", "held", "1 @0 / 1 @10", "full @0 / dec",
                                      "literal / str"))
    for precision in precisions:
        tree = ostrel.Ostrel("x", precision)
        full = full_width(rng, precision)
        literal = ostrel.Ostrel(full, precision)
        context = decimal_context(held_digits(precision))
        number = context.create_decimal(full)
        assert str(number) == tree.get({"x": full}) == literal.get()
        short_all, short_ten, ours, theirs, written, held = timed_in_turns([
            lambda: tree.get({"x": "1"}), lambda: tree.get({"x": "1"}, 10),
            lambda: tree.get({"x": full}), lambda: str(context.create_decimal(full)),
            lambda: literal.get(), lambda: str(number)], budget)
        print("%6d %6d %14.2f %14.2f %14.2f" % (precision, held_digits(precision),
                                                 short_all / short_ten, ours / theirs,
                                                 written / held))


def operation_rows(precisions, budget, rng):
    print("\n%-6s %6s %14s %14s" % ("", "digits", "short / dec", "full x / dec"))
    for text, compute in OPERATIONS:
        for precision in precisions:
            tree = ostrel.Ostrel(text, precision)
            context = decimal_context(precision)
            ratios = []
            for x in (SHORT_X, full_width(rng, precision)) if "x" in text else ():
                values = {"x": x}
                if x == SHORT_X:  # a full x is rounded twice by ostrel, onto its grid first
                    assert decimal.Decimal(tree.get(values, precision)) == \
                        compute(context, decimal.Decimal(x))
                ours, theirs = timed_in_turns([
                    lambda: tree.get(values, precision),
                    lambda: str(compute(context, decimal.Decimal(x)))], budget)
                ratios.append("%14.2f" % (ours / theirs))
            if not ratios:
                ours, theirs = timed_in_turns([lambda: tree.get({}, precision),
                                               lambda: str(compute(context, None))], budget)
                ratios = ["%14.2f" % (ours / theirs), "%14s" % "-"]
            print("%-6s %6d %s %s" % (text, precision, *ratios))


def main():
    arguments, budget = timing_arguments(__doc__, PRECISIONS)
    rng = random.Random(35)
    writing_rows(arguments.precisions, budget, rng)
    operation_rows(arguments.precisions, budget, rng)


if __name__ == "__main__":
    main()
