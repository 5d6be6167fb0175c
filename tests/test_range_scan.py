"""Every operation over its whole range of arguments: each real function, `^`, `* / + -`,
each complex function and complex `^`, and the derivative of each, through `get`,
`get_from_float`, `get_derivative` and literals, at 10^k and just below it across the
exponent range, at the domains' edges and the refusal bounds, at all 18 precisions.

Each batch runs in a child process (tests/range_scan_child.py), so that an abort or a
crash fails the batch's test naming the call instead of ending the run, and each call
has a time bound. Each result must be of the class that the documents give (finite, 0,
an infinity, NaN, per part for a complex result) or the documented exception; where the
arguments are of everyday size its value is checked against mpmath
(tests/range_scan_table.py says what each call should give)."""

import json
from decimal import Context, Decimal, localcontext
import os
import subprocess
import sys

import mpmath
import pytest

from conftest import PRECISIONS, parse_result, part_bits
from range_scan_table import (BELOW, COMPLEX_EDGE, LIBRARY_FORMULAS, REAL_EDGE, REFUSED, SPECIAL_TEXTS,
                              TRIG_BOUND, complex_classes, complex_derivative, complex_function,
                              complex_power, long_texts, magnitude_texts, mpf, order, precision_cycle,
                              real_arithmetic, real_classes, real_derivative, real_domain, real_power,
                              text_class)

pytestmark = pytest.mark.usefixtures("long_integer_texts")

CHILD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "range_scan_child.py")

# Seconds per call: the guide's "about a second" on one core, with room for a loaded
# machine; beyond the hard bound the child ends itself and the call is named as hung.
SOFT_BOUND = 5.0
HARD_BOUND = 60.0

# Digits of mpmath for the predictions: the argument texts have at most 25 digits,
# but the domains' edges (built below) hold up to the precision and 16 more.
ORACLE_DPS = 50

# Arguments up to this decimal order have their value checked against mpmath: real ones
# exactly as read, complex ones rounded to binary, whose reading error the function
# amplifies by about the argument's size.
CHECKED_ORDER = 300
COMPLEX_CHECKED_ORDER = 3

# Real sin, cos and tan from 1e30000 up reduce by pi at as many bits as the argument's
# size: up to a tenth of a second each, one such argument in four is kept; from 1e100000
# up, where a call takes up to about a second, one in sixteen. The complex functions that
# reduce a huge part likewise.
COSTLY_REDUCTION_ORDER = 30000
SLOW_REDUCTION_ORDER = 100000


class Call:
    """One call of the scan: what the child runs, and what the documents say it gives."""

    def __init__(self, expression, precision, entry, values, variable, complex_mode):
        self.expression, self.precision, self.entry = expression, precision, entry
        self.values, self.variable, self.complex_mode = values, variable, complex_mode
        self.prediction = None        # what `predicted` reads
        self.kind = None              # of the magnitude: near 1, range end, between, edge, …

    def job(self):
        return [self.expression, self.precision, self.entry, self.values, self.variable]

    def __str__(self):
        what = "d/d{} ".format(self.variable) if self.entry == "get_derivative" else ""
        return "{}{} at {} digits, {} {}".format(what, self.expression, self.precision, self.entry, self.values)


def beyond_range(text, edge):
    """(above, below) the range 10^-edge .. 10^edge, decided exactly on the decimal text."""
    with localcontext(Context(Emax=10 ** 10, Emin=-10 ** 10)):
        value = Decimal(text)
        if not value.is_finite() or value.is_zero():
            return False, False
        return abs(value) > Decimal("1e{}".format(edge)), abs(value) < Decimal("1e-{}".format(edge))


def read_real(text):
    """The number that real mode reads from a text: beyond the range an infinity or 0."""
    above, below = beyond_range(text, REAL_EDGE)
    value = mpf(text)
    return mpmath.mpf("inf") * mpmath.sign(value) if above else mpmath.mpf(0) if below else value


def read_part(text):
    """The part that complex mode reads from a text."""
    above, below = beyond_range(text, COMPLEX_EDGE)
    value = mpf(text)
    return mpmath.mpf("inf") * mpmath.sign(value) if above else mpmath.mpf(0) if below else value


def is_float_text(text):
    value = mpf(text)
    return not mpmath.isfinite(value) or value == 0 or abs(order(value)) < 300


def is_literal(text):
    return mpmath.isfinite(mpf(text))


def everyday(texts, checked_order):
    """Arguments small enough that mpmath's value is cheap and checked."""
    return all(not mpmath.isfinite(mpf(t)) or mpf(t) == 0 or abs(order(mpf(t))) <= checked_order
               for t in texts)


def held_part(value, precision):
    """A part as the binary number holds it: rounded to its bits (the reader of short
    precisions may differ in the last bit, which the checked arguments do not amplify)."""
    with mpmath.workprec(part_bits(precision)):
        return +value


def entry_and_values(entry, texts):
    """The entry to use (a float entry only for floats, a literal only for finite numbers)
    and the value each name is read as."""
    if entry == "get_from_float" and not all(is_float_text(t) for t in texts.values()):
        entry = "get"
    if entry == "literal" and not all(is_literal(t) for t in texts.values()):
        entry = "get"
    return entry


def make_call(shape, texts, precision, entry, variable, predict, complex_mode):
    """A call of the expression `shape` ("sin({x})") with its variables' texts; `predict`
    gives what the documents say from the values that the entry reads."""
    entry = "get_derivative" if variable else entry_and_values(entry, texts)
    if entry == "literal":
        expression = shape.format(**{name: "({})".format(text) for name, text in texts.items()})
        call = Call(expression, precision, "get", {}, "", complex_mode)
    else:
        expression = shape.format(**{name: name for name in texts})
        call = Call(expression, precision, entry, dict(texts), variable, complex_mode)
    call.prediction = (texts, entry == "get_from_float", predict)
    return call


def of_kind(kind, call):
    call.kind = kind
    return call


def predicted(call):
    """(classes or an exception name, mpmath's value as a text where it is checked)."""
    texts, from_float, predict = call.prediction
    # Digits enough to read every text exactly, and 10^k of a checked value with k more.
    sizes = [abs(order(mpf(t))) for t in texts.values() if mpmath.isfinite(mpf(t)) and mpf(t) != 0]
    with mpmath.workdps(ORACLE_DPS + max(len(t) for t in texts.values()) + int(min(max(sizes + [0]), 400))):
        if from_float:
            read = {name: mpmath.mpf(float(text)) for name, text in texts.items()}
        elif call.complex_mode:
            read = {name: held_part(read_part(text), call.precision) for name, text in texts.items()}
        else:
            read = {name: read_real(text) for name, text in texts.items()}
        prediction = predict(read, call.precision)
        if call.complex_mode:
            prediction, relaxed = prediction if isinstance(prediction, tuple) else (prediction, False)
            expected = complex_classes(prediction, relaxed)
        else:
            expected = real_classes(prediction)
            if call.variable and any(mpmath.isnan(v) for v in read.values()) and not isinstance(expected, str):
                expected = expected | {"nan"}    # a rule's NaN operand times zero
        value = None
        if not from_float and everyday(texts.values(), COMPLEX_CHECKED_ORDER if call.complex_mode else
                                       CHECKED_ORDER) and not isinstance(prediction, str):
            size = abs(prediction)
            edge = COMPLEX_EDGE if call.complex_mode else REAL_EDGE
            if mpmath.isfinite(size) and (size == 0 or abs(order(size)) < edge - 2):
                value = (mpmath.nstr(prediction.real, 30), mpmath.nstr(prediction.imag, 30)) \
                    if call.complex_mode else (mpmath.nstr(prediction, 30), "0")
    return expected, value


ENTRIES = ("get", "literal", "get_from_float")


class Cycles:
    """A precision cycle for each kind of magnitude (one for all operations), so that every
    precision meets every kind."""

    def __init__(self):
        self.cycles = {}

    def next(self, kind):
        return next(self.cycles.setdefault(kind, precision_cycle()))


CYCLES = Cycles()


# Real functions ------------------------------------------------------------------------

REAL_FUNCTIONS = ("sin", "cos", "tan", "asin", "acos", "atan", "log", "exp", "sqrt", "sign", "abs")


def edge_texts(name):
    """(kind, text, precision) just inside and outside the function's domain and bounds."""
    edges = []
    for precision in PRECISIONS:
        held = precision + 16      # the digits after the point that 1.00…01 keeps
        texts = []
        if name in ("asin", "acos"):
            texts += [("1." + "0" * (held - 1) + "1"), ("-0." + "9" * held),
                      ("-1." + "0" * (held - 1) + "1"), ("0." + "9" * held), "1", "-1"]
        if name in ("log", "sqrt"):
            texts += ["1e-67108864", "-1e-67108864", "-1e-{}".format(held), "1e-{}".format(held), "-0", "0"]
        if name in ("sin", "cos", "tan"):
            texts += ["1e{}".format(TRIG_BOUND), "-1e{}".format(TRIG_BOUND),
                      "9.99e{}".format(TRIG_BOUND - 1), "9.99e{}".format(SLOW_REDUCTION_ORDER - 1)]
        if name == "exp":
            texts += ["1.5e8", "1.6e8", "-1.5e8", "-1.6e8", "268435456", "-268435456"]
        edges += [("edge", text, precision) for text in texts]
    return edges


def thinned(name, text, index):
    """The costly reductions named at the top, thinned."""
    value = mpf(text)
    if name not in ("sin", "cos", "tan") or not mpmath.isfinite(value) or value == 0:
        return False
    if order(value) >= SLOW_REDUCTION_ORDER:
        return index % 16 != 0
    return order(value) >= COSTLY_REDUCTION_ORDER and index % 4 != 0


def real_function_calls(name):
    calls, cycles = [], CYCLES
    arguments = [(kind, text, None) for kind, text in magnitude_texts()] + \
        [("special", text, None) for text in SPECIAL_TEXTS] + edge_texts(name)
    for index, (kind, text, held_at) in enumerate(arguments):
        for derivative in (False, True):
            precision = held_at or cycles.next(kind + str(derivative))
            if thinned(name, text, index):
                continue
            predict = (lambda read, _: real_derivative(name, read["x"])) if derivative else \
                (lambda read, _: real_domain(name, read["x"]))
            calls.append(of_kind(kind, make_call(name + "({x})", {"x": text}, precision, ENTRIES[index % 3],
                                                 "x" if derivative else "", predict, False)))
    return calls


# Real powers and arithmetic --------------------------------------------------------------

POWER_EXPONENTS = ("2", "3", "-1", "-7", "0.5", "1.5", "-2.5", "0.3333", "1e-20", "-1e-30",
                   "4294967297", "1e20", "-4294967295", "0", "1", "-0.5", "65536", "2147483649")
POWER_BASES = ("2", "0.5", "1.0000001", "0.9999999", "-2", "-0.5", "10", "1", "0", "-1",
               "1e-300", "1e300", "-3", "1.5")
POWER_SPECIALS = ("0", "-0", "inf", "-inf", "nan", "1", "-1", "2.5", "0.5", "-2.5")


def real_power_calls():
    calls, cycles = [], CYCLES
    magnitudes = magnitude_texts()
    pairs = [(kind, {"x": text, "y": POWER_EXPONENTS[i % len(POWER_EXPONENTS)]}) for i, (kind, text) in
             enumerate(magnitudes)]
    pairs += [(kind, {"x": POWER_BASES[i % len(POWER_BASES)], "y": text}) for i, (kind, text) in
              enumerate(magnitudes)]
    pairs += [("special", {"x": x, "y": y}) for x in POWER_SPECIALS for y in POWER_SPECIALS]
    for index, (kind, texts) in enumerate(pairs):
        variable = ("", "x", "y")[index % 3]
        precision = cycles.next(kind + variable)
        calls.append(of_kind(kind, make_call("{x}^{y}", texts, precision, ENTRIES[index % 3], variable,
                                             power_rule(variable), False)))
    return calls


def power_rule(variable):
    """x^y, or its derivative by the rules: y x^(y-1), with y - 1 on the precision's grid,
    and log(x) x^y."""
    def predict(read, precision):
        x, y = read["x"], read["y"]
        if not variable:
            return real_power(x, y)
        if variable == "x":
            if y == 0:
                return mpmath.mpf(0)
            with mpmath.workdps(precision + 20):
                power = real_power(x, y - 1)
            return power if isinstance(power, str) else y * power
        power = real_power(x, y)
        if isinstance(power, str) or power == 0:
            return power if isinstance(power, str) else mpmath.mpf(0)
        return power * real_domain("log", x)
    return predict


ARITHMETIC_PARTNERS = ("1", "3", "-7", "0", "same", "reciprocal", "-1e67108864", "1e-67108864",
                       "2.5e-20", "-9.999999999999999999999e33554431")


def partner(choice, text):
    if choice == "same":
        return text
    if choice == "reciprocal":
        value = mpf(text)
        if not mpmath.isfinite(value) or value == 0:
            return "1"
        exponent = text.split("e")[1]
        return "1e{}".format(-int(exponent))
    return choice


def real_arithmetic_calls(operator):
    calls, cycles = [], CYCLES
    arguments = magnitude_texts()[::2] + [("special", t) for t in SPECIAL_TEXTS]
    for index, (kind, text) in enumerate(arguments):
        texts = {"x": text, "y": partner(ARITHMETIC_PARTNERS[index % len(ARITHMETIC_PARTNERS)], text)}
        variable = ("", "x", "y")[index % 3]
        precision = cycles.next(kind + variable)
        calls.append(of_kind(kind, make_call("{x}" + operator + "{y}", texts, precision, ENTRIES[index % 3],
                                             variable, arithmetic_rule(operator, variable), False)))
    return calls


def arithmetic_rule(operator, variable):
    def predict(read, _):
        x, y = read["x"], read["y"]
        if not variable:
            return real_arithmetic(operator, x, y)
        if operator in "+-":
            return mpmath.mpf(1 if operator == "+" or variable == "x" else -1)
        if operator == "*":
            return y if variable == "x" else x
        if y == 0:
            return REFUSED
        return 1 / y if variable == "x" else real_arithmetic("/", -x, y * y)
    return predict


# Complex functions and power ------------------------------------------------------------

COMPLEX_FUNCTIONS = ("sin", "cos", "tan", "asin", "acos", "atan", "log", "exp", "sqrt", "abs")
SMALL_PARTS = ("0", "0.5", "-1e-30", "1", "-2", "-0", "3e-5")
COMPLEX_SIZES = ("1e100000000", "-1e400000000", "1e646400000", "1e646457000", "-1e-646457000",
                 "-1e-646400000", "1e-400000000", "2.5e-67108870")


def complex_edges(name):
    if name in ("sin", "cos", "tan", "exp"):
        return ["1e1262612", "-1e1262612", "9.99e1262610", "1e{}".format(SLOW_REDUCTION_ORDER - 1)]
    if name == "atan":
        return ["1.18e4932", "1.19e4932", "-1.19e4932"]
    return []


def complex_thinned(name, reduced, index):
    """Huge parts that sin, cos, tan and exp reduce by pi, thinned as the real ones."""
    value = mpf(reduced)
    return name in ("sin", "cos", "tan", "exp") and mpmath.isfinite(value) and value != 0 and \
        order(value) >= SLOW_REDUCTION_ORDER and index % 16 != 0


def complex_function_calls(name):
    calls, cycles = [], CYCLES
    magnitudes = magnitude_texts()[::2] + [("wide", t) for t in COMPLEX_SIZES] + \
        [("edge", t) for t in complex_edges(name)]
    pairs = []
    for i, (kind, text) in enumerate(magnitudes):
        small = SMALL_PARTS[i % len(SMALL_PARTS)]
        pairs += [(kind, {"x": text, "y": small}), (kind, {"x": small, "y": text})]
    specials = ("0", "-0", "inf", "-inf", "nan", "1")
    pairs += [("special", {"x": x, "y": y}) for x in specials for y in specials]
    if name == "atan":      # parts just less and just more than 2^131072 apart
        pairs += [("edge", {"x": "1", "y": "1e-39456"}), ("edge", {"x": "-1", "y": "1e-39457"}),
                  ("edge", {"x": "1e-39456", "y": "-1"}), ("edge", {"x": "1e-39457", "y": "1"})]
    for index, (kind, texts) in enumerate(pairs):
        if complex_thinned(name, texts["y" if name == "exp" else "x"], index):
            continue
        derivative = index % 4 == 3
        precision = cycles.next(kind + str(derivative))
        if derivative:
            predict = lambda read, _: complex_derivative(name, mpmath.mpc(read["x"], read["y"]))  # noqa: E731
        else:
            predict = lambda read, _: complex_function(name, mpmath.mpc(read["x"], read["y"]))  # noqa: E731
        calls.append(of_kind(kind, make_call(name + "({x}+{y}*i)", texts, precision, ENTRIES[index % 3],
                                             "x" if derivative else "", predict, True)))
    return calls


POWER_EXPONENT_PARTS = (("2", "0"), ("-3", "0"), ("0.5", "0"), ("2.5", "0"), ("1", "1"), ("0", "1e-5"),
                        ("1.7e308", "0"), ("1.8e308", "0"), ("-1", "0"), ("0.3333", "-2"), ("65", "0"),
                        ("1e-30", "0"), ("-2147483648", "0"), ("4294967295", "0"))
POWER_BASE_PARTS = (("2", "0"), ("0.5", "0"), ("1", "1"), ("-1", "0"), ("0", "1"), ("1.000001", "0"),
                    ("-2", "3"), ("0.6", "0.8"))
POWER_BOUND_PAIRS = [("edge", {"x": "1e19728", "y": "1e19000", "u": "0.5", "v": "1"}),
                     ("edge", {"x": "1.01e19728", "y": "1e19000", "u": "0.5", "v": "1"}),
                     ("edge", {"x": "1", "y": "1e-19700", "u": "2", "v": "0.5"}),
                     ("edge", {"x": "1", "y": "1e-19730", "u": "2", "v": "0.5"}),
                     ("edge", {"x": "1.01e19728", "y": "0", "u": "0.5", "v": "0"}),
                     ("edge", {"x": "2", "y": "1", "u": "1e-5", "v": "1.7e308"}),
                     ("edge", {"x": "2", "y": "1", "u": "1e-5", "v": "1.8e308"})]


def complex_power_calls():
    """(x+yi)^(u+vi) with a part of the base or of the exponent at each magnitude."""
    calls, cycles = [], CYCLES
    pairs = []
    for i, (kind, text) in enumerate(magnitude_texts()[::2]):
        small = SMALL_PARTS[i % len(SMALL_PARTS)]
        u, v = POWER_EXPONENT_PARTS[i % len(POWER_EXPONENT_PARTS)]
        x, y = POWER_BASE_PARTS[i % len(POWER_BASE_PARTS)]
        pairs += [(kind, {"x": text, "y": small, "u": u, "v": v}), (kind, {"x": small, "y": text, "u": u, "v": v}),
                  (kind, {"x": x, "y": y, "u": text, "v": small}), (kind, {"x": x, "y": y, "u": small, "v": text})]
    specials = ("0", "inf", "nan", "1")
    pairs += [("special", {"x": a, "y": "0.5", "u": b, "v": "0"}) for a in specials for b in specials]
    pairs += POWER_BOUND_PAIRS
    for index, (kind, texts) in enumerate(pairs):
        derivative = ("", "", "x", "u")[index % 4]
        precision = cycles.next(kind + derivative)
        calls.append(of_kind(kind, make_call("({x}+{y}*i)^({u}+{v}*i)", texts, precision, ENTRIES[index % 3],
                                             derivative, complex_power_rule(derivative), True)))
    return calls


def complex_power_rule(variable):
    """z^w, or its derivative by the rules: w z^(w-1), and log(z) z^w."""
    def predict(read, _):
        z, w = mpmath.mpc(read["x"], read["y"]), mpmath.mpc(read["u"], read["v"])
        if not variable:
            return complex_power(z, w)
        power = complex_power(z, w - 1 if variable == "x" else w)
        if isinstance(power, str):
            return power if power == REFUSED else LIBRARY_FORMULAS
        if z == 0 or not mpmath.isfinite(abs(z)):
            return LIBRARY_FORMULAS
        factor = w if variable == "x" else mpmath.log(z)
        return power[0] * factor, power[1]
    return predict


def batches():
    """(name, calls): each operation's calls in batches of about a few seconds."""
    made = []
    for name in REAL_FUNCTIONS:
        made.append(("real " + name, real_function_calls(name)))
    made.append(("real ^", real_power_calls()))
    for operator in "+-*/":
        made.append(("real " + operator, real_arithmetic_calls(operator)))
    for name in COMPLEX_FUNCTIONS:
        made.append(("complex " + name, complex_function_calls(name)))
    made.append(("complex ^", complex_power_calls()))
    return made


def split(made, size):
    return [(name if len(calls) <= size else "{} {}".format(name, start // size + 1), calls[start:start + size])
            for name, calls in made for start in range(0, len(calls), size)]


BATCH_CALLS = 700
with long_texts():
    BATCHES = split(batches(), BATCH_CALLS)


def run_batch(calls):
    """Runs the calls in a child process: ([report per call], failure text or None)."""
    bound = HARD_BOUND * len(calls)
    try:
        done = subprocess.run([sys.executable, CHILD, str(HARD_BOUND)], input=json.dumps([c.job() for c in calls]),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True,
                              timeout=bound)
        output, status, errors = done.stdout, done.returncode, done.stderr
    except subprocess.TimeoutExpired as expired:
        output, status, errors = expired.stdout or "", "timeout", ""
    reports, started = {}, None
    for line in output.splitlines():
        if line.startswith("start "):
            started = int(line.split()[1])
        elif line.strip():
            report = json.loads(line)
            reports[report[0]] = report
    if status != 0:
        last = calls[started] if started is not None and started not in reports else None
        return reports, "the child ended ({}) in the call {}: {}".format(status, last, errors.strip()[-600:])
    return reports, None


def result_classes(text, complex_mode, derivative):
    """The class of a result text: one, or one per part."""
    if not complex_mode:
        return text_class(text)
    if derivative and not text.startswith("("):
        return (text_class(text), "0")
    if derivative:
        real, imag = text[1:-1].split(",")
    else:
        real, imag = text[:-1].split("+i*(")
    return (text_class(real), text_class(imag))


def check(call, report):
    """The fault of a report, or None."""
    seconds = report[1]
    if seconds > SOFT_BOUND:
        return "took {:.1f} s".format(seconds)
    expected, value = predicted(call)
    if report[2] == "error":
        name, message = report[3], report[4]
        if expected == name:
            return None
        return "raised {}: {} (expected {})".format(name, message, expected)
    text = report[3]
    if isinstance(expected, str):
        return "gave {} (expected {})".format(text, expected)
    got = result_classes(text, call.complex_mode, call.entry == "get_derivative")
    parts = got if call.complex_mode else (got,)
    allowed = expected if call.complex_mode else (expected,)
    if not all(part in classes for part, classes in zip(parts, allowed)):
        return "gave {} ({}, expected {})".format(text, got, expected)
    if value is not None and all(part in ("finite", "0") for part in parts):
        with mpmath.workdps(40):
            actual = parse_result(text)
            exact = mpmath.mpc(*value)
            tolerance = mpmath.mpf(10) ** (-12 if call.complex_mode else -17)
            if abs(actual - exact) > tolerance * abs(exact):
                return "gave {}, mpmath {}".format(text, value)
    return None


@pytest.mark.parametrize("name, calls", BATCHES, ids=[name for name, _ in BATCHES])
def test_range_scan(name, calls):
    reports, failure = run_batch(calls)
    faults = []
    for number, call in enumerate(calls):
        if number in reports:
            fault = check(call, reports[number])
            if fault:
                faults.append("{}: {}".format(call, fault))
    if failure:
        faults.insert(0, failure)
    assert not faults, "{} of {} calls:\n".format(len(faults), len(calls)) + "\n".join(faults[:40])


def test_every_precision_meets_every_kind_of_magnitude():
    met = {}
    for _, calls in BATCHES:
        for call in calls:
            met.setdefault(call.kind, set()).add(call.precision)
    assert {kind for kind in met if met[kind] != set(PRECISIONS)} == set(), met
