"""The documents agree with the code: the guide's table of exceptions raises
what it says, the reference names every public member, the README keeps its
size and its first commands, links point at files that exist, and the
version is written once."""

import copy
import pathlib
import re

import pytest

import ostrel
from ostrel import FmtFlags, Ostrel, mp_real_24

ROOT = pathlib.Path(__file__).resolve().parent.parent
README = ROOT / "README.md"
GUIDE = ROOT / "docs" / "guide.md"
REFERENCE = ROOT / "docs" / "reference.md"
DOCUMENTS = [README, ROOT / "CONTRIBUTING.md", ROOT / "CHANGELOG.md"] + sorted(
    (ROOT / "docs").glob("*.md"))


def read(path):
    return path.read_text(encoding="utf-8")


def table_cells(line):
    """The cells of a Markdown table row, with the escaped | put back."""
    cells = re.split(r"(?<!\\)\|", line.strip().strip("|"))
    return [cell.strip().replace("\\|", "|") for cell in cells]


def exception_rows():
    """(exception name, message pattern, example call) of each row of the
    guide's exception table that names a call."""
    rows = []
    for line in read(GUIDE).splitlines():
        if not line.startswith("| `") or "Error` |" not in line:
            continue
        name, message, example = table_cells(line)
        if not example.startswith("`"):
            continue
        rows.append((name.strip("`"), message.strip("`"), example.strip("`")))
    return rows


EXCEPTION_ROWS = exception_rows()


def message_pattern(message):
    """The message as a regular expression: each … stands for any text."""
    return ".*".join(re.escape(part) for part in message.split("…"))


@pytest.mark.parametrize("name, message, example", EXCEPTION_ROWS, ids=[r[2] for r in EXCEPTION_ROWS])
def test_the_guide_exception_rows_raise_what_they_say(name, message, example):
    names = {"Ostrel": Ostrel, "FmtFlags": FmtFlags, "mp_real_24": mp_real_24, "copy": copy}
    with pytest.raises(Exception) as raised:
        eval(example, names)
    assert type(raised.value).__name__ == name
    assert re.fullmatch(message_pattern(message), str(raised.value), re.DOTALL)


def test_the_guide_has_an_exception_table():
    kinds = {name for name, _, _ in EXCEPTION_ROWS}
    assert kinds == {"ValueError", "RuntimeError", "TypeError", "OverflowError"}


def public_members(cls):
    return sorted(name for name in vars(cls) if not name.startswith("_"))


@pytest.mark.parametrize("member", ["Ostrel." + name for name in public_members(Ostrel)]
                         + ["Ostrel.__init__"]
                         + ["FmtFlags." + name for name in public_members(FmtFlags)]
                         + ["FmtFlags." + name for name in ("__or__", "__and__", "__xor__", "__ior__",
                                                           "__iand__", "__ixor__", "__invert__")]
                         + ["mp_real_24." + name for name in public_members(mp_real_24)]
                         + ["ostrel." + name for name in ostrel.__all__ if name.startswith("__")]
                         + ["ostrel.__all__"])
def test_the_reference_names_every_public_member(member):
    text = read(REFERENCE)
    owner, name = member.split(".", 1)
    if owner == "FmtFlags" and name.startswith("__"):
        assert "`%s`" % name in text
    elif name == "__init__":
        assert "### `%s(" % owner in text
    else:
        assert re.search(r"`%s(\(|`)" % re.escape(member), text), member


def test_the_reference_covers_the_package():
    for name in ostrel.__all__:
        assert name in read(REFERENCE)


def test_the_readme_is_short_and_starts_with_the_two_commands():
    lines = read(README).splitlines()
    assert len(lines) <= 150
    block = lines[lines.index("```sh") + 1:lines.index("```sh") + 3]
    assert block[0].startswith("bash tools/system-packages && python3 -m pip install . && python3 -c ")
    assert block[1] == "bash tests/run"
    assert lines.index("```sh") < 4


def test_the_readme_command_prints_what_the_readme_says():
    lines = read(README).splitlines()
    command = lines[lines.index("```sh") + 1]
    program = re.search(r'python3 -c "(.*)"$', command).group(1)
    expression, precision, value, digits = re.search(
        r"Ostrel\('([^']*)', (\d+)\)\.get\(\{'x': '([^']*)'\}, (\d+)\)", program).groups()
    printed = Ostrel(expression, int(precision)).get({"x": value}, int(digits))
    assert "`%s`" % printed in read(README)
    # The oracle: 2*1.5^2 + sin(pi/4) = 4.5 + sqrt(2)/2.
    import mpmath
    with mpmath.workdps(80):
        assert printed == mpmath.nstr(mpmath.mpf("4.5") + mpmath.sqrt(2) / 2, int(digits))


LINK = re.compile(r"\]\(([^)#\s]+)(#[^)\s]*)?\)")


def anchors(text):
    """GitHub's anchors of the headings of a Markdown text."""
    found = set()
    for heading in re.findall(r"^#+ (.*)$", text, re.MULTILINE):
        slug = re.sub(r"[^\w\- ]", "", heading.lower().replace("`", "")).replace(" ", "-")
        found.add("#" + slug)
    return found


@pytest.mark.parametrize("document", DOCUMENTS, ids=lambda p: p.relative_to(ROOT).as_posix())
def test_links_point_at_files_and_headings_that_exist(document):
    text = read(document)
    for target, anchor in LINK.findall(text):
        if re.match(r"[a-z]+:", target):
            continue
        path = (document.parent / target).resolve()
        assert path.exists(), target
        if anchor and path.suffix == ".md":
            assert anchor in anchors(read(path)), target + anchor
    for anchor in re.findall(r"\]\((#[^)\s]+)\)", text):
        assert anchor in anchors(text), anchor


def test_the_version_is_pyproject_s():
    declared = re.search(r'^version = "([^"]+)"$', read(ROOT / "pyproject.toml"), re.MULTILINE).group(1)
    assert ostrel.__version__ == declared
    assert ostrel._ostrel.__version__ == declared


def test_the_version_is_written_nowhere_else():
    declared = ostrel.__version__
    places = [ROOT / "CMakeLists.txt"] + sorted((ROOT / "src").rglob("*"))
    for path in places:
        if path.is_file():
            assert declared not in path.read_text(encoding="utf-8", errors="replace"), path
