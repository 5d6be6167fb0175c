"""One Ostrel object called again and again: nothing of one call reaches the next.

The values of a call are kept by the tree between calls, and the value texts
are read as views of the dict's own strings; what a call sees is only its own
dict, whatever came before, failures included.
"""
from fractions import Fraction

import pytest

from ostrel import Ostrel

VALUE_MESSAGE = ("The required value is not found during the calculation of the expression, "
                 "variable name: '{}'")
UNREADABLE = 'Unable to parse the string "{}" as a floating point value.'
COMPLEX_UNREADABLE = "Unable to parse string as a valid floating point number."


def exact(text):
    return Fraction(text)


@pytest.mark.parametrize("expression, unit", [("x*y+x", None), ("x*y+x+0*i", "complex")])
@pytest.mark.parametrize("precision", [16, 64, 8192])
def test_a_value_given_before_is_not_given_again(expression, unit, precision):
    o = Ostrel(expression, precision)
    first = o.get({"x": "3", "y": "5"})
    assert first == ("18" if unit is None else "18+i*(0)")
    for missing_y in ({"x": "3"}, {"x": "3", "z": "5"}, {"x": "3", "Y": "5"}, {}):
        with pytest.raises(ValueError) as failure:
            o.get(missing_y)
        assert str(failure.value) == VALUE_MESSAGE.format("x" if "x" not in missing_y else "y")
    assert o.get({"x": "2", "y": "0.5"}) == ("3" if unit is None else "3+i*(0)")


@pytest.mark.parametrize("expression", ["x/y", "x/y+0*i"])
def test_a_failed_call_leaves_nothing_behind(expression):
    o = Ostrel(expression, 32)
    assert o.get({"x": "1", "y": "4"}).startswith("0.25")
    with pytest.raises(RuntimeError):
        o.get({"x": "7", "y": "1.5x"})  # x is read into its slot before y fails
    with pytest.raises(ValueError) as failure:
        o.get({"y": "2"})
    assert str(failure.value) == VALUE_MESSAGE.format("x")
    assert o.get({"x": "9", "y": "4"}).startswith("2.25")


def test_copies_keep_values_of_their_own():
    o = Ostrel("x-y", 24)
    assert o.get({"x": "10", "y": "1"}) == "9"
    c = o.copy()
    with pytest.raises(ValueError):
        c.get({"x": "10"})
    assert o.get({"x": "10", "y": "4"}) == "6"
    assert c.get({"x": "1", "y": "4"}) == "-3"


@pytest.mark.parametrize("values, expected", [
    ({b"x": "1.25", "y": b"2"}, "3.25"),
    ({"x": bytearray(b"1.25"), "y": "2"}, "3.25"),
    # Equal names from a str and a bytes key: the first in the dict's order counts.
    ({"x": "1", b"x": "100", "y": "2"}, "3"),
    ({b"x": "100", "x": "1", "y": "2"}, "102"),
    # A name between the tree's names, unused but read.
    ({"y": "2", "x": "1", "xx": "bad but unused?"}, None),
])
def test_dicts_of_strings_and_bytes(values, expected):
    o = Ostrel("x+y", 24)
    if expected is None:
        with pytest.raises(RuntimeError) as failure:
            o.get(values)
        assert str(failure.value) == UNREADABLE.format("bad but unused?")
    else:
        assert o.get(values) == expected


@pytest.mark.parametrize("values, named", [
    ({"d": "4x", "c": "3x", "b": "2", "a": "1"}, "3x"),
    ({"b": "", "a": "ok"}, "ok"),
    ({"\u00e9": "1y", "z": "1z"}, "1z"),  # UTF-8 bytes order: z (0x7a) before é (0xc3)
    ({"Z": "1Z", "a": "1a"}, "1Z"),
])
def test_the_first_bad_text_in_name_order_fails(values, named):
    with pytest.raises(RuntimeError) as failure:
        Ostrel("1", 16).get(values)
    assert str(failure.value) == UNREADABLE.format(named)
    with pytest.raises(RuntimeError) as failure:
        Ostrel("1+0*i", 16).get(values)
    assert str(failure.value) == COMPLEX_UNREADABLE


@pytest.mark.parametrize("precision", [16, 64, 256])
def test_many_variables_each_get_their_own_value(precision):
    names = ["v%02d" % k for k in range(50)]
    texts = {name: "0.%s" % (str(7 ** (precision + k))[:precision]) for k, name in
             enumerate(names)}
    weights = {name: 3 ** k for k, name in enumerate(names)}
    o = Ostrel("+".join("%s*%d" % (name, weights[name]) for name in reversed(names)), precision)
    result = o.get(dict(reversed(list(texts.items()))), 0)
    total = sum(exact(texts[name]) * weights[name] for name in names)
    assert abs(Fraction(result) - total) <= Fraction(100, 10 ** precision) * total
    assert o.get(texts) == result
