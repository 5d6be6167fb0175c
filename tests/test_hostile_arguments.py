"""Python code that runs while a call's arguments are converted cannot change
what the evaluator reads: an __index__ of `digits` or `format`, a __float__ of
a value, or __hash__ and __eq__ of a key may empty the dict, rebind its entries
or resize a bytearray, and the call still reads the values it was given."""
import pytest

from conftest import run_isolated
from ostrel import Ostrel

VALUE_MESSAGE = ("The required value is not found during the calculation of the expression, "
                 "variable name: '{}'")


class Hook:
    """An integer 0 whose conversion runs `action` first."""

    def __init__(self, action):
        self.action = action

    def __index__(self):
        self.action()
        return 0


def churn():
    """Allocates enough small strings to reuse freed ones."""
    return [str(k / 7) for k in range(2000)]


class HostileName(str):
    """A key whose hashing and comparison would empty the dict."""

    victim = {}

    def __hash__(self):
        HostileName.victim.clear()
        return str.__hash__(self)

    def __eq__(self, other):
        HostileName.victim.clear()
        return str.__eq__(self, other)


def emptied(values):
    def action():
        values.clear()
        churn()
    return action


def rebound(values):
    def action():
        for name in list(values):
            values[name] = "1000"
        churn()
    return action


def grown(buffer):
    def action():
        buffer.extend(b"2" * (1 << 23))
    return action


def shrunk(buffer):
    def action():
        del buffer[:]
        churn()
    return action




# (expression, values, what the hook does to them, where the hook stands, result)
CASES = [
    ("x", {"x": str(1.25)}, emptied, "digits", "1.25"),
    ("x", {"x": str(1.25)}, emptied, "format", "1.25"),
    ("x+y", {"x": "1.25", "y": "1"}, rebound, "digits", "2.25"),
    ("x+y", {"x": "1.25", "y": "1"}, rebound, "format", "2.25"),
    ("x", {"x": bytearray(b"1.25")}, lambda values: grown(values["x"]), "digits", "1.25"),
    ("x", {"x": bytearray(b"1.25")}, lambda values: shrunk(values["x"]), "format", "1.25"),
    ("x*y", {b"x": "3", "y": bytearray(b"0.5")}, lambda values: shrunk(values["y"]), "digits",
     "1.5"),
    ("x*2+0*i", {"x": str(1.25)}, emptied, "digits", "2.5+i*(0)"),
    ("x*2+0*i", {"x": bytearray(b"1.25")}, lambda values: grown(values["x"]), "format",
     "2.5+i*(0)"),
]


@pytest.mark.parametrize("expression, values, hook, where, expected", CASES)
def test_get_reads_the_values_it_was_given(expression, values, hook, where, expected):
    o = Ostrel(expression, 64)
    arguments = {"digits": 0, "format": 0}
    arguments[where] = Hook(hook(values))
    assert o.get(values, **arguments) == expected


@pytest.mark.parametrize("expression, expected", [("x*x*y", "5"), ("x*x*y+0*i", "5")])
@pytest.mark.parametrize("where", ["digits", "format"])
def test_get_derivative_reads_the_values_it_was_given(expression, expected, where):
    values = {"x": str(1.25), "y": bytearray(b"2")}

    def action():
        values["y"].extend(b"9" * 1000)
        values.clear()
        churn()
    arguments = {"digits": 0, "format": 0}
    arguments[where] = Hook(action)
    assert Ostrel(expression, 64).get_derivative("x", values, **arguments) == expected


def test_keys_with_hostile_hash_and_equality():
    values = {HostileName("x"): "1.5", HostileName("y"): "2"}
    HostileName.victim = values
    assert Ostrel("x*y", 32).get(values, Hook(emptied(values))) == "3"


def test_get_from_float_with_a_value_that_empties_the_dict():
    # Floats are converted one by one in the dict's order, from the dict as it
    # is then: the first __float__ empties it, so only "a" is read.
    values = {}

    class Emptying:
        def __float__(self):
            values.clear()
            churn()
            return 2.0

    values.update({"a": Emptying(), "b": 0.5, "c": Emptying()})
    with pytest.raises(ValueError) as failure:
        Ostrel("a+b+c", 16).get_from_float(values, Hook(emptied(values)))
    assert str(failure.value) == VALUE_MESSAGE.format("b")


def test_a_huge_bytearray_resized_during_the_call():
    # Crashed the interpreter when its buffer was read after the resize.
    output = run_isolated(r"""
        import re
        import ostrel
        b = bytearray(b'1' * (1 << 22))
        class I:
            def __index__(self):
                b.extend(b'2' * (1 << 23))
                return 0
        text = ostrel.Ostrel('x', 64).get({'x': b}, I())
        print(re.fullmatch(r"1\.1{63,}e\+4194303", text) is not None)
        """, timeout=120)
    assert output.split() == ["True"]
