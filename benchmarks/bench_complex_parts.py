"""Time of the complex functions at parts of extreme size and far apart.

    python benchmarks/bench_complex_parts.py [--precisions P ...] [--bound S]
                                             [--grid-precisions P ...] [--no-grid]

Each row is one call of Ostrel.get on a tree parsed once, at 16 to 1024 digits
by default: tan at large imaginary parts (where the real part is about
2 sin 2x e^(-2|y|)), and every complex function at parts far apart or huge.
A cell shows the time in milliseconds, or 'refused' for the ValueError of an
argument beyond the function's bounds (its time is shown too). A cell above
the bound (default 10 s; 10 ms for tan at an ordinary real part and at most
1024 digits, where a huge real part's reduction by pi does not count) is
marked '!' and makes the exit status 1.

A table of arguments near the unit circle follows (`--circle-precisions`,
default 1024 and 8192 digits; `--no-circle` leaves it out): every function
at x = 1 - 2^-b, y = 2^-(b/2) for parts of b bits (|z| within about 2^-b of
1, where log|z| cancels), and at 0.6 + 0.8i, an ordinary point of the circle;
"^" takes such a base to the power 0.5 + 0.25i. Beside each time stands that
of gmpy2's MPC function on the same parts, measured in the same run, and the
ratio. A call of ostrel above 1 s is marked '!' and makes the exit status 1.

A further table takes the powers and atan over a grid of spreads between the
parts, 2^1000 and every fourfold step up to the function's bound, at every
supported precision (`--grid-precisions` limits them) and shows the worst
time of each row with the spread where it was taken.
"""
import argparse
import sys
import time
from fractions import Fraction

from ostrel import Ostrel

try:
    import gmpy2
except ImportError:  # the circle's table then shows ostrel alone
    gmpy2 = None

if hasattr(sys, "set_int_max_str_digits"):
    sys.set_int_max_str_digits(0)  # 8192-digit value texts

TAN_BOUND = 0.010
CASES = [
    ("tan(x+y*i)", "1", "1e5"), ("tan(x+y*i)", "1", "3e5"), ("tan(x+y*i)", "1", "1e6"),
    ("tan(x+y*i)", "1", "1e9"), ("tan(x+y*i)", "1", "-1e9"), ("tan(x+y*i)", "0.5", "1e315000"),
    ("tan(x+y*i)", "1", "1e-300000"), ("tan(x+y*i)", "1e-300000", "1"),
    ("tan(x+y*i)", "1e300000", "1e-300000"), ("tan(x+y*i)", "1", "1e300000000"),
    ("sin(x+y*i)", "1e39500", "0.5"), ("sin(x+y*i)", "1e100000", "1"),
    ("sin(x+y*i)", "1e1262000", "1"), ("sin(x+y*i)", "1.5", "1e-300000"),
    ("cos(x+y*i)", "1e300000", "1e-300000"), ("cos(x+y*i)", "1", "1e9"),
    ("exp(x+y*i)", "1e5", "1e-40000"), ("exp(x+y*i)", "1e-300000", "1.5"),
    ("exp(x+y*i)", "1e-300000", "1e300000"),
    ("log(x+y*i)", "1.0000000001", "1e-20000"), ("log(x+y*i)", "1e300000000", "1e-300000000"),
    ("sqrt(x+y*i)", "-1", "1e-300000000"),
    ("atan(x+y*i)", "1e-20000", "1e-100"), ("atan(x+y*i)", "1e4900", "1.5"),
    ("atan(x+y*i)", "1", "1e-39000"), ("atan(x+y*i)", "1e40000", "1.5"),
    ("asin(x+y*i)", "0.5", "1e-600"), ("asin(x+y*i)", "1e100", "1e-600"),
    ("acos(x+y*i)", "1", "1e-700"), ("asin(x+y*i)", "1e-300", "1e-10000"),
    ("(x+0*i)^(y+0*i)", "1e20000", "1000.5"), ("(x+0*i)^(y+0*i)", "1e300000", "2.5"),
    ("(x+i)^y", "1e19000", "2.5"), ("(x+i)^y", "1e300000", "2.5"),
]


# Every precision that Ostrel takes.
ALL_PRECISIONS = [16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024, 2048, 3072, 4096,
                  6144, 8192]
# The widest spreads within the bounds (README): 2^65536 for the base and the
# exponent of "^", 2^131072 for atan.
POWER_SPREAD_BOUND = 65536
ATAN_SPREAD_BOUND = 131072
# (expression, values of x, y for a spread 2^s (a function of the text of
# 2^-s), bound of the spread)
GRID = [
    ("(x+y*i)^(1+v*i)", lambda small: {"x": "2", "y": "3", "v": small}, POWER_SPREAD_BOUND),
    ("(x+y*i)^(v+1.5*i)", lambda small: {"x": "2", "y": "3", "v": small}, POWER_SPREAD_BOUND),
    ("(1+v*i)^(2+0*i)", lambda small: {"v": small}, POWER_SPREAD_BOUND),
    ("(1+v*i)^(3+0*i)", lambda small: {"v": small}, POWER_SPREAD_BOUND),
    ("(1+v*i)^(-2+0*i)", lambda small: {"v": small}, POWER_SPREAD_BOUND),
    ("(1+v*i)^(2.5+0*i)", lambda small: {"v": small}, POWER_SPREAD_BOUND),
    ("(1+v*i)^(0.3+0.7*i)", lambda small: {"v": small}, POWER_SPREAD_BOUND),
    ("(1/v+i)^(2+0*i)", lambda small: {"v": small}, POWER_SPREAD_BOUND),
    ("(1/v+i)^(2.5+0*i)", lambda small: {"v": small}, POWER_SPREAD_BOUND),
    ("atan(v+0.5*i)", lambda small: {"v": small}, ATAN_SPREAD_BOUND),
    ("atan(1.5+v*i)", lambda small: {"v": small}, ATAN_SPREAD_BOUND),
]


def spreads(bound):
    """2^1000, then fourfold steps, and the last one just below `bound`."""
    spread = 1000
    while spread < bound:
        yield spread
        spread *= 4
    yield bound - 100


def grid(precisions, bound):
    """Prints the worst time of each grid row at each precision; True if one exceeds `bound`."""
    width = 18
    print()
    print("worst time over spreads 2^1000 .. the bound (ms, and the spread's log2)")
    print("%-22s" % "expression" + "".join(("%d" % p).rjust(width) for p in precisions))
    slow = False
    for expression, values_of, spread_bound in GRID:
        cells = []
        for precision in precisions:
            function = Ostrel(expression, precision)
            worst, worst_spread, refused = 0.0, 0, ""
            for spread in spreads(spread_bound):
                small = "1e-%d" % int(spread * 0.30103)
                outcome, seconds = timed(function, values_of(small), precision)
                refused = refused or outcome
                if seconds > worst:
                    worst, worst_spread = seconds, spread
            mark = "!" if worst > bound else ""
            slow = slow or bool(mark)
            cells.append(("%s%.1f@%d%s" % (refused, worst * 1000, worst_spread, mark)).rjust(width))
        print("%-22s" % expression + "".join(cells), flush=True)
    return slow


CIRCLE_BOUND = 1.0
# (expression, its gmpy2 peer on the mpc z)
CIRCLE_FUNCTIONS = [
    ("sin(x+y*i)", lambda z: gmpy2.sin(z)), ("cos(x+y*i)", lambda z: gmpy2.cos(z)),
    ("tan(x+y*i)", lambda z: gmpy2.tan(z)), ("asin(x+y*i)", lambda z: gmpy2.asin(z)),
    ("acos(x+y*i)", lambda z: gmpy2.acos(z)), ("atan(x+y*i)", lambda z: gmpy2.atan(z)),
    ("log(x+y*i)", lambda z: gmpy2.log(z)), ("sqrt(x+y*i)", lambda z: gmpy2.sqrt(z)),
    ("exp(x+y*i)", lambda z: gmpy2.exp(z)),
    ("(x+y*i)^(0.5+0.25*i)", lambda z: z ** gmpy2.mpc(0.5 + 0.25j)),
]


def part_bits(precision):
    """The mantissa bits of a complex part at `precision` digits."""
    return precision * 1000 // 301 + (2 if precision * 1000 % 301 else 1)


def decimal_text(value):
    """The exact decimal text of a fraction whose denominator is a power of two."""
    places = value.denominator.bit_length() - 1
    digits = str(abs(value.numerator) * 5 ** places).rjust(places + 1, "0")
    sign = "-" if value < 0 else ""
    return "%s%s.%s" % (sign, digits[:len(digits) - places] or "0", digits[len(digits) - places:] or "0")


def circle_points(bits):
    """(name, x, y) as exact fractions of the parts' bits."""
    return [("1-2^-b, 2^-(b/2)", 1 - Fraction(1, 2 ** bits), Fraction(1, 2 ** (bits // 2))),
            ("0.6, 0.8", Fraction(3, 5), Fraction(4, 5))]


def peer_seconds(peer, x, y, bits):
    """gmpy2's time on the parts that ostrel reads for x and y (nearest, at `bits`)."""
    with gmpy2.context(precision=bits):
        z = gmpy2.mpc(gmpy2.mpq(x.numerator, x.denominator), gmpy2.mpq(y.numerator, y.denominator))
        start = time.perf_counter()
        peer(z)
        return time.perf_counter() - start


def circle(precisions, with_peer):
    """Prints the table near the unit circle; True if a call of ostrel exceeds 1 s."""
    width = 30
    print()
    print("near the unit circle: ostrel ms / gmpy2 (MPC) ms = ratio")
    print("%-22s %-18s" % ("expression", "x, y") + "".join(("%d" % p).rjust(width) for p in precisions))
    slow = False
    for expression, peer in CIRCLE_FUNCTIONS:
        for index in range(2):
            cells = []
            for precision in precisions:
                bits = part_bits(precision)
                name, x, y = circle_points(bits)[index]
                # 0.6 and 0.8 as decimal texts; the others exactly
                values = ({"x": "0.6", "y": "0.8"} if index else
                          {"x": decimal_text(x), "y": decimal_text(y)})
                outcome, seconds = timed(Ostrel(expression, precision), values, precision)
                mark = "!" if seconds > CIRCLE_BOUND else ""
                slow = slow or bool(mark)
                cell = "%s%.1f%s" % (outcome, seconds * 1000, mark)
                if with_peer and gmpy2 is not None:
                    other = peer_seconds(peer, x, y, bits)
                    cell += " / %.1f = %.2f" % (other * 1000, seconds / other)
                cells.append(cell.rjust(width))
            print("%-22s %-18s" % (expression, name) + "".join(cells), flush=True)
    return slow


def timed(function, values, digits):
    start = time.perf_counter()
    try:
        function.get(values, digits)
        outcome = ""
    except ValueError:
        outcome = "refused "
    return outcome, time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--precisions", type=int, nargs="+", default=[16, 64, 256, 1024])
    parser.add_argument("--bound", type=float, default=10.0, help="seconds a call may take")
    parser.add_argument("--grid-precisions", type=int, nargs="+", default=ALL_PRECISIONS)
    parser.add_argument("--no-grid", action="store_true", help="leave out the grid of spreads")
    parser.add_argument("--circle-precisions", type=int, nargs="+", default=[1024, 8192])
    parser.add_argument("--no-circle", action="store_true", help="leave out the unit circle's table")
    parser.add_argument("--no-peer", action="store_true", help="leave out gmpy2's times near the circle")
    arguments = parser.parse_args()
    width = 16
    print("%-18s %-14s %-14s" % ("expression", "x", "y") +
          "".join(("%d digits" % p).rjust(width) for p in arguments.precisions))
    slow = False
    for expression, x, y in CASES:
        cells = []
        for precision in arguments.precisions:
            ordinary_tan = expression.startswith("tan") and "e" not in x and precision <= 1024
            bound = TAN_BOUND if ordinary_tan else arguments.bound
            function = Ostrel(expression, precision)
            outcome, seconds = timed(function, {"x": x, "y": y}, precision)
            mark = "!" if seconds > bound else ""
            slow = slow or bool(mark)
            cells.append(("%s%.3f%s" % (outcome, seconds * 1000, mark)).rjust(width))
        print("%-18s %-14s %-14s" % (expression, x, y) + "".join(cells), flush=True)
    print("times in ms; '!' above the bound (tan at an ordinary x up to 1024 digits: %g ms, others: %g s)" % (TAN_BOUND * 1000, arguments.bound))
    if not arguments.no_circle:
        slow = circle(arguments.circle_precisions, not arguments.no_peer) or slow
    if not arguments.no_grid:
        slow = grid(arguments.grid_precisions, arguments.bound) or slow
    return 1 if slow else 0


if __name__ == "__main__":
    sys.exit(main())
