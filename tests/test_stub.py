"""The hand-written stub _ostrel.pyi agrees with the installed module.

mypy's stubtest finds names that one side lacks and wrong kinds of members,
but it cannot read the signatures of pybind11's functions; those are compared
with the first line of each docstring, where pybind11 writes them.
"""

import ast
import importlib.util
import pathlib
import re
import subprocess
import sys

import pytest

import ostrel
from ostrel import _ostrel

STUB = pathlib.Path(ostrel.__file__).with_name("_ostrel.pyi")
MODULE_PREFIX = _ostrel.__name__ + "."

# What stubtest reports of every pybind11 module: the classes' metaclass is
# pybind11's, and FmtFlags, which binds no constructor, inherits pybind11's
# __init__ that takes any arguments and raises TypeError.
STUBTEST_NOISE = [
    r"ostrel\._ostrel\.\w+ is inconsistent, metaclass differs",
    r"ostrel\._ostrel\.FmtFlags\.__init__ is inconsistent, .*",
]


@pytest.mark.skipif(importlib.util.find_spec("mypy") is None,
                    reason="mypy is not installed (it needs Python 3.8 or newer)")
def test_stubtest_finds_nothing_amiss(tmp_path):
    done = subprocess.run([sys.executable, "-m", "mypy.stubtest", "--concise", _ostrel.__name__],
                          cwd=str(tmp_path), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          universal_newlines=True, timeout=600)
    unexplained = [line for line in done.stdout.splitlines()
                   if line.strip() and not any(re.fullmatch(noise, line) for noise in STUBTEST_NOISE)]
    assert unexplained == []
    assert done.returncode in (0, 1), done.stdout


# --- signatures ---------------------------------------------------------------

def signature_line(function):
    """The first docstring line, with the module's own classes named as the stub names them."""
    return function.__doc__.splitlines()[0].replace(MODULE_PREFIX, "")


def runtime_members(cls):
    """Each bound function's signature, each property's getter and setter signatures."""
    members = {}
    for name, member in vars(cls).items():
        if isinstance(member, property):
            accessors = [member.fget] + ([member.fset] if member.fset else [])
            members[name] = tuple(signature_line(accessor) for accessor in accessors)
        elif (getattr(member, "__doc__", None) or "").startswith(name + "("):
            members[name] = signature_line(member)
    return members


def stub_signature(function, class_name):
    """A stub function as pybind11 writes its signature."""
    arguments = function.args
    parameters = arguments.posonlyargs + arguments.args
    defaults = [None] * (len(parameters) - len(arguments.defaults)) + arguments.defaults
    texts = []
    for index, (parameter, default) in enumerate(zip(parameters, defaults)):
        name = parameter.arg
        # pybind11 names an argument bound without a name arg0, arg1, ... and
        # takes it by position only; the stub says so with "/".
        if index > 0 and (parameter in arguments.posonlyargs) != bool(re.fullmatch(r"arg\d+", name)):
            name += " (wrongly marked positional-only or not)"
        annotation = ast.unparse(parameter.annotation) if parameter.annotation else class_name
        texts.append("{}: {}".format(name, annotation) +
                     (" = " + ast.unparse(default) if default is not None else ""))
    return "{}({}) -> {}".format(function.name, ", ".join(texts), ast.unparse(function.returns))


def stub_attribute(annotation, class_name):
    """A stub attribute as pybind11 writes its property's getter and setter."""
    if isinstance(annotation, ast.Subscript) and ast.unparse(annotation.value) == "ClassVar":
        return ("(arg0: object) -> {}".format(ast.unparse(annotation.slice)),)
    value_type = ast.unparse(annotation)
    return ("(arg0: {}) -> {}".format(class_name, value_type),
            "(arg0: {}, arg1: {}) -> None".format(class_name, value_type))


def stub_members(class_node):
    members = {}
    for node in class_node.body:
        if isinstance(node, ast.FunctionDef):
            members[node.name] = stub_signature(node, class_node.name)
        elif isinstance(node, ast.AnnAssign):
            members[node.target.id] = stub_attribute(node.annotation, class_node.name)
    return members


def stub_classes():
    tree = ast.parse(STUB.read_text())
    return {node.name: node for node in tree.body if isinstance(node, ast.ClassDef)}


RUNTIME_CLASSES = sorted(name for name, value in vars(_ostrel).items() if isinstance(value, type))

needs_unparse = pytest.mark.skipif(sys.version_info < (3, 9),
                                   reason="reading the stub needs ast.unparse (Python 3.9)")


@needs_unparse
def test_the_stub_has_the_module_classes():
    assert sorted(stub_classes()) == RUNTIME_CLASSES


@needs_unparse
@pytest.mark.parametrize("class_name", RUNTIME_CLASSES)
def test_the_stub_signatures_are_the_bound_ones(class_name):
    stub = stub_classes().get(class_name)
    assert stub is not None, class_name + " is not in the stub"
    assert stub_members(stub) == runtime_members(getattr(_ostrel, class_name))
