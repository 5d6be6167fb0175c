"""Plots of the benchmarks' ratios: one PNG per area, ratio against precision.

    python benchmarks/plot_ratios.py RESULTS.json ... [--output docs/benchmarks] [--markdown]

Reads the files that the benchmarks write with --json PATH (bench_eval.py,
bench_functions.py, bench_powers.py) and draws, for each area, ostrel's time
over each peer's against the precision, both axes on a log scale: a line per
peer, the geometric mean over the area's cases, with a band from the
smallest to the largest case. Below the line at 1, ostrel is the faster.
Without matplotlib it says so and exits with status 0, drawing nothing.
--markdown also prints, per area, the table of the same lines: each peer's
geometric mean and its largest ratio over the cases, by precision.
"""
import argparse
import collections
import json
import math
import pathlib
import re
import sys

PEER_ORDER = ["decimal", "mpmath", "gmpy2", "python-flint"]


def read_records(paths):
    records = []
    for path in paths:
        with open(path, encoding="utf-8") as source:
            records.extend(json.load(source)["ratios"])
    return records


def by_area(records):
    """{area: {peer: {digits: [ratio, ...]}}}, in the order the records come."""
    areas = collections.OrderedDict()
    for record in records:
        cells = areas.setdefault(record["area"], {}).setdefault(record["peer"], {})
        cells.setdefault(record["digits"], []).append(record["ratio"])
    return areas


def geometric_mean(values):
    return math.exp(sum(math.log(v) for v in values) / len(values))


def file_name(area):
    return re.sub(r"[^a-z0-9]+", "_", area.lower()).strip("_") + ".png"


def ordered_peers(peers):
    return sorted(peers, key=lambda p: PEER_ORDER.index(p) if p in PEER_ORDER else len(PEER_ORDER))


def print_markdown(area, peers):
    every_digit = sorted({d for cells in peers.values() for d in cells})
    print("\n%s, ostrel's time / the peer's:\n" % area)
    print("| peer | cases | " + " | ".join(str(d) for d in every_digit) + " |")
    print("|---|---|" + "---:|" * len(every_digit))
    for peer in ordered_peers(peers):
        cells = peers[peer]
        cases = max(len(v) for v in cells.values())
        rows = [("geometric mean", geometric_mean)] if cases > 1 else [("", geometric_mean)]
        if cases > 1:
            rows.append(("largest", max))
        for name, summary in rows:
            label = peer + (", " + name if name else "")
            print("| %s | %d | " % (label, cases) + " | ".join(
                "%.2f" % summary(cells[d]) if d in cells else "-" for d in every_digit) + " |")


def plot_area(pyplot, area, peers, output):
    figure, axes = pyplot.subplots(figsize=(6.4, 4.0), dpi=100)
    for peer in ordered_peers(peers):
        cells = peers[peer]
        digits = sorted(cells)
        means = [geometric_mean(cells[d]) for d in digits]
        cases = max(len(cells[d]) for d in digits)
        label = peer if cases == 1 else "%s: geometric mean of %d cases; band: their range" % (peer, cases)
        line, = axes.plot(digits, means, marker="o", label=label)
        if cases > 1:
            axes.fill_between(digits, [min(cells[d]) for d in digits], [max(cells[d]) for d in digits],
                              color=line.get_color(), alpha=0.15, linewidth=0)
    axes.axhline(1.0, color="black", linewidth=0.8)
    axes.set_xscale("log", base=2)
    axes.set_yscale("log")
    every_digit = sorted({d for cells in peers.values() for d in cells})
    axes.set_xticks(every_digit)
    axes.set_xticklabels([str(d) for d in every_digit], rotation=45 if len(every_digit) > 6 else 0)
    axes.minorticks_off()
    axes.set_xticks([], minor=True)
    low = min(min(v) for cells in peers.values() for v in cells.values())
    high = max(max(v) for cells in peers.values() for v in cells.values())
    bottom, top = min(low / 1.3, 0.8), max(high * 1.3, 1.25)
    ticks = [t for t in (0.01, 0.02, 0.03, 0.05, 0.1, 0.2, 0.3, 0.5, 0.7, 1, 1.5, 2, 3, 5, 10, 20)
             if bottom <= t <= top]
    axes.set_yticks(ticks)
    axes.set_yticklabels(["%g" % t for t in ticks])
    axes.set_ylim(bottom, top)
    axes.set_xlabel("precision [decimal digits]")
    axes.set_ylabel("time ratio (below 1: ostrel faster)")
    axes.set_title("%s: ostrel's time / the peer's" % area)
    axes.grid(True, which="major", alpha=0.3)
    axes.legend(fontsize="small", loc="upper center", bbox_to_anchor=(0.5, -0.2), frameon=False)
    path = output / file_name(area)
    figure.savefig(path, bbox_inches="tight")
    pyplot.close(figure)
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("results", nargs="+", metavar="RESULTS.json", help="files written with --json")
    parser.add_argument("--output", default="docs/benchmarks", help="folder of the PNGs (default %(default)s)")
    parser.add_argument("--markdown", action="store_true", help="also print the lines as markdown tables")
    options = parser.parse_args()
    areas = by_area(read_records(options.results))
    if options.markdown:
        for area, peers in areas.items():
            print_markdown(area, peers)
    try:
        import matplotlib
        matplotlib.use("Agg")
        from matplotlib import pyplot
    except ImportError:
        print("plot_ratios.py: matplotlib is not installed, no plot drawn (pip install matplotlib)")
        return 0
    output = pathlib.Path(options.output)
    output.mkdir(parents=True, exist_ok=True)
    for area, peers in areas.items():
        print(plot_area(pyplot, area, peers, output))
    return 0


if __name__ == "__main__":
    sys.exit(main())
