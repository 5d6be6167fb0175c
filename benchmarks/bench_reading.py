"""Time of reading one long number text, as a value and as a literal.

    python benchmarks/bench_reading.py [--quick]

A value text is read by Ostrel.get on the tree of x (the evaluation itself
is one lookup); a literal by parsing the text as an expression and
evaluating it. Goal: a mantissa of a million digits, in every shape, reads in
well under a second at every precision, also near the exponent's bounds and
in complex mode.
"""
import argparse

import ostrel
from bench_derivative import per_call

MILLION = 1000000
DIGITS = "7" * MILLION

SHAPES = [
    ("integer digits", DIGITS),
    ("fraction digits", "0." + DIGITS),
    ("leading zeros", "0" * MILLION + "1.5"),
    ("zeros after the point", "0." + "0" * MILLION + "1"),
    ("overflow", DIGITS + "e2147483000"),
    ("underflow", "0." + DIGITS + "e-2147483647"),
    ("exponent zeros", "1e" + "0" * MILLION + "5"),
    ("not a number", DIGITS + "x"),
]
PRECISIONS = [16, 8192]


def attempt(call):
    def run():
        try:
            call()
        except (RuntimeError, ValueError):
            pass  # a refused text is timed as well
    return run


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true", help="shorter timing runs")
    budget = 0.2 if parser.parse_args().quick else 1.0

    print("%-22s %6s %12s %12s %12s" % ("text", "digits", "value [ms]", "literal [ms]",
                                         "complex [ms]"))
    for name, text in SHAPES:
        for precision in PRECISIONS:
            real = ostrel.Ostrel("x", precision)
            complex_tree = ostrel.Ostrel("x+0*i", precision)
            value = per_call(attempt(lambda: real.get({"x": text})), budget)
            literal = per_call(attempt(lambda: ostrel.Ostrel(text, precision).get()), budget)
            in_complex = per_call(attempt(lambda: complex_tree.get({"x": text})), budget)
            print("%-22s %6d %12.2f %12.2f %12.2f" % (name, precision, value * 1e3,
                                                      literal * 1e3, in_complex * 1e3))


if __name__ == "__main__":
    main()
