"""Writing a result and the short operations, beside Python's decimal doing the same.

    taskset -c 2 python benchmarks/bench_writing.py [--quick] [--precisions P ...]

Writing: the tree of x, whose evaluation is one look-up, read from a text and
written. "1 @0 / 1 @10" is the value 1 written with every held digit
(digits=0) over the same call with digits=10: a short value costs its own
digits, goal at most 1.5. "full @0 / decimal" writes every digit of a number
that fills all of them (P + 17 to P + 24) over decimal reading the same text
at that precision and writing it with str(): goal at most 1.0.

Short operations: each expression with short texts (x = 1.25) evaluated and
written to P digits, over decimal at precision P computing and writing the
same; the literals of both are read once. Beside each, the same operation on
a full-width x (every held digit in use): its ratio shows the cost of the
arithmetic, the short one the fixed costs of a call. Goal: the short ones at
most 1.0 from 256 digits up.
"""
import decimal
import random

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


def full_width(rng, precision):
    """A number with every held digit in use, the last one not zero."""
    return full_operand(rng, precision)[:-1] + str(rng.randint(1, 9))


def decimal_context(precision):
    return decimal.Context(prec=precision, Emax=decimal.MAX_EMAX, Emin=decimal.MIN_EMIN)


def writing_rows(precisions, budget, rng):
    print("%6s %6s %14s %14s %14s %14s" % ("digits", "held", "1 @0 / 1 @10", "full @0 / dec",
                                           "full @0 / str", "writing / str"))
    for precision in precisions:
        tree = ostrel.Ostrel("x", precision)
        short_all = per_call(lambda: tree.get({"x": "1"}), budget)
        short_ten = per_call(lambda: tree.get({"x": "1"}, 10), budget)
        full = full_width(rng, precision)
        ours = per_call(lambda: tree.get({"x": full}), budget)
        context = decimal_context(held_digits(precision))
        assert str(context.create_decimal(full)) == tree.get({"x": full})
        theirs = per_call(lambda: str(context.create_decimal(full)), budget)
        number = context.create_decimal(full)
        written = per_call(lambda: str(number), budget)
        one_digit = per_call(lambda: tree.get({"x": full}, 1), budget)
        print("%6d %6d %14.2f %14.2f %14.2f %14.2f" % (
            precision, held_digits(precision), short_all / short_ten, ours / theirs,
            ours / written, (ours - one_digit) / written))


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
                ours = per_call(lambda: tree.get(values, precision), budget)
                theirs = per_call(lambda: str(compute(context, decimal.Decimal(x))), budget)
                ratios.append("%14.2f" % (ours / theirs))
            if not ratios:
                ours = per_call(lambda: tree.get({}, precision), budget)
                theirs = per_call(lambda: str(compute(context, None)), budget)
                ratios = ["%14.2f" % (ours / theirs), "%14s" % "-"]
            print("%-6s %6d %s %s" % (text, precision, *ratios))


def main():
    arguments, budget = timing_arguments(__doc__, PRECISIONS)
    rng = random.Random(35)
    writing_rows(arguments.precisions, budget, rng)
    operation_rows(arguments.precisions, budget, rng)


if __name__ == "__main__":
    main()
