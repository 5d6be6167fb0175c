"""Instructions per Ostrel.get call against the same arithmetic written in C++.

    python benchmarks/bench_instructions.py [--calls N] [--build-dir DIR]

The whole call is counted: the Python call with its dict of value texts, the
reading of the texts, the walk of the tree and the result text. The baseline
(benchmarks/cpp/bench_direct_call.cpp, built here with CMake) reads the same
texts with the number's constructor, computes the same operations in the
same order with the same Boost types and writes the result with str(). Both
are run under valgrind's callgrind twice, with N calls and with none, after
one call that is not counted; the difference divided by N is the count per
call. Both results are compared to the requested digits, so the two sides do
the same arithmetic (ostrel's sums and differences are correctly rounded and
the library's are not, so the digits beyond may differ).
"ratio" is get against that C++; "lean" is get against the same C++ when it
reads and writes the texts as ostrel does (its reader and writer skip the
library's string copies and stream), which leaves the call path, the walk and
the arithmetic. Needs valgrind; without it the script says so and stops.
"""
import argparse
import decimal
import math
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
PRECISIONS = [16, 64, 256]
SUM_TERMS = 50


def value_text(seed, digits):
    """A value text of `digits` significant digits in [0.1, 1): those of 5 * sqrt(seed)."""
    return "0." + str(math.isqrt(seed * 25 * 10 ** (2 * digits)))[:digits]


def cases():
    """(name, expression, {name: text} builder, baseline kind)"""
    horner = "((((((a*x+b)*x-a)*x+b)*x-a)*x+b)*x-a)*x+b"
    terms = ["v%02d" % k for k in range(SUM_TERMS)]
    return [
        ("Horner, degree 7", horner, lambda d: {"a": value_text(3, d), "b": value_text(5, d),
                                                "x": value_text(2, d)}, "horner"),
        ("sum of %d terms" % SUM_TERMS, "+".join(terms),
         lambda d: {name: value_text(k + 2, d) for k, name in enumerate(terms)}, "sum"),
    ]


PYTHON_CALLS = r"""
import gc, sys
import ostrel
expression, digits, calls = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
texts = sys.argv[4:]
values = dict(zip(texts[0::2], texts[1::2]))
f = ostrel.Ostrel(expression, digits)
gc.disable()
result = f.get(values)
for _ in range(calls):
    result = f.get(values)
print(result)
"""


def agree(first, second, digits):
    """Whether two result texts agree to `digits` significant digits."""
    with decimal.localcontext() as context:
        context.prec = 3 * digits
        a, b = decimal.Decimal(first), decimal.Decimal(second)
        return abs(a - b) <= abs(a) * decimal.Decimal(10) ** -digits


def counted(command):
    """(instructions, stdout) of one run under callgrind."""
    with tempfile.TemporaryDirectory() as scratch:
        done = subprocess.run(
            ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + os.path.join(scratch, "out")]
            + command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True,
            env=dict(os.environ, PYTHONHASHSEED="0"), check=False)
    found = re.search(r"Collected : (\d+)", done.stderr)
    if done.returncode != 0 or not found:
        sys.exit("failed: %s\n%s" % (" ".join(command[:3]), done.stderr[-2000:]))
    return int(found.group(1)), done.stdout.strip()


def per_call(command_for, calls):
    """Instructions per call (N calls minus none) and the result text."""
    many, result = counted(command_for(calls))
    none, _ = counted(command_for(0))
    return (many - none) / calls, result


def build_baseline(build_dir):
    subprocess.run(["cmake", "-S", str(ROOT), "-B", str(build_dir), "-DOSTREL_BUILD_BENCHMARKS=ON",
                    "-DOSTREL_BUILD_MODULE=OFF", "-DPython_EXECUTABLE=" + sys.executable],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", str(build_dir), "--target", "bench_direct_call"],
                   check=True, stdout=subprocess.DEVNULL)
    return build_dir / "benchmarks" / "cpp" / "bench_direct_call"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--calls", type=int, default=200, help="counted calls per run")
    parser.add_argument("--build-dir", type=pathlib.Path, default=ROOT / "build" / "bench",
                        help="CMake build directory of the C++ baseline")
    args = parser.parse_args()
    if shutil.which("valgrind") is None:
        print("valgrind is not installed: no instruction counts")
        return
    baseline = build_baseline(args.build_dir)

    print("%-17s %6s %12s %12s %7s %12s %7s" % ("expression", "digits", "get [instr]", "C++ [instr]",
                                                 "ratio", "lean C++", "ratio"))
    for name, expression, values_of, kind in cases():
        for digits in PRECISIONS:
            values = values_of(digits)
            names = sorted(values)
            python_arguments = [a for key in names for a in (key, values[key])]
            through_get, get_result = per_call(
                lambda calls: [sys.executable, "-c", PYTHON_CALLS, expression, str(digits),
                               str(calls)] + python_arguments, args.calls)
            counts = []
            for baseline_kind in (kind, kind + "+ostrel"):
                direct, direct_result = per_call(
                    lambda calls: [str(baseline), baseline_kind, str(digits), str(calls)]
                    + [values[key] for key in (["x", "a", "b"] if kind == "horner" else names)],
                    args.calls)
                if not agree(get_result, direct_result, digits):
                    sys.exit("%s at %d digits: get gives %s, C++ %s"
                             % (name, digits, get_result, direct_result))
                counts.append(direct)
            print("%-17s %6d %12.0f %12.0f %7.2f %12.0f %7.2f"
                  % (name, digits, through_get, counts[0], through_get / counts[0], counts[1],
                     through_get / counts[1]))


if __name__ == "__main__":
    main()
