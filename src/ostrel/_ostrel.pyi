from typing import ClassVar

__version__: str

class FmtFlags:
    # The values are plain ints and so are the operators' operands: they are
    # called through the class, FmtFlags.__or__(a, b), which mypy's check of
    # the type of self does not foresee.
    def __or__(self: int, arg0: int, /) -> int: ...  # type: ignore[misc]
    def __and__(self: int, arg0: int, /) -> int: ...  # type: ignore[misc]
    def __xor__(self: int, arg0: int, /) -> int: ...  # type: ignore[misc]
    def __ior__(self: int, arg0: int, /) -> int: ...  # type: ignore[misc]
    def __iand__(self: int, arg0: int, /) -> int: ...  # type: ignore[misc]
    def __ixor__(self: int, arg0: int, /) -> int: ...  # type: ignore[misc]
    def __invert__(self: int, /) -> int: ...  # type: ignore[misc]
    default: ClassVar[int]
    fixed: ClassVar[int]
    internal: ClassVar[int]
    left: ClassVar[int]
    right: ClassVar[int]
    scientific: ClassVar[int]
    showpoint: ClassVar[int]
    showpos: ClassVar[int]
    skipws: ClassVar[int]
    unitbuf: ClassVar[int]
    uppercase: ClassVar[int]
    adjustfield: ClassVar[int]
    floatfield: ClassVar[int]

class Ostrel:
    def __init__(
        self,
        expression: str,
        precision: int = 24,
        imaginary_unit: str = "i",
        case_insensitive: bool = False,
    ) -> None: ...
    def get_precision(self) -> int: ...
    def set_precision(self, arg0: int, /) -> None: ...
    precision: int
    def get_expression(self) -> str: ...
    def set_expression(self, arg0: str, /) -> None: ...
    expression: str
    def copy(self) -> Ostrel: ...
    def variables(self) -> set[str]: ...
    def get(
        self, variables_to_values: dict[str, str] = {}, digits: int = 0, format: int = 0
    ) -> str: ...
    def get_derivative(
        self,
        variable: str,
        variables_to_values: dict[str, str] = {},
        digits: int = 0,
        format: int = 0,
    ) -> str: ...
    def get_from_float(
        self, variables_to_values: dict[str, float] = {}, digits: int = 0, format: int = 0
    ) -> str: ...

class mp_real_24:
    def __init__(self, arg0: str, /) -> None: ...
    def str(self, digits: int = 0, f: int = 0) -> str: ...
