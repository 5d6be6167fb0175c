"""Results at special values (NaN, infinities, signed zeros, domain edges, branch cuts) stay as
recorded in data/special_values.json, which data/make_special_values.py wrote from this library's
own results; a row that fails means that such a result has changed."""

import json
import pathlib
import sys

import pytest

sys.path.insert(0, str(pathlib.Path(__file__).with_name("data")))
from make_special_values import TABLE, outcome  # noqa: E402

ROWS = json.loads(TABLE.read_text())


def row_id(row):
    values = ",".join("%s=%s" % item for item in sorted(row["values"].items()))
    return "%s %s [%s] p%d" % (row["mode"], row["expression"], values, row["precision"])


@pytest.mark.parametrize("row", ROWS, ids=[row_id(row) for row in ROWS])
def test_recorded_result(row):
    recorded = {key: row[key] for key in ("result", "error") if key in row}
    assert outcome(row["expression"], row["values"], row["precision"], row["digits"]) == recorded
