"""Python code that runs while a call's arguments are converted cannot make
the evaluator read freed or moving memory: an __index__ of `digits` or
`format`, a __float__ of a value, or __hash__ and __eq__ of a key may empty the
dict, rebind its entries or resize a bytearray. The texts are read from the
dict as it stands once every argument is converted, when the call begins."""
import ast
import copy
import inspect
from fractions import Fraction

import mpmath
import pytest

from conftest import MEASURES_MEMORY, assert_close, oracle, run_isolated
from ostrel import Ostrel

VALUE_MESSAGE = ("The required value is not found during the calculation of the expression, "
                 "variable name: '{}'")
CHANGED_MESSAGE = ("the values dict changed while the arguments were converted: "
                   "names and values must be str, bytes or bytearray")


class Hook:
    """An integer 0 whose conversion runs `action` first."""

    def __init__(self, action):
        self.action = action

    def __index__(self):
        self.action()
        return 0


def churn():
    """Allocates enough small strings to reuse the memory of freed ones."""
    return [str(k / 7) for k in range(2000)]


def emptied(values):
    values.clear()
    churn()


def rebound(values):
    for name in list(values):
        values[name] = "1000"
    churn()


def grown(values):
    values["x"].extend(b"2" * (1 << 23))


def shrunk(values):
    del values["x"][:]
    churn()


def made_a_float(values):
    values["x"] = 1.25


# (expression, values, what the hook does to them, the result or the error)
CASES = [
    ("x", {"x": str(1.25)}, emptied, (ValueError, VALUE_MESSAGE.format("x"))),
    ("x+0*i", {"x": str(1.25)}, emptied, (ValueError, VALUE_MESSAGE.format("x"))),
    ("x+y", {"x": str(1.25), "y": "1"}, rebound, "2000"),
    ("x+y+0*i", {"x": str(1.25), b"y": "1"}, rebound, "2000+i*(0)"),
    ("x", {"x": bytearray(b"1.25")}, grown, Fraction(5, 4) + Fraction(2, 900)),
    ("x*2+0*i", {"x": bytearray(b"1.25")}, grown, Fraction(5, 2) + Fraction(4, 900)),
    ("x", {"x": bytearray(b"1.25")}, shrunk, (RuntimeError, None)),
    ("x", {"x": "1.25"}, made_a_float, (TypeError, CHANGED_MESSAGE)),
]


@pytest.mark.parametrize("where", ["digits", "format"])
@pytest.mark.parametrize("expression, values, hook, expected", CASES)
def test_get_reads_the_dict_as_the_call_begins(expression, values, hook, expected, where):
    values = copy.deepcopy(values)
    arguments = {"digits": 64 if where == "format" else 0, "format": 0}
    arguments[where] = Hook(lambda: hook(values))
    o = Ostrel(expression, 64)
    if isinstance(expected, tuple):
        error, message = expected
        with pytest.raises(error) as failure:
            o.get(values, **arguments)
        assert message is None or str(failure.value) == message
    elif isinstance(expected, str):
        assert o.get(values, **arguments) == expected
    else:
        with oracle(64):
            expected = mpmath.mpf(expected.numerator) / expected.denominator
            assert_close(o.get(values, **arguments), expected, 64)


@pytest.mark.parametrize("expression", ["x*x*y", "x*x*y+0*i"])
@pytest.mark.parametrize("where", ["digits", "format"])
def test_get_derivative_reads_the_dict_as_the_call_begins(expression, where):
    values = {"x": str(1.25), "y": bytearray(b"2")}

    def action():
        values["y"].extend(b"0" * 3)
        values["x"] = str(0.5)
        churn()
    arguments = {"digits": 0, "format": 0}
    arguments[where] = Hook(action)
    # d(x*x*y)/dx = 2*x*y with x = 0.5 and y = 2000
    assert Ostrel(expression, 64).get_derivative("x", values, **arguments) == "2000"


class HostileName(str):
    """A key whose hashing or comparison would empty the dict."""

    victim = {}

    def __hash__(self):
        HostileName.victim.clear()
        return str.__hash__(self)

    def __eq__(self, other):
        HostileName.victim.clear()
        return str.__eq__(self, other)


def test_keys_with_hostile_hash_and_equality_are_not_called():
    values = {HostileName("x"): "1.5", HostileName("y"): "2"}
    HostileName.victim = values
    assert Ostrel("x*y", 32).get(values, Hook(churn)) == "3"


def test_get_from_float_with_a_value_that_empties_the_dict():
    # The entries are those of the dict when the call begins: the first
    # __float__ empties it, and "b" and "c" are read all the same.
    values = {}

    class Emptying:
        def __float__(self):
            emptied(values)
            return 2.0

    values.update({"a": Emptying(), "b": 0.5, "c": Emptying()})
    text = Ostrel("a+b+c", 16).get_from_float(values)
    assert Fraction(text) == 2 + Fraction(1, 2) + 2


FLOAT_VALUE_MESSAGE = "the value of {!r} in the values dict is not a float"

# Each case sets up `values` and the arguments after them, in a fresh
# interpreter: the values' own conversions and those of digits and format may
# free what the caller's dict held.
FLOAT_PRELUDE = "import ostrel\n" + inspect.getsource(churn) + inspect.getsource(Hook) + """
class Float:
    def __init__(self, action, result):
        self.action, self.result = action, result
    def __float__(self):
        self.action()
        churn()
        if isinstance(self.result, BaseException):
            raise self.result
        return self.result
"""

# (setup, expression, the result as a number or (error, cause, message))
FLOAT_CASES = [
    # a __float__ that frees itself and returns no float
    ("values = {}; values['x'] = Float(values.clear, 'x'); arguments = ()",
     "x+1", ("TypeError", "TypeError", FLOAT_VALUE_MESSAGE.format("x"))),
    ("values = {}; values[b'x'] = Float(values.clear, 'x'); arguments = ()",
     "x+1", ("TypeError", "TypeError", FLOAT_VALUE_MESSAGE.format(b"x"))),
    # a __float__ that frees the entries after it, which are read all the same
    ("values = {}; values.update(x=Float(values.clear, 1.5), y=0.25); arguments = ()",
     "x+y", Fraction(7, 4)),
    ("values = {}; values['x'] = Float(lambda: values.update(z=1.0), 2.0); arguments = ()",
     "x", Fraction(2)),
    ("values = {'x': Float(lambda: None, ValueError('no'))}; arguments = ()",
     "x", ("TypeError", "ValueError", FLOAT_VALUE_MESSAGE.format("x"))),
    ("values = {'x': Float(lambda: None, OverflowError('big'))}; arguments = ()",
     "x", ("TypeError", "OverflowError", FLOAT_VALUE_MESSAGE.format("x"))),
    ("values = {'x': 10 ** 400}; arguments = ()",
     "x", ("TypeError", "OverflowError", FLOAT_VALUE_MESSAGE.format("x"))),
    ("values = {'x': Float(lambda: None, KeyboardInterrupt())}; arguments = ()",
     "x", ("KeyboardInterrupt", None, "")),
    # the dict as it stands once digits and format are converted
    ("values = {'x': 1.25}; arguments = (Hook(lambda: values.update(x=0.5)),)",
     "x+1", Fraction(3, 2)),
    ("values = {'x': 1.25}; arguments = (Hook(values.clear),)",
     "x+1", ("ValueError", None, VALUE_MESSAGE.format("x"))),
    ("values = {'x': 1.25}; arguments = (0, Hook(lambda: values.update(x='1')))",
     "x+1", ("TypeError", "TypeError", FLOAT_VALUE_MESSAGE.format("x"))),
    ("values = {'x': 1.25}; arguments = (0, Hook(lambda: values.update({1: 2.0})))",
     "x+1", ("TypeError", None, "the values dict changed while the arguments were converted: "
                                "names must be str, bytes or bytearray")),
    ("values = {'x': 1.25}; arguments = (Hook(lambda: values.update(x=Float(values.clear, 'x'))),)",
     "x+0*i", ("TypeError", "TypeError", FLOAT_VALUE_MESSAGE.format("x"))),
]


@pytest.mark.parametrize("setup, expression, expected", FLOAT_CASES)
def test_get_from_float_holds_what_it_converts(setup, expression, expected):
    output = run_isolated(FLOAT_PRELUDE + setup + """
try:
    print(repr(("value", ostrel.Ostrel({!r}, 16).get_from_float(values, *arguments))))
except BaseException as error:
    cause = type(error.__cause__).__name__ if error.__cause__ is not None else None
    print(repr((type(error).__name__, cause, str(error))))
""".format(expression))
    result = ast.literal_eval(output.strip().splitlines()[-1])
    if isinstance(expected, tuple):
        assert result == expected
    else:
        assert result[0] == "value"
        assert Fraction(result[1].partition("+i*(")[0]) == expected


def test_a_huge_bytearray_grown_during_the_call():
    # Crashed the interpreter when its old buffer was read after the resize.
    output = run_isolated(r"""
        import re
        import ostrel
        b = bytearray(b'1' * (1 << 22))
        class I:
            def __index__(self):
                b.extend(b'2' * (1 << 23))
                return 0
        text = ostrel.Ostrel('x', 64).get({'x': b}, I())
        print(re.fullmatch(r"1\.1{63,}e\+12582911", text) is not None)
        """, timeout=120)
    assert output.split() == ["True"]


UNBUILT_MESSAGE = "The {} object was never built: its __init__ did not run"
REENTERED_MESSAGE = "The Ostrel object was built while the arguments of its __init__ were converted"

# (how the object is made without __init__, its class's name, the call, and how
# __init__ then builds the object and what it gives)
OSTREL_REBUILT = ("o.__init__('x+1', 32)", "(o.get({'x': '1'}), o.precision)", ("2", 32))
UNBUILT_OSTREL = "o = Ostrel.__new__(Ostrel)"
UNBUILT_CASES = [(UNBUILT_OSTREL, "Ostrel", call) + OSTREL_REBUILT for call in [
    "o.get_precision()", "o.set_precision(32)", "o.precision", "o.precision = 32",
    "o.get_expression()", "o.set_expression('x')", "o.expression", "o.expression = 'x'",
    "o.copy()", "o.variables()", "o.get()", "o.get({'x': '1'}, 5)", "o.get_derivative('x')",
    "o.get_derivative('x', {'x': '1'}, 5, 0)", "o.get_from_float()",
    "o.get_from_float({'x': 1.0})", "Ostrel.get_expression(o)",
]] + [
    ("class Derived(Ostrel): pass\no = Derived.__new__(Derived)", "Derived",
     "o.expression") + OSTREL_REBUILT,
    ("o = mp_real_24.__new__(mp_real_24)", "mp_real_24", "o.str(5)",
     "o.__init__('1.5')", "o.str()", "1.5"),
]


@pytest.mark.parametrize("make, name, call, build, use, expected", UNBUILT_CASES)
def test_an_unbuilt_object_refuses_every_member(make, name, call, build, use, expected):
    output = run_isolated("from ostrel import Ostrel, mp_real_24\n" + make + """
try:
    exec({!r})
    print(repr(None))
except TypeError as error:
    print(repr(str(error)))
{}
print(repr({}))
""".format(call, build, use))
    refused, result = [ast.literal_eval(line) for line in output.strip().splitlines()]
    assert refused == UNBUILT_MESSAGE.format(name)
    assert result == expected


REENTERING_PRELUDE = """
from ostrel import Ostrel
o = Ostrel.__new__(Ostrel)

class Reentering:
    # Builds o while o.__init__ converts its arguments.
    def __index__(self):
        o.__init__('y*2', 16)
        return 64
    def __bool__(self):
        o.__init__('y*2', 16)
        return False
"""


@pytest.mark.parametrize("arguments", ["'x+1', Reentering()", "'x+1', 64, 'i', Reentering()",
                                       "expression='x+1', precision=Reentering()"])
def test_init_reentered_while_its_arguments_are_converted(arguments):
    # Aborted at deallocation ("Tried to deallocate unregistered instance!")
    # and leaked the object that the inner call built.
    output = run_isolated(REENTERING_PRELUDE + """
try:
    o.__init__({})
    print(repr(None))
except TypeError as error:
    print(repr(str(error)))
print(repr((o.expression, o.precision, o.get({{'y': '2'}}))))
del o
""".format(arguments))
    refused, state = [ast.literal_eval(line) for line in output.strip().splitlines()]
    assert refused == REENTERED_MESSAGE
    assert state == ("y*2", 16, "4")


@MEASURES_MEMORY
def test_init_reentered_leaks_nothing():
    output = run_isolated(REENTERING_PRELUDE + """
import os

def resident():
    with open('/proc/self/statm') as statm:
        return int(statm.read().split()[1]) * os.sysconf('SC_PAGE_SIZE')

name = 'y' * 200000
class Large:
    def __index__(self):
        o.__init__(name, 16)
        return 16

def rounds(count):
    global o
    for _ in range(count):
        o = Ostrel.__new__(Ostrel)
        try:
            o.__init__('x', Large())
        except TypeError:
            pass

rounds(50)
before = resident()
rounds(500)
print(resident() - before)
""", timeout=120)
    # Each object that leaked would hold two copies of a 200 kB name.
    assert int(output) < 20 * 10 ** 6


def test_a_second_init_on_a_built_object_is_ignored():
    o = Ostrel("x+1", 32)
    assert o.__init__("y*2", 16) is None
    assert (o.expression, o.precision, o.get({"x": "1"})) == ("x+1", 32, "2")
