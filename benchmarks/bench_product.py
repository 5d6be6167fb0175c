"""Time of one real product through Ostrel.get beside Python's decimal multiplying the same texts.

    python benchmarks/bench_product.py [--quick] [--precisions P ...]

The operands fill every digit that the decimal number holds (not only the
requested precision): random digits, eight of them before the point, so that
every limb of the mantissa is in use; the rows "short" repeat the columns
with operands of 40 digits. Each call reads the value texts,
multiplies and writes every digit of the result (digits=0); the column "x" is
the same call on the tree of x alone, the part of each call that is not
arithmetic, and "x*y - x" the product itself. Python's decimal, at a
precision of as many digits as the number holds, reads the same texts,
multiplies and writes its result. The last columns do the same for a product
of 200 factors x0*x1*...*x199. Run it under two builds to compare them.
"""
import decimal
import random

import ostrel
from bench_derivative import per_call, timing_arguments

PRECISIONS = [16, 64, 256, 1024, 2048, 4096, 8192]
FACTORS = 200


def held_digits(precision):
    """The digits that a number of `precision` digits holds: eight per limb."""
    return 8 * ((precision + 7) // 8 + 3)


SHORT_DIGITS = 40


def full_operand(rng, precision, count=None):
    count = held_digits(precision) if count is None else count
    digits = [str(rng.randint(1, 9))] + [str(rng.randint(0, 9)) for _ in range(count - 1)]
    return "".join(digits[:8]) + "." + "".join(digits[8:])


def decimal_product(context, texts):
    product = decimal.Decimal(texts[0])
    for text in texts[1:]:
        product = context.multiply(product, decimal.Decimal(text))
    return str(product)


def main():
    arguments, budget = timing_arguments(__doc__, PRECISIONS)
    rng = random.Random(12)

    print("%6s %5s %10s %10s %12s %12s %9s %12s %12s %9s" % (
        "digits", "width", "x [us]", "x*y [us]", "x*y - x [us]", "decimal [us]", "x*y/dec",
        "200 f. [ms]", "decimal [ms]", "200 f./dec"))
    for precision, width in [(p, w) for p in arguments.precisions for w in ("full", "short")]:
        count = None if width == "full" else min(SHORT_DIGITS, held_digits(precision))
        context = decimal.Context(prec=held_digits(precision), rounding=decimal.ROUND_DOWN)
        values = {"x": full_operand(rng, precision, count), "y": full_operand(rng, precision, count)}
        times = {}
        for text in ("x", "x*y"):
            tree = ostrel.Ostrel(text, precision)
            times[text] = per_call(lambda: tree.get(values), budget)
        pair = [values["x"], values["y"]]
        times["decimal"] = per_call(lambda: decimal_product(context, pair), budget)

        names = ["x%d" % k for k in range(FACTORS)]
        factors = {name: full_operand(rng, precision, count) for name in names}
        long_tree = ostrel.Ostrel("*".join(names), precision)
        times["factors"] = per_call(lambda: long_tree.get(factors), budget)
        factor_texts = list(factors.values())
        times["decimal factors"] = per_call(lambda: decimal_product(context, factor_texts), budget)

        print("%6d %5s %10.1f %10.1f %12.1f %12.1f %9.2f %12.2f %12.2f %9.2f" % (
            precision, width, times["x"] * 1e6, times["x*y"] * 1e6, (times["x*y"] - times["x"]) * 1e6,
            times["decimal"] * 1e6, times["x*y"] / times["decimal"], times["factors"] * 1e3,
            times["decimal factors"] * 1e3, times["factors"] / times["decimal factors"]), flush=True)


if __name__ == "__main__":
    main()
