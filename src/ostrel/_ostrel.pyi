from typing import ClassVar, Dict, Set

__version__: str

class FmtFlags:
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
    precision: int
    expression: str
    def get_precision(self) -> int: ...
    def set_precision(self, arg0: int, /) -> None: ...
    def get_expression(self) -> str: ...
    def set_expression(self, arg0: str, /) -> None: ...
    def copy(self) -> Ostrel: ...
    def variables(self) -> Set[str]: ...
    def get(
        self, variables_to_values: Dict[str, str] = {}, digits: int = 0, format: int = 0
    ) -> str: ...
    def get_derivative(
        self,
        variable: str,
        variables_to_values: Dict[str, str] = {},
        digits: int = 0,
        format: int = 0,
    ) -> str: ...
    def get_from_float(
        self, variables_to_values: Dict[str, float] = {}, digits: int = 0, format: int = 0
    ) -> str: ...

class mp_real_24:
    def __init__(self, arg0: str, /) -> None: ...
    def str(self, digits: int = 0, f: int = 0) -> str: ...
