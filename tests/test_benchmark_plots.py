"""benchmarks/plot_ratios.py draws one PNG per area from the benchmarks' JSON,
and without matplotlib draws nothing and still succeeds."""

import importlib.util
import json
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCRIPT = ROOT / "benchmarks" / "plot_ratios.py"


def write_results(path):
    ratios = [{"area": area, "case": case, "peer": peer, "digits": digits, "ratio": ratio}
              for area, case, peer, digits, ratio in [
                  ("real functions", "sin(x)", "mpmath", 64, 0.2),
                  ("real functions", "sin(x)", "mpmath", 1024, 0.4),
                  ("real functions", "exp(x)", "mpmath", 64, 0.3),
                  ("real functions", "exp(x)", "mpmath", 1024, 0.5),
                  ("real functions", "sin(x)", "python-flint", 64, 1.2),
                  ("real functions", "sin(x)", "python-flint", 1024, 0.9),
                  ("evaluation", "polynomial", "mpmath", 16, 0.1)]]
    path.write_text(json.dumps({"script": "test", "ratios": ratios}), encoding="utf-8")


def test_one_png_per_area_or_nothing_without_matplotlib(tmp_path):
    results = tmp_path / "results.json"
    write_results(results)
    output = tmp_path / "plots"
    run = subprocess.run([sys.executable, str(SCRIPT), str(results), "--output", str(output)],
                         capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    if importlib.util.find_spec("matplotlib") is None:
        assert "matplotlib is not installed" in run.stdout
        assert not output.exists()
        return
    drawn = sorted(p.name for p in output.iterdir())
    assert drawn == ["evaluation.png", "real_functions.png"]
    for name in drawn:
        assert (output / name).read_bytes()[:8] == b"\x89PNG\r\n\x1a\n"
