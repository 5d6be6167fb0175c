"""Runs one batch of the range scan in a process of its own (tests/test_range_scan.py).

Reads the batch, a JSON list of calls [expression, precision, entry, values,
variable], from standard input, and writes one line per call: "start N"
before it begins, then the JSON [N, seconds, "value", text] or
[N, seconds, "error", exception name, message]. A call that outlives the hard
bound (argv[1], seconds) ends the process through faulthandler, which needs no
interpreter lock, so the last "start" line names the call that hung, as it
names the one that aborted or crashed."""
import faulthandler
import json
import sys
import time

from ostrel import Ostrel


def call(expression, precision, entry, values, variable):
    evaluator = Ostrel(expression, precision)
    if entry == "get":
        return evaluator.get(values, 20)
    if entry == "get_from_float":
        return evaluator.get_from_float({name: float(value) for name, value in values.items()}, 20)
    return evaluator.get_derivative(variable, values, 20)


def main():
    hard_bound = float(sys.argv[1])
    batch = json.load(sys.stdin)
    out = sys.stdout
    for number, (expression, precision, entry, values, variable) in enumerate(batch):
        out.write("start {}\n".format(number))
        out.flush()
        faulthandler.dump_traceback_later(hard_bound, exit=True)
        began = time.perf_counter()
        try:
            text = call(expression, precision, entry, values, variable)
            line = [number, time.perf_counter() - began, "value", text]
        except Exception as error:  # noqa: BLE001 - every kind is reported to the parent
            line = [number, time.perf_counter() - began, "error", type(error).__name__, str(error)[:300]]
        faulthandler.cancel_dump_traceback_later()
        out.write(json.dumps(line) + "\n")
    out.flush()


if __name__ == "__main__":
    main()
