"""Long texts of every shape parse into the tree their grouping gives.

Each text is about a megabyte or reaches the height bound; its value follows
from the grouping rules by exact integer arithmetic, and the faults planted
at its ends are reported with the parser's own messages, the leftmost first.
"""
import pytest

from ostrel import Ostrel

LEVELS = 9990
TERMS = 9000
NAME = "v" * 100
TOO_TALL = ("Expression is nested too deeply: more than 10000 levels of operators, signs, "
            "function calls or brackets")


def starts_with_forbidden(name, first):
    return ("Variable name '%s' starts with the forbidden character '%s', a variable name "
            "cannot begin with a number or a point" % (name, first))


# text, the value of v (and of the long name), the exact value
SHAPES = [
    ("-" * LEVELS + "v" * 10 ** 6, {"v" * 10 ** 6: "3"}, 3),
    ("-" * (LEVELS - 1) + "v" * 10 ** 6, {"v" * 10 ** 6: "3"}, -3),
    ("-+" * (LEVELS // 2) + NAME, {NAME: "3"}, (-1) ** (LEVELS // 2) * 3),
    ("+".join([NAME] * TERMS), {NAME: "2"}, 2 * TERMS),
    ("-".join([NAME] * TERMS), {NAME: "2"}, 2 - 2 * (TERMS - 1)),
    ("*-".join([NAME] * TERMS), {NAME: "1"}, (-1) ** (TERMS - 1)),
    ("+".join(["1e-" + "0" * 100] * TERMS), {}, TERMS),  # exponent signs: 1e-000...0 is 1
    ("v+(" * LEVELS + "v" + ")" * LEVELS, {"v": "1"}, LEVELS + 1),
    ("abs(" * LEVELS + "-" + "v" * 10 ** 6 + ")" * LEVELS, {"v" * 10 ** 6: "5"}, 5),
    ("(" * LEVELS + "v" * 10 ** 6 + ")" * LEVELS, {"v" * 10 ** 6: "7"}, 7),
    ("+".join(["*".join([NAME] * 30)] * 300), {NAME: "1"}, 300),
]


@pytest.mark.parametrize("unit", [None, "i"])
@pytest.mark.parametrize("text, values, exact", SHAPES, ids=lambda v: str(v)[:20])
def test_long_text_gives_the_grouped_value(text, values, exact, unit):
    if unit:
        text += "+0*i"
    result = Ostrel(text, 16).get(values)
    if unit:
        assert result == "%d+i*(0)" % exact
    else:
        assert result == str(exact)


@pytest.mark.parametrize("insensitive", [False, True])
def test_case_insensitive_long_sum(insensitive):
    text = "+".join(["V" * 100] * TERMS)
    if insensitive:
        assert Ostrel(text, 16, "i", True).get({"v" * 100: "1"}) == str(TERMS)
    else:
        assert Ostrel(text, 16).get({"V" * 100: "1"}) == str(TERMS)


@pytest.mark.parametrize("text, message", [
    ("2x+" + "+".join([NAME] * TERMS), starts_with_forbidden("2x", "2")),
    ("+".join([NAME] * TERMS) + "+2x", starts_with_forbidden("2x", "2")),
    ("+".join([NAME] * 10001), TOO_TALL),
    ("2x+" + "+".join([NAME] * 10001), TOO_TALL),
    ("-" * 10000 + "v" * 10 ** 6, TOO_TALL),
    ("v+(" * 10000 + "v" + ")" * 10000, TOO_TALL),
    ("abs(" * 10001 + "v" + ")" * 10001, TOO_TALL),
])
def test_long_text_faults(text, message):
    with pytest.raises(ValueError) as error:
        Ostrel(text, 16)
    assert str(error.value) == message
