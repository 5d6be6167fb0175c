"""The benchmarks' ratios as data: ostrel's time over a peer's, one record a
cell, written as JSON with --json PATH for benchmarks/plot_ratios.py.

A record is {"area", "case", "peer", "digits", "ratio"}: below 1, ostrel is
the faster. An area is one plot (say "real functions"), a case one line of
its tables (say "sin(x)").
"""
import json
import platform
import sys


def add_json_option(parser):
    parser.add_argument("--json", metavar="PATH", default=None,
                        help="also write the ratios (ostrel's time / the peer's) as JSON to PATH")


class RatioRecords:
    def __init__(self, script):
        self.script = script
        self.records = []

    def add(self, area, case, peer, digits, ours, theirs):
        """The cell of `case` beside `peer` at `digits`, from the two times; a
        missing peer (None) adds nothing."""
        if theirs is None or ours is None or theirs <= 0:
            return
        self.records.append({"area": area, "case": case, "peer": peer, "digits": digits,
                             "ratio": ours / theirs})

    def write(self, path):
        if path is None:
            return
        document = {"script": self.script, "python": sys.version.split()[0],
                    "machine": platform.machine(), "ratios": self.records}
        with open(path, "w", encoding="utf-8") as output:
            json.dump(document, output, indent=1)
            output.write("\n")
