"""Arbitrary-precision expression parsing and evaluation, with partial derivatives."""

from ._ostrel import FmtFlags, Ostrel, __version__, mp_real_24

__all__ = ["FmtFlags", "Ostrel", "mp_real_24", "__version__"]
