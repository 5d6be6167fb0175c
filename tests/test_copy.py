"""Copies of Ostrel objects and the listing of variables."""

import gc

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

from ostrel import Ostrel


@pytest.mark.parametrize("text, unit, insensitive, names", [
    ("2+3", "i", False, set()),
    ("42", "i", False, set()),
    ("x*x+y", "i", False, {"x", "y"}),
    ("2*pi*r", "i", False, {"r"}),
    ("sin(x)+pi", "i", False, {"x"}),
    ("x.y+x_1+PI+pi2+e", "i", False, {"x.y", "x_1", "PI", "pi2", "e"}),
    ("inf-nan", "i", False, {"inf", "nan"}),
    ("f(a,b)", "i", False, {"a", "b"}),
    ("X+y", "i", True, {"x", "y"}),
    ("X+x", "i", False, {"X", "x"}),
    ("2*i+x", "i", False, {"x"}),
    ("sin(i*x)+pi*y", "i", False, {"x", "y"}),
    ("2*I+X", "i", True, {"x"}),
    ("2*j+i", "j", False, {"i"}),
])
def test_variables(text, unit, insensitive, names):
    o = Ostrel(text, 24, unit, insensitive)
    assert o.variables() == names
    assert o.copy().variables() == names


def test_variables_gives_a_new_set_each_time():
    o = Ostrel("x+y")
    names = o.variables()
    names.add("z")
    assert o.variables() == {"x", "y"}


def test_copy_keeps_everything():
    o = Ostrel(" X / 3 ", 20, "i", True)
    c = o.copy()
    assert type(c) is Ostrel and c is not o
    assert c.get_precision() == 24
    assert c.get_expression() == "x/3"
    assert c.get({"x": "1"}) == o.get({"x": "1"})
    assert c.get_from_float({"x": 0.1}, 30) == o.get_from_float({"x": 0.1}, 30)


def test_copy_outlives_its_source():
    o = Ostrel("x*i+1", 6144)
    c = o.copy()
    expected = o.get({"x": "2"}, 10)
    del o
    gc.collect()
    assert c.get({"x": "2"}, 10) == expected
    assert c.copy().get({"x": "2"}, 10) == expected


def test_setters_on_one_leave_the_other():
    o = Ostrel("x+1", 20)
    c = o.copy()
    o.set_expression("x*2")
    o.set_precision(64)
    assert (c.get_expression(), c.get_precision(), c.get({"x": "5"})) == ("x+1", 24, "6")
    c.set_expression("x-1")
    c.precision = 16
    assert (o.get_expression(), o.get_precision(), o.get({"x": "5"})) == ("x*2", 64, "10")
    assert (c.get_expression(), c.get_precision(), c.get({"x": "5"})) == ("x-1", 16, "4")


def test_copy_after_a_switch_to_complex_mode():
    o = Ostrel("x+1")
    o.set_expression("2*i")
    c = o.copy()
    assert c.get() == "0+i*(2)"
    c.set_expression("x-1")
    assert c.get({"x": "3"}) == "2"
    c.set_precision(32)
    assert c.get({"x": "3"}) == "2"
    assert o.get() == "0+i*(2)"


# Random histories of setters on an object and its copy: each must end where a
# fresh object with the same history ends.
TEXTS = ["x+1", "x*y-2", "i*x", "sin(x)/y", "2*i+y"]
OPERATIONS = st.one_of(
    st.tuples(st.just("precision"), st.sampled_from([0, 16, 20, 33, 256, 9000])),
    st.tuples(st.just("expression"), st.sampled_from(TEXTS + ["x+", "i<x", "2x", ""])),
    st.tuples(st.just("copy"), st.none()),
)


def apply(o, operation):
    kind, argument = operation
    try:
        if kind == "precision":
            o.set_precision(argument)
        elif kind == "expression":
            o.set_expression(argument)
    except ValueError:
        pass


def state(o):
    values = {"x": "1.5", "y": "-0.25"}
    return o.get_precision(), o.get_expression(), o.variables(), o.get(values, 20)


@settings(max_examples=40, deadline=None)
@given(start=st.sampled_from(TEXTS),
       history=st.lists(st.tuples(st.booleans(), OPERATIONS), max_size=8))
def test_copies_are_independent(start, history):
    objects = [Ostrel(start), None]
    objects[1] = objects[0].copy()
    models = [[], []]
    for on_copy, operation in history:
        target = 1 if on_copy else 0
        if operation[0] == "copy":
            # Replace the target by a copy of itself; its history carries on.
            objects[target] = objects[target].copy()
            continue
        apply(objects[target], operation)
        models[target].append(operation)
    for o, model in zip(objects, models):
        fresh = Ostrel(start)
        for operation in model:
            apply(fresh, operation)
        assert state(o) == state(fresh)
