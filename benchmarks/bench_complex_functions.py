"""Time per evaluation of complex functions of x+i: ostrel against mpmath and raw MPC.

    python benchmarks/bench_complex_functions.py [--quick] [--digits 64,256]

Each expression is parsed once; the timed ostrel call is one Ostrel.get with a
fresh value text for x, as a user would make it (reading the value and writing
the result text included). mpmath computes the same function with mp.dps set to
the same number of digits, through gmpy2 when it is installed; "MPC" is gmpy2's
mpc at the bit count of ostrel's complex parts, the computation alone.
"""
import argparse

import mpmath

import ostrel
from bench_eval import per_call

try:
    import gmpy2
except ImportError:  # the MPC column stays empty
    gmpy2 = None

X = "0.7390851332151606416553120876738734040134"

CASES = [
    ("exp", "exp(x+i)", mpmath.exp, lambda z: gmpy2.exp(z)),
    ("sin", "sin(x+i)", mpmath.sin, lambda z: gmpy2.sin(z)),
    ("log", "log(x+i)", mpmath.log, lambda z: gmpy2.log(z)),
    ("sqrt", "sqrt(x+i)", mpmath.sqrt, lambda z: gmpy2.sqrt(z)),
    ("^2.5", "(x+i)^2.5", lambda z: z ** mpmath.mpf("2.5"), lambda z: z ** gmpy2.mpc("2.5")),
]

PRECISIONS = [64, 256, 1024, 4096, 8192]


def part_bits(digits):
    """The mantissa bits of one part of ostrel's complex numbers of `digits` digits."""
    return digits * 1000 // 301 + (2 if digits * 1000 % 301 else 1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--quick", action="store_true", help="shorter timing runs")
    parser.add_argument("--digits", help="comma-separated precisions (default: all)")
    arguments = parser.parse_args()
    budget = 0.2 if arguments.quick else 1.0
    precisions = [int(d) for d in arguments.digits.split(",")] if arguments.digits else PRECISIONS

    print("mpmath backend:", mpmath.libmp.BACKEND)
    print("%-6s %6s %13s %13s %13s %9s %9s" % (
        "func", "digits", "ostrel [us]", "mpmath [us]", "MPC [us]", "mpmath/os", "os/MPC"))
    for name, text, reference, raw in CASES:
        for digits in precisions:
            tree = ostrel.Ostrel(text, digits)
            ours = per_call(lambda: tree.get({"x": X}), budget)

            mpmath.mp.dps = digits
            theirs = per_call(lambda: reference(mpmath.mpc(mpmath.mpf(X), 1)), budget)

            if gmpy2 is not None:
                with gmpy2.context(precision=part_bits(digits)):
                    raw_time = per_call(lambda: raw(gmpy2.mpc(gmpy2.mpfr(X), 1)), budget)
                raw_text, raw_ratio = "%13.2f" % (raw_time * 1e6), "%9.2f" % (ours / raw_time)
            else:
                raw_text, raw_ratio = "%13s" % "-", "%9s" % "-"
            print("%-6s %6d %13.2f %13.2f %s %9.2f %s" % (
                name, digits, ours * 1e6, theirs * 1e6, raw_text, theirs / ours, raw_ratio),
                flush=True)


if __name__ == "__main__":
    main()
