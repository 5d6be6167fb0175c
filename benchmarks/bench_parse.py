"""Time of parsing one long expression, by its shape and size.

    python benchmarks/bench_parse.py [--quick] [--sizes 10000,100000,1000000]

Each shape is grown to about the given number of characters and parsed by
Ostrel (the checks of the text included, at 16 digits). Tall shapes stay
inside the height bound of 10,000 levels by growing their names, numbers and
terms instead of their depth. Goal: any accepted expression of a megabyte in
well under a second, whatever its shape; the time grows with the size of the
text, not with its size times its depth, so the last column (the time at the
largest size over the time at a tenth of it) stays near 10.

Measured on the 8-core development machine under load, every shape parses
a megabyte in 0.19 to 0.32 s, with growth from 100 KB to 1 MB of 5 to 10; the
checks of the whole text (the search for the imaginary unit) take about
0.15 s of that. The parser that scanned and copied the rest of the text at
every node took, at 100 KB, 9.8 s for the signs before a name (now 0.046 s),
14.8 s for the sum of 9000 names (0.041 s), 25 s for a sign after each "*"
(0.049 s), 22 s for the exponent signs (0.029 s) and 7.2 s for the deep
brackets (0.028 s), growing 15 to 21 times from 10 KB to 100 KB.
"""
import argparse
import time

import ostrel

LEVELS = 9990  # levels that tall shapes use, just inside the bound


def name(size):
    return "v" * max(1, size)


def balanced(size):
    text = "x"
    while len(text) * 2 + 5 <= size:
        text = "(" + text + ")+(" + text + ")"
    return text


def chain(symbol, terms):
    def make(size):
        return symbol.join([name(size // terms)] * terms)
    return make


def chain_of_products(size):
    # A sum of k products of k factors each, all at one bracket level.
    k = max(2, int((size / 2) ** 0.5))
    return "+".join(["*".join(["v"] * k)] * k)


SHAPES = [
    ("signs, then a name", lambda n: "-" * LEVELS + name(n - LEVELS)),
    ("mixed signs, a name", lambda n: "-+" * (LEVELS // 2) + name(n - LEVELS)),
    ("sum of 9000 names", chain("+", 9000)),
    ("difference of 9000", chain("-", 9000)),
    ("| chain of 9000", chain("|", 9000)),
    ("^ chain of 9000", chain("^", 9000)),
    ("/ chain of 9000", chain("/", 9000)),
    ("sign after each *", lambda n: "*-".join([name(n // 9000)] * 9000)),
    ("exponent signs", lambda n: "*".join(["1e-" + "0" * max(1, n // 9000 - 5) + "7"] * 9000)),
    ("sum of products", chain_of_products),
    ("deep brackets", lambda n: "x+(" * LEVELS + name(n - 4 * LEVELS) + ")" * LEVELS),
    ("nested calls", lambda n: "abs(" * LEVELS + name(n - 5 * LEVELS) + ")" * LEVELS),
    ("brackets around all", lambda n: "(" * LEVELS + name(n - 2 * LEVELS) + ")" * LEVELS),
    ("balanced tree", balanced),
    ("one long name", name),
    ("one long literal", lambda n: "7" * n),
    ("complex: sum, unit", lambda n: chain("+", 9000)(n - 2) + "+i"),
    ("complex: signs", lambda n: "-" * LEVELS + name(n - LEVELS - 2) + "*i"),
]
CASE_INSENSITIVE = [("case-insensitive sum", lambda n: chain("+", 9000)(n).upper())]


def seconds(text, case_insensitive, repeats):
    best = float("inf")
    for _ in range(repeats):
        start = time.perf_counter()
        ostrel.Ostrel(text, 16, "i", case_insensitive)
        best = min(best, time.perf_counter() - start)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true", help="one run per size")
    parser.add_argument("--sizes", default="10000,100000,1000000",
                        help="comma-separated sizes in characters, ascending")
    arguments = parser.parse_args()
    sizes = [int(size) for size in arguments.sizes.split(",")]
    repeats = 1 if arguments.quick else 3

    print("%-22s" % "shape" + "".join("%12s" % ("%d KB [s]" % (size // 1000)) for size in sizes)
          + "%10s" % "growth")
    for shapes, insensitive in ((SHAPES, False), (CASE_INSENSITIVE, True)):
        for label, make in shapes:
            times = [seconds(make(size), insensitive, repeats) for size in sizes]
            growth = times[-1] / times[-2] if len(times) > 1 and times[-2] > 0 else float("nan")
            print("%-22s" % label + "".join("%12.4f" % t for t in times) + "%10.1f" % growth,
                  flush=True)


if __name__ == "__main__":
    main()
