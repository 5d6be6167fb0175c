"""The examples of the README and of docs/ run as written.

Every ```python block that holds a >>> prompt is a doctest; the blocks of one
document share their names, in order, as the examples of one text file do.
"""
import doctest
import pathlib
import re
import warnings

import pytest

ROOT = pathlib.Path(__file__).resolve().parent.parent
DOCUMENTS = [ROOT / "README.md"] + sorted((ROOT / "docs").glob("*.md"))

_PYTHON_BLOCK = re.compile(r"^```python\n(.*?)^```$", re.MULTILINE | re.DOTALL)


def example_blocks(text):
    """(line number, block text) of each ```python block with a prompt."""
    blocks = []
    for match in _PYTHON_BLOCK.finditer(text):
        body = match.group(1)
        if re.search(r"^\s*>>> ", body, re.MULTILINE):
            blocks.append((text.count("\n", 0, match.start(1)), body))
    return blocks


def run_examples(path):
    """Runs the document's examples; returns (attempted, failure reports)."""
    text = path.read_text(encoding="utf-8")
    parser = doctest.DocTestParser()
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS)
    names = {"__name__": "__main__"}
    reports = []
    for line, body in example_blocks(text):
        test = parser.get_doctest(body, names, path.name, str(path), line)
        with warnings.catch_warnings():
            warnings.simplefilter("error")
            runner.run(test, out=reports.append, clear_globs=False)
        names = test.globs  # a copy of the names, which the block has added to
    return runner.tries, reports


@pytest.mark.parametrize("path", DOCUMENTS, ids=lambda p: p.relative_to(ROOT).as_posix())
def test_document_examples(path):
    attempted, reports = run_examples(path)
    assert not reports, "".join(reports)
    if path.name in ("README.md", "guide.md"):
        assert attempted > 0


def test_every_python_block_is_an_example():
    # A block of Python without prompts would be read but never run.
    for path in DOCUMENTS:
        text = path.read_text(encoding="utf-8")
        for match in _PYTHON_BLOCK.finditer(text):
            assert ">>> " in match.group(1), (path.name, match.group(1)[:80])


def test_a_failing_example_is_reported(tmp_path):
    document = tmp_path / "wrong.md"
    document.write_text("```python\n>>> 1 + 1\n3\n\n```\n", encoding="utf-8")
    attempted, reports = run_examples(document)
    assert attempted == 1 and len(reports) == 1
