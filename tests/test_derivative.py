"""Partial derivatives through Ostrel.get_derivative: the rules with their
edge cases and messages, the order in which failures are met, values against
mpmath, and trees at the height bound."""
import contextlib
import glob
import math
import sys

import mpmath
import pytest
from hypothesis import assume, given, settings
from hypothesis import strategies as st

import ostrel
from conftest import CORPUS_DIR, assert_close, oracle, parse_result

RIGHT_PATH = "Division by zero during the computation of right path of the derivative"
ARCSIN = "Division by zero during the computation of the arcsin derivative"
ARCCOS = "Division by zero during the computation of the arccos derivative"
LOGARITHM = "Division by zero during the computation of the natural logarithm derivative"
SQRT = "Division by zero during the computation of the sqrt derivative"
ABS = "Not implemented: abs() derivative"
DIVISION = "Division by zero during the '/' operation"
NOT_FOUND = "The required function is not found during the calculation of the derivative, id: {}"
EVAL_NOT_FOUND = "The required function is not found during the calculation of the expression, id: {}"
NO_VALUE = ("The required value is not found during the calculation of the expression, "
            "variable name: '{}'")

NAN = mpmath.nan
INF = mpmath.inf


def derivative(expression, variable, values=None, precision=24, **options):
    return ostrel.Ostrel(expression, precision, **options).get_derivative(variable, values or {})


def check_value(text, expected, precision=24, lost_digits=2):
    """`text` against `expected`: a number, or a function that makes it with the oracle."""
    with oracle(precision):
        assert_close(text, expected() if callable(expected) else expected, precision, lost_digits)


# --- the rules, reached through a node at the root -------------------------

REAL_RULE_VALUES = [
    # operators: a unary minus is 0 - x
    ("x+y", "x", {"x": "nan", "y": "inf"}, 1),
    ("x+y", "y", {"x": "2", "y": "3"}, 1),
    ("x-y", "x", {"x": "2", "y": "3"}, 1),
    ("x-y", "y", {"x": "inf", "y": "nan"}, -1),
    ("-x", "x", {"x": "3"}, -1),
    ("x*y", "x", {"x": "2", "y": "5"}, 5),
    ("x*y", "y", {"x": "2", "y": "5"}, 2),
    ("x/y", "x", {"x": "3", "y": "4"}, mpmath.mpf("0.25")),
    ("x/y", "y", {"x": "3", "y": "4"}, mpmath.mpf(-3) / 16),
    ("1/x", "x", {"x": "nan"}, NAN),
    ("1/x", "x", {"x": "inf"}, 0),
    ("x^x", "x", {"x": "2"}, lambda: 4 + 4 * mpmath.log(2)),
    ("2^x", "x", {"x": "3"}, lambda: 8 * mpmath.log(2)),
    ("x^2", "x", {"x": "3"}, 6),
    ("x^1", "x", {"x": "0"}, 1),
    ("x^0.5", "x", {"x": "0"}, INF),
    ("x^0.5", "x", {"x": "-4"}, NAN),
    # functions
    ("sqrt(x)", "x", {"x": "4"}, mpmath.mpf("0.25")),
    ("sqrt(x)", "x", {"x": "-4"}, NAN),
    ("sqrt(x)", "x", {"x": "inf"}, 0),
    ("log(x)", "x", {"x": "-2"}, mpmath.mpf("-0.5")),
    ("log(x)", "x", {"x": "inf"}, 0),
    ("log(x)", "x", {"x": "-inf"}, 0),
    ("atan(x)", "x", {"x": "0"}, 1),
    ("atan(x)", "x", {"x": "1"}, mpmath.mpf("0.5")),
    ("atan(x)", "x", {"x": "inf"}, 0),
    ("tan(x)", "x", {"x": "0"}, 1),
    ("tan(x)", "x", {"x": "inf"}, NAN),
    ("tan(x)", "x", {"x": "1.5707963"}, lambda: 1 / mpmath.cos(mpmath.mpf("1.5707963")) ** 2),
    ("asin(x)", "x", {"x": "0"}, 1),
    ("asin(x)", "x", {"x": "2"}, NAN),
    ("acos(x)", "x", {"x": "0"}, -1),
    ("acos(x)", "x", {"x": "-inf"}, NAN),
    ("cos(x)", "x", {"x": "0"}, 0),
    ("cos(x)", "x", {"x": "inf"}, NAN),
    ("sin(x)", "x", {"x": "0"}, 1),
    ("exp(x)", "x", {"x": "0"}, 1),
    ("exp(x)", "x", {"x": "1"}, lambda: mpmath.e),
    ("abs(x)", "x", {"x": "0"}, 0),
    ("abs(x)", "x", {"x": "-3"}, -1),
    ("abs(x)", "x", {"x": "5"}, 1),
]


@pytest.mark.parametrize("expression, variable, values, expected", REAL_RULE_VALUES)
def test_real_rule_values(expression, variable, values, expected):
    check_value(derivative(expression, variable, values), expected)


@pytest.mark.parametrize("function", ["sqrt", "log", "atan", "tan", "acos", "cos", "asin", "sin",
                                      "exp"])
def test_real_rules_pass_nan_on(function):
    assert derivative("%s(x)" % function, "x", {"x": "nan"}) == "nan"


COMPLEX_RULE_VALUES = [
    ("atan(z)+i", {"z": "0"}, 1),
    ("tan(z)+i", {"z": "0"}, 1),
    ("sin(z)+i", {"z": "0"}, 1),
    ("asin(z)+i", {"z": "0"}, 1),
    ("acos(z)+i", {"z": "0"}, -1),
    ("cos(z)+i", {"z": "0"}, 0),
    ("exp(z)+i", {"z": "0"}, 1),
    ("log(z)+i", {"z": "-2"}, -0.5),
    ("z/i", {"z": "3"}, -1j),
    ("z*i", {"z": "3"}, 1j),
    ("i-z", {"z": "3"}, -1),
    ("z^1+i", {"z": "0"}, 1),
    ("z^2+i", {"z": "-1"}, -2),
    # i*i is -1, not 1: no failure
    ("asin(z*i)", {"z": "1"}, lambda: 1j / mpmath.sqrt(2)),
    ("acos(z*i)", {"z": "1"}, lambda: -1j / mpmath.sqrt(2)),
]


@pytest.mark.parametrize("expression, values, expected", COMPLEX_RULE_VALUES)
def test_complex_rule_values(expression, values, expected):
    check_value(derivative(expression, "z", values), expected)


def test_complex_atan_pole_gives_nan_without_failure():
    value = parse_result(derivative("atan(z*i)", "z", {"z": "1"}))
    assert mpmath.isnan(value.real) and mpmath.isnan(value.imag)


RULE_FAILURES = [
    # "/" at the root: the right rule runs first, whichever variable
    ("1/0", "x", {}, RIGHT_PATH),
    ("x/y", "x", {"x": "1", "y": "0"}, RIGHT_PATH),
    ("x/y", "y", {"x": "1", "y": "-0"}, RIGHT_PATH),
    ("log(x)", "x", {"x": "0"}, LOGARITHM),
    ("log(x)", "x", {"x": "-0"}, LOGARITHM),
    ("log(0)", "x", {}, LOGARITHM),
    ("sqrt(x)", "x", {"x": "0"}, SQRT),
    ("asin(x)", "x", {"x": "1"}, ARCSIN),
    ("asin(x)", "x", {"x": "-1"}, ARCSIN),
    ("acos(x)", "x", {"x": "1"}, ARCCOS),
    ("acos(x)", "x", {"x": "-1"}, ARCCOS),
    # complex: a zero has both parts zero
    ("z/(i-i)", "z", {"z": "1"}, RIGHT_PATH),
    ("(z+i)/0", "z", {"z": "1"}, RIGHT_PATH),
    ("log(z*i)", "z", {"z": "0"}, LOGARITHM),
    ("log(z)+i", "z", {"z": "-0"}, LOGARITHM),
    ("sqrt(z)+i", "z", {"z": "0"}, SQRT),
    ("asin(z)+i", "z", {"z": "1"}, ARCSIN),
    ("asin(z)+i", "z", {"z": "-1"}, ARCSIN),
    ("acos(z)+i", "z", {"z": "1"}, ARCCOS),
    ("acos(z)+i", "z", {"z": "-1"}, ARCCOS),
    ("abs(z)+i", "z", {"z": "nan"}, ABS),
    ("abs(i)+z", "z", {"z": "1"}, ABS),
]


# --- the walk ----------------------------------------------------------------

LEAVES = [
    ("x", "x", {}, {}, 1),
    ("x", "y", {}, {}, 0),
    ("5", "x", {"q": "1"}, {}, 0),
    ("pi", "pi", {}, {}, 0),
    ("i", "i", {}, {}, 0),
    ("x", "X", {}, {}, 0),
    ("x+1", "X", {"x": "1"}, {}, 0),
    ("x+1", "X", {"x": "1"}, {"case_insensitive": True}, 0),
    # the tree holds x while the name and the key stay as given
    ("X^2", "X", {"x": "2"}, {"case_insensitive": True}, 0),
    ("X^2", "x", {"x": "2"}, {"case_insensitive": True}, 4),
    # a variable that the expression lacks
    ("x*x+sin(x)/y", "q", {"x": "2", "y": "3"}, {}, 0),
]


@pytest.mark.parametrize("expression, variable, values, options, expected", LEAVES)
def test_walk_values(expression, variable, values, options, expected):
    assert parse_result(derivative(expression, variable, values, **options)) == expected


@pytest.mark.parametrize("expression, text", [("z+i", "1"), ("i*z", "(0,1)")])
def test_complex_derivative_text(expression, text):
    assert derivative(expression, "z", {"z": "2"}) == text


ORDER_OF_FAILURES = [
    # a missing value fails in the evaluation of an operand, left before right
    ("2*x", "x", {}, NO_VALUE.format("x")),
    ("u+v", "u", {}, NO_VALUE.format("u")),
    ("x*sin(y)", "x", {"x": "1"}, NO_VALUE.format("y")),
    # the left operand's derivative fails before the right operand is evaluated
    ("log(0)+y", "y", {}, LOGARITHM),
    ("y+log(0)", "y", {}, NO_VALUE.format("y")),
    ("log(0)+x", "y", {"x": "1"}, LOGARITHM),
    # within one operand every evaluation failure comes before any rule's
    ("(log(0)+1/0)*x", "x", {"x": "1"}, DIVISION),
    ("(log(0)+y)*x", "x", {"x": "1"}, NO_VALUE.format("y")),
    ("((x<1)+1/0)*x", "x", {"x": "1"}, DIVISION),
    ("(log(0)+sqrt(0))*x", "x", {"x": "1"}, LOGARITHM),
    ("(sqrt(0)+log(0))*x", "x", {"x": "1"}, SQRT),
    # a node's own lookup after its operands' rules
    ("(x<1)+log(0)", "x", {"x": "0"}, NOT_FOUND.format("<")),
    ("log(0)+(x<1)", "x", {"x": "0"}, LOGARITHM),
    ("(log(0)<1)+2", "x", {}, LOGARITHM),
    ("atan(a,log(0))", "a", {"a": "1"}, LOGARITHM),
    # comparisons and logic have no derivative; the evaluator knows them
    ("(x<1)+2", "x", {"x": "0"}, NOT_FOUND.format("<")),
    ("x>1", "x", {"x": "0"}, NOT_FOUND.format(">")),
    ("x=1", "y", {"x": "0"}, NOT_FOUND.format("=")),
    ("2*(x&1)", "x", {"x": "0"}, NOT_FOUND.format("&")),
    ("x|1", "x", {"x": "0"}, NOT_FOUND.format("|")),
    # unknown functions: the parent's evaluation meets them first
    ("foo(x)", "x", {"x": "1"}, NOT_FOUND.format("foo")),
    ("foo(x)+1", "x", {"x": "1"}, EVAL_NOT_FOUND.format("foo")),
    ("atan(a,b)", "a", {"a": "1", "b": "2"}, NOT_FOUND.format("atan")),
    ("f(a,b)", "a", {"a": "1", "b": "2"}, NOT_FOUND.format("f")),
    ("atan(a,b)+1", "a", {"a": "1", "b": "2"}, EVAL_NOT_FOUND.format("atan")),
    # a token whose rules served a call below still has no second rule
    ("atan(atan(a),b)", "a", {"a": "1", "b": "2"}, NOT_FOUND.format("atan")),
    ("atan(atan(a)*atan(a),b)", "a", {"a": "1", "b": "2"}, NOT_FOUND.format("atan")),
    ("(x<1)*x+(x<2)", "x", {"x": "0"}, NOT_FOUND.format("<")),
    # the root is never evaluated, a "/" below it is
    ("a/0", "a", {"a": "1"}, RIGHT_PATH),
    ("(a/0)+1", "a", {"a": "1"}, DIVISION),
    ("sin(a/0)", "a", {"a": "1"}, DIVISION),
    # complex
    ("abs(z)*(1/(i-i))", "z", {"z": "1"}, ABS),
    ("(1/(i-i))*abs(z)", "z", {"z": "1"}, DIVISION),
    ("sign(z+i)", "z", {"z": "1"}, NOT_FOUND.format("sign")),
    ("sign(z)+i", "z", {"z": "1"}, EVAL_NOT_FOUND.format("sign")),
    ("z|i", "z", {"z": "1"}, NOT_FOUND.format("|")),
    ("z&i", "z", {"z": "1"}, NOT_FOUND.format("&")),
    ("z=i", "z", {"z": "1"}, NOT_FOUND.format("=")),
    ("sin(z,i)", "z", {"z": "1"}, NOT_FOUND.format("sin")),
    ("sin(z,i)+1", "z", {"z": "1"}, EVAL_NOT_FOUND.format("sin")),
    ("sin(sin(z),i)", "z", {"z": "1"}, NOT_FOUND.format("sin")),
    ("(z/0)+i", "z", {"z": "1"}, DIVISION),
    ("z*i+w", "z", {"z": "1"}, NO_VALUE.format("w")),
]


@pytest.mark.parametrize("expression, variable, values, message",
                         RULE_FAILURES + ORDER_OF_FAILURES)
def test_failures(expression, variable, values, message):
    with pytest.raises(ValueError) as failure:
        derivative(expression, variable, values)
    assert str(failure.value) == message


@pytest.mark.parametrize("expression, values, message", [
    ("x", {"a": "1e"}, 'Unable to parse the string "1e" as a floating point value.'),
    ("1/0", {"a": "1e"}, 'Unable to parse the string "1e" as a floating point value.'),
    ("x+i", {"a": "abc"}, "Unable to parse string as a valid floating point number."),
])
def test_unreadable_value_fails_before_the_walk(expression, values, message):
    with pytest.raises(RuntimeError) as failure:
        derivative(expression, "x", values)
    assert str(failure.value) == message


def test_failure_leaves_the_object_usable():
    tree = ostrel.Ostrel("log(x)*y+x/y", 24)
    with pytest.raises(ValueError):
        tree.get_derivative("x", {"x": "0", "y": "1"})
    with pytest.raises(ValueError):
        tree.get_derivative("x", {"x": "2", "y": "0"})
    check_value(tree.get_derivative("x", {"x": "2", "y": "4"}), mpmath.mpf(4) / 2 + 0.25)


# The walk's order of failures against a recursive model that evaluates each
# operand anew, as the chain rule reads. Values stay non-negative apart from
# log of a leaf, so that the zero tests decide alike in binary floats here and
# in the evaluator's decimals.

def model_value(node, values):
    kind = node[0]
    if kind == "leaf":
        if node[1] in "012":
            return float(node[1])
        if node[1] not in values:
            raise ValueError(NO_VALUE.format(node[1]))
        return float(values[node[1]])
    if kind == "call2":
        model_value(node[2], values)
        model_value(node[3], values)
        raise ValueError(EVAL_NOT_FOUND.format(node[1]))
    if kind == "call":
        u = model_value(node[2], values)
        if node[1] == "foo":
            raise ValueError(EVAL_NOT_FOUND.format("foo"))
        if node[1] == "log":
            return -math.inf if u == 0 else math.log(u) if u > 0 else math.nan
        return math.nan if u < 0 else math.sqrt(u)
    a, b = model_value(node[2], values), model_value(node[3], values)
    if node[1] == "+":
        return a + b
    if node[1] == "*":
        return a * b
    if node[1] == "<":
        return 1.0 if a < b else 0.0
    if b == 0:
        raise ValueError(DIVISION)
    return a / b


def model_derivative_failure(node, values):
    """Raises what the walk should raise; the derivatives themselves are not needed."""
    kind = node[0]
    if kind == "leaf":
        return
    operand_values = []
    for operand in node[2:]:
        operand_values.append(model_value(operand, values))
        model_derivative_failure(operand, values)
    name = node[1]
    if kind == "call2" or name in ("foo", "<"):
        raise ValueError(NOT_FOUND.format(name))
    if name == "/" and operand_values[1] == 0:
        raise ValueError(RIGHT_PATH)
    if name in ("log", "sqrt") and operand_values[0] == 0:
        raise ValueError(LOGARITHM if name == "log" else SQRT)


def render(node):
    if node[0] == "leaf":
        return node[1]
    if node[0] == "call2":
        return "atan(%s,%s)" % (render(node[2]), render(node[3]))
    if node[0] == "call":
        return "%s(%s)" % (node[1], render(node[2]))
    return "(%s)%s(%s)" % (render(node[2]), node[1], render(node[3]))


LEAF = st.sampled_from("012xy").map(lambda name: ("leaf", name))
TREES = st.recursive(
    LEAF,
    lambda below: st.one_of(
        st.tuples(st.just("op"), st.sampled_from("+*/"), below, below),
        st.tuples(st.just("op"), st.just("<"), LEAF, LEAF),
        st.tuples(st.just("call"), st.sampled_from(["sqrt", "foo"]), below),
        st.tuples(st.just("call"), st.just("log"), LEAF),
        st.tuples(st.just("call2"), st.just("atan"), LEAF, LEAF),
    ),
    max_leaves=12,
)


def holds_two_arguments_in_a_call(node, in_call=False):
    if node[0] == "leaf":
        return False
    if node[0] == "call2":
        return in_call
    return any(holds_two_arguments_in_a_call(operand, in_call or node[0] == "call")
               for operand in node[2:])


@settings(max_examples=300, deadline=None)
@given(tree=TREES, x=st.sampled_from(["0", "1", "2"]))
def test_order_of_failures_matches_the_recursive_model(tree, x):
    # a call splits its argument at the first comma, brackets or not
    assume(not holds_two_arguments_in_a_call(tree))
    values = {"x": x}
    try:
        model_derivative_failure(tree, values)
        expected = None
    except ValueError as failure:
        expected = str(failure)
    try:
        derivative(render(tree), "x", values)
        actual = None
    except ValueError as failure:
        actual = str(failure)
    assert actual == expected, render(tree)


# --- mended: the sign, and no NaN from a power with a constant operand -------

MENDED = [
    ("sign(x)", "x", {"x": "2"}, 0),
    ("sign(x)", "x", {"x": "-2"}, 0),
    ("sign(2*x)", "x", {"x": "0"}, 0),
    ("x^2", "x", {"x": "-3"}, -6),
    ("x^2", "x", {"x": "0"}, 0),
    ("x^3", "x", {"x": "-2"}, 12),
    ("x^2", "y", {"x": "-3"}, 0),
    ("(-2)^2*x", "x", {"x": "5"}, 4),
    ("(x-x)^2*y", "y", {"x": "1", "y": "1"}, 0),
    ("z^2+i", "z", {"z": "0"}, 0),
    ("(i-i)^2*z", "z", {"z": "1"}, 0),
    # a zero power and a zero exponent
    ("0^x", "x", {"x": "2"}, 0),
    ("(i-i)^z", "z", {"z": "2"}, 0),
    ("x^0", "x", {"x": "0"}, 0),
    ("x^0+i", "x", {"x": "0"}, 0),
]


@pytest.mark.parametrize("expression, variable, values, expected", MENDED)
def test_mended_derivatives(expression, variable, values, expected):
    assert parse_result(derivative(expression, variable, values)) == expected


# --- mended: a quotient rule whose square leaves the range ----------------------

# d(a/b) = da/b - a db/b^2: where b^2 leaves the range and the quotient does not,
# -(a/b)/b keeps it, and the rule of an operand that does not change (times an
# exact zero) adds nothing even where it is not finite. Exact oracles: powers of ten.
QUOTIENT_BEYOND_THE_SQUARE = [
    ("x/y", "x", {"x": "1", "y": "1e-40000000"}, "1e40000000"),
    ("x/y", "x", {"x": "3", "y": "1e-67108864"}, "1e67108864"),
    ("x/y", "x", {"x": "1", "y": "1e40000000"}, "1e-40000000"),
    ("x/y", "y", {"x": "1e-67108863", "y": "1e-67108863"}, "-1e67108863"),
    ("x/y", "y", {"x": "1e40000000", "y": "1e40000000"}, "-1e-40000000"),
    ("x/y", "y", {"x": "1", "y": "1e-40000000"}, "-inf"),
    ("x+1/y", "x", {"x": "2", "y": "1e-40000000"}, "1"),
    ("x/y+0*i", "x", {"x": "1", "y": "1e-400000000"}, "1e400000000"),
    ("x/y+0*i", "y", {"x": "1e-400000000", "y": "1e-400000000"}, "-1e400000000"),
]


@pytest.mark.parametrize("expression, variable, values, expected", QUOTIENT_BEYOND_THE_SQUARE)
def test_quotient_rule_beyond_the_square(expression, variable, values, expected):
    text = derivative(expression, variable, values, 16)
    with oracle(16):
        assert_close(text, mpmath.mpf(expected), 16)


# asin'(z) = 1/sqrt((1 - z)(1 + z)): where the product leaves the parts' range
# (|z| beyond about 1e323000000) the roots of the factors keep the value; a real
# argument beyond +-1 stays NaN.
@pytest.mark.parametrize("function, slope", [("asin", 1), ("acos", -1)])
@pytest.mark.parametrize("x, y", [("0.5", "1e400000000"), ("-2", "-3e350000000"), ("1e400000000", "1")])
def test_complex_arc_derivatives_beyond_the_square(function, slope, x, y):
    text = derivative("{}(x+y*i)".format(function), "x", {"x": x, "y": y}, 16)
    with oracle(16):
        z = mpmath.mpc(mpmath.mpf(x), mpmath.mpf(y))
        assert_close(text, slope / mpmath.sqrt(1 - z * z), 16)


@pytest.mark.parametrize("function", ["asin", "acos"])
@pytest.mark.parametrize("x", ["1e40000000", "-1e40000000"])
def test_real_arc_derivatives_far_beyond_one_are_nan(function, x):
    assert derivative(function + "(x)", "x", {"x": x}, 16) == "nan"


# Arguments a hair from +-1, where 1 - a*a cancels: the derivative is
# +-1/sqrt((1 - a)(1 + a)), about 7.0711e41 at a = 0.(84 nines).
NEAR_ONE = [(precision, sign + "0." + "9" * nines)
            for precision, nines in ((16, 30), (16, 33), (64, 84), (64, 80), (1024, 1000))
            for sign in ("", "-")]


@pytest.mark.parametrize("function, slope", [("asin", 1), ("acos", -1)])
@pytest.mark.parametrize("precision, value", NEAR_ONE, ids=lambda v: str(v)[:12])
def test_arc_derivatives_next_to_one(function, slope, precision, value):
    text = ostrel.Ostrel(function + "(x)", precision).get_derivative("x", {"x": value})
    with oracle(precision, len(value) * 2):
        a = mpmath.mpf(value)
        expected = slope / mpmath.sqrt(1 - a * a)
    with oracle(precision):
        assert_close(text, expected, precision, lost_digits=2)


# --- values against mpmath -----------------------------------------------------

X, Y = "0.7", "1.3"

REAL_CASES = [
    ("x^3*y-2*x*y^2+7", lambda x, y: x**3 * y - 2 * x * y**2 + 7),
    ("(x^2+1)/(y-x)", lambda x, y: (x**2 + 1) / (y - x)),
    ("x*y^-2-sqrt(x*y)+x/y", lambda x, y: x * y**-2 - mpmath.sqrt(x * y) + x / y),
    ("x^2^y", lambda x, y: (x**2)**y),
    ("sin(cos(x^2))*exp(x/3)", lambda x, y: mpmath.sin(mpmath.cos(x**2)) * mpmath.exp(x / 3)),
    ("log(sqrt(x)+atan(y))", lambda x, y: mpmath.log(mpmath.sqrt(x) + mpmath.atan(y))),
    ("tan(asin(x/2))-acos(y/3)", lambda x, y: mpmath.tan(mpmath.asin(x / 2)) - mpmath.acos(y / 3)),
    ("x^y+y^x", lambda x, y: x**y + y**x),
    ("abs(x-y)*sqrt(y)-exp(-x*y)/(1+x)",
     lambda x, y: abs(x - y) * mpmath.sqrt(y) - mpmath.exp(-x * y) / (1 + x)),
]

COMPLEX_CASES = [
    ("z*z*z*i-2*z*w*w+i", lambda z, w: z**3 * 1j - 2 * z * w**2 + 1j),
    ("(z*z+i)/(w-i)-sqrt(z*i+1)*w", lambda z, w: (z * z + 1j) / (w - 1j) - mpmath.sqrt(z * 1j + 1) * w),
    ("exp(i*z)*sin(w)", lambda z, w: mpmath.exp(1j * z) * mpmath.sin(w)),
    ("log(z+i)*cos(w*i)", lambda z, w: mpmath.log(z + 1j) * mpmath.cos(w * 1j)),
    ("atan(z+2*i)+tan(z*i)", lambda z, w: mpmath.atan(z + 2j) + mpmath.tan(z * 1j)),
    ("asin(w/3+i)*acos(z-i)", lambda z, w: mpmath.asin(w / 3 + 1j) * mpmath.acos(z - 1j)),
    ("(z+i)^w", lambda z, w: (z + 1j)**w),
]

# At the top precision only what is quick there: arithmetic and square roots.
QUICK_REAL = REAL_CASES[:3]
QUICK_COMPLEX = COMPLEX_CASES[:2]


def partial_derivatives(function, point, precision):
    with oracle(precision):
        point = [mpmath.mpf(value) for value in point]
        return [mpmath.diff(function, point, order) for order in ((1, 0), (0, 1))]


def check_against_oracle(text, function, names, precision):
    expected = partial_derivatives(function, (X, Y), precision)
    tree = ostrel.Ostrel(text, precision)
    for name, value in zip(names, expected):
        check_value(tree.get_derivative(name, {names[0]: X, names[1]: Y}), value, precision,
                    lost_digits=3)


@pytest.mark.parametrize("precision", [16, 24, 384])
@pytest.mark.parametrize("text, function", REAL_CASES)
def test_real_values_against_mpmath(text, function, precision):
    check_against_oracle(text, function, ("x", "y"), precision)


@pytest.mark.parametrize("precision", [16, 24, 384])
@pytest.mark.parametrize("text, function", COMPLEX_CASES)
def test_complex_values_against_mpmath(text, function, precision):
    check_against_oracle(text, function, ("z", "w"), precision)


@pytest.mark.parametrize("text, function, names",
                         [case + (("x", "y"),) for case in QUICK_REAL]
                         + [case + (("z", "w"),) for case in QUICK_COMPLEX])
def test_values_against_mpmath_at_the_top_precision(text, function, names):
    with long_integer_texts():
        check_against_oracle(text, function, names, 8192)


@contextlib.contextmanager
def long_integer_texts():
    """mpmath reads a number text through int(), which newer Pythons limit to
    4300 digits."""
    if not hasattr(sys, "set_int_max_str_digits"):
        yield
        return
    limit = sys.get_int_max_str_digits()
    sys.set_int_max_str_digits(0)
    try:
        yield
    finally:
        sys.set_int_max_str_digits(limit)


# shared/ stands beside the repository.
CORPUS_FILES = sorted(glob.glob(str(CORPUS_DIR / "*.txt")))


def read_corpus():
    lines = set()
    for path in CORPUS_FILES:
        with open(path) as corpus:
            lines.update(line.strip() for line in corpus if line.strip())
    return sorted(lines)


CORPUS = read_corpus()
CORPUS_VALUES = {"a": "1.1", "b": "0.7", "c": "2.3", "e": "0.4", "x": "0.9", "y": "1.7",
                 "z": "0.3", "w": "3.1"}


@pytest.mark.skipif(not CORPUS, reason="the expression corpus is not there")
def test_corpus_against_differences_of_values():
    """Each corpus expression by each of its variables at 24 digits, against a
    numerical derivative of its values at 192 digits."""
    for text in CORPUS:
        low, high = ostrel.Ostrel(text, 24), ostrel.Ostrel(text, 192)
        for name in sorted(low.variables()):
            if "<" in text:
                with pytest.raises(ValueError, match=NOT_FOUND.format("<")):
                    low.get_derivative(name, CORPUS_VALUES)
                continue
            actual = low.get_derivative(name, CORPUS_VALUES)

            def function(t, name=name, high=high):
                values = dict(CORPUS_VALUES)
                values[name] = mpmath.nstr(t, 200)
                return parse_result(high.get(values))

            with mpmath.workdps(50):
                expected = mpmath.diff(function, mpmath.mpf(CORPUS_VALUES[name]))
                scale = 1 + abs(expected) + abs(parse_result(high.get(CORPUS_VALUES)))
                error = abs(parse_result(actual) - expected)
                assert error <= scale * mpmath.mpf(10) ** -21, (text, name, actual)


# --- trees at the height bound -------------------------------------------------

TALL_TREES = [
    # leaning left: 10000 levels of "+"
    ("+".join(["x"] * 10000), 10000),
    # leaning right: every operand waits on the stacks
    ("x-(" * 9999 + "1" + ")" * 9999, 1),
    ("-" * 9999 + "x", -1),
    ("x-(" + "1-(" * 9997 + "1-i" + ")" * 9998, 1),
]
# At 8192 digits each product of a rule with a derivative that is not zero
# is a full multiplication: there the variable stands near the root alone.
TALL_TREES_TOP = [
    ("+".join(["1"] * 9999 + ["x"]), 1),
    ("x-(" + "1-(" * 9998 + "1" + ")" * 9999, 1),
    ("x-(" + "1-(" * 9997 + "1-i" + ")" * 9998, 1),
]


@pytest.mark.parametrize("text, expected", TALL_TREES)
def test_trees_at_the_height_bound(text, expected):
    assert parse_result(derivative(text, "x", {"x": "0.5"}, 16)) == expected


@pytest.mark.parametrize("text, expected", TALL_TREES_TOP)
def test_trees_at_the_height_bound_at_the_top_precision(text, expected):
    assert parse_result(derivative(text, "x", {"x": "0.5"}, 8192)) == expected


def test_sin_nested_to_the_height_bound():
    text = "sin(" * 9999 + "x" + ")" * 9999
    with oracle(16):
        x = mpmath.mpf("0.5")
        expected = 1
        for _ in range(9999):
            expected *= mpmath.cos(x)
            x = mpmath.sin(x)
    check_value(derivative(text, "x", {"x": "0.5"}, 16), expected, 16, lost_digits=4)
