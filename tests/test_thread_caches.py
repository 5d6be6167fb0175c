"""What a thread that computes leaves behind when it ends: nothing of FLINT's,
Arb's or MPFR's caches. Each run counts the resident memory of a fresh
interpreter over many short-lived threads; a thread that kept its caches
would leave about a quarter of a megabyte at 1024 digits."""

import os

import pytest

from conftest import MEASURES_MEMORY, run_isolated

pytestmark = pytest.mark.skipif(not os.path.exists("/proc/self/statm"),
                                reason="resident memory is read from /proc")

THREADS = 300
# 300 threads that each kept their caches would leave some 70 MB.
GROWTH_BOUND = 8 * 2 ** 20

REAL = ["sin(x)", "exp(x)", "atan(x)", "log(x)", "x^0.3"]
COMPLEX = ["sin(x+i)", "exp(x+i)", "atan(x+i)", "log(x+i)", "(x+i)^0.3"]

MEASURE = """
    import os, threading
    import ostrel

    def resident():
        with open("/proc/self/statm") as statm:
            return int(statm.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")

    trees = [ostrel.Ostrel(e, {precision}) for e in {expressions!r}]
    expected = [t.get({{"x": {value!r}}}) for t in trees]  # the main thread keeps its caches
    wrong = []

    def work():
        if [t.get({{"x": {value!r}}}) for t in trees] != expected:
            wrong.append(1)

    def one_thread():
        thread = threading.Thread(target=work)
        thread.start()
        thread.join()

    for _ in range(30):  # the allocator's arenas settle
        one_thread()
    before = resident()
    for _ in range({threads}):
        one_thread()
    print(resident() - before, len(wrong))
"""


@MEASURES_MEMORY
@pytest.mark.parametrize("expressions", [REAL, COMPLEX], ids=["real", "complex"])
def test_ended_threads_leave_no_caches_behind(expressions):
    output = run_isolated(MEASURE.format(precision=1024, expressions=expressions, value="0.7", threads=THREADS),
                          timeout=120)
    growth, wrong = (int(word) for word in output.split())
    assert wrong == 0
    assert growth < GROWTH_BOUND, "{:.1f} MB over {} threads".format(growth / 2 ** 20, THREADS)


# The reduction of a huge argument fills Arb's cache of pi, here to a million
# bits (125 KB): 100 threads that kept it would leave 12 MB.
@pytest.mark.parametrize("expressions", [["sin(x)"], ["cos(x+0*i)"]], ids=["real", "complex"])
def test_ended_threads_leave_no_pi_behind(expressions):
    output = run_isolated(MEASURE.format(precision=16, expressions=expressions, value="1e300000", threads=100),
                          timeout=120)
    growth, wrong = (int(word) for word in output.split())
    assert wrong == 0
    assert growth < GROWTH_BOUND, "{:.1f} MB over 100 threads".format(growth / 2 ** 20)


def test_threads_still_computing_at_exit_end_cleanly():
    # Daemon threads are stopped while the interpreter finalizes; each frees
    # its caches on its way out, beside the main thread's exit.
    output = run_isolated("""
        import threading, time
        import ostrel

        trees = [ostrel.Ostrel(e, 1024) for e in ("sin(x)*exp(x)", "atan(x+i)*log(x+i)")]

        def work():
            while True:
                for tree in trees:
                    tree.get({"x": "0.7"}, 30)

        for _ in range(4):
            threading.Thread(target=work, daemon=True).start()
        time.sleep(0.3)
        print("exiting", flush=True)
    """)
    assert output.strip() == "exiting"
