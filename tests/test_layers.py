"""The source folders are layers: a file includes only from its own folder and
the folders below it."""

import pathlib
import re

import pytest

SOURCE = pathlib.Path(__file__).resolve().parent.parent / "src"
LAYERS = ["numbers", "conversions", "eval_real", "eval_complex", "derivative", "module",
          "instantiate"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def project_includes(path):
    for name in INCLUDE.findall(path.read_text()):
        target = (path.parent / name).resolve()
        if not target.exists():  # written from src/, as the generated units do
            target = (SOURCE / name).resolve()
        if SOURCE in target.parents:
            yield name, target.relative_to(SOURCE).parts[0]


SOURCES = sorted(p for p in SOURCE.rglob("*") if p.suffix in {".hpp", ".cpp", ".in"})


def test_every_folder_is_a_layer():
    folders = {p.relative_to(SOURCE).parts[0] for p in SOURCES}
    assert folders == set(LAYERS)


@pytest.mark.skipif(not SOURCES, reason="the sources are not beside the tests")
@pytest.mark.parametrize("path", SOURCES, ids=lambda p: str(p.relative_to(SOURCE)))
def test_includes_point_down(path):
    level = LAYERS.index(path.relative_to(SOURCE).parts[0])
    upward = [name for name, folder in project_includes(path) if LAYERS.index(folder) > level]
    assert upward == []
