"""Times a clean build of the extension, as pip install runs it.

    python benchmarks/bench_build.py [--jobs N] [--build-dir DIR] [--slowest K] [--tests]

Configures a fresh CMake tree (Release, the module on, Ninja when it is on the
PATH), builds it with N parallel jobs (default: CMAKE_BUILD_PARALLEL_LEVEL, else
2) and prints the build's wall time, its CPU time (user + system, of every
process of the build), the K slowest translation units and any compiler
warning. The script itself is the compiler launcher that times each unit.
Needs pybind11 and libboost-headers==1.88.0 in the running Python; --tests adds
the C++ tests (GoogleTest).
"""

import argparse
import os
import pathlib
import re
import resource
import shutil
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent


def children_cpu_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def run_timed_unit(log_path, command):
    """Launcher mode: runs one compiler command and appends its times."""
    start = time.monotonic()
    process = subprocess.Popen(command)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    output = command[command.index("-o") + 1] if "-o" in command else command[-1]
    line = "{:.2f} {:.2f} {}\n".format(wall, usage.ru_utime + usage.ru_stime, output)
    with open(log_path, "a") as log:  # one short append per unit
        log.write(line)
    return os.waitstatus_to_exitcode(status) if hasattr(os, "waitstatus_to_exitcode") else (
        status >> 8)


def configure(build_dir, log_path, with_tests):
    import pybind11  # the same pybind11 as the package build

    arguments = ["cmake", "-S", str(ROOT), "-B", str(build_dir), "-DCMAKE_BUILD_TYPE=Release",
                 "-DPython_EXECUTABLE=" + sys.executable,
                 "-Dpybind11_DIR=" + pybind11.get_cmake_dir(),
                 "-DOSTREL_BUILD_TESTS=" + ("ON" if with_tests else "OFF"),
                 "-DCMAKE_CXX_COMPILER_LAUNCHER={};{};--time-unit;{}".format(
                     sys.executable, pathlib.Path(__file__).resolve(), log_path)]
    if shutil.which("ninja"):
        arguments += ["-G", "Ninja"]
    subprocess.run(arguments, check=True, stdout=subprocess.DEVNULL)


def read_units(log_path):
    units = []
    for line in log_path.read_text().splitlines():
        wall, cpu, output = line.split(" ", 2)
        units.append((float(wall), float(cpu), pathlib.Path(output).name))
    return units


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--time-unit":
        sys.exit(run_timed_unit(sys.argv[2], sys.argv[3:]))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--jobs", type=int,
                        default=int(os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "2")))
    parser.add_argument("--build-dir", type=pathlib.Path, default=ROOT / "build" / "bench-build",
                        help="removed and made anew")
    parser.add_argument("--slowest", type=int, default=10, help="units to list")
    parser.add_argument("--tests", action="store_true", help="build the C++ tests as well")
    args = parser.parse_args()

    build_dir = args.build_dir.resolve()
    shutil.rmtree(build_dir, ignore_errors=True)
    build_dir.mkdir(parents=True)
    log_path = build_dir / "unit-times.log"
    configure(build_dir, log_path, args.tests)

    cpu_before = children_cpu_seconds()
    start = time.monotonic()
    build = subprocess.run(["cmake", "--build", str(build_dir), "--parallel", str(args.jobs)],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, universal_newlines=True)
    wall = time.monotonic() - start
    if build.returncode != 0:
        sys.exit(build.stdout[-20000:] + "\nthe build failed")
    cpu = children_cpu_seconds() - cpu_before

    warnings = [line for line in build.stdout.splitlines() if "warning:" in line]
    units = read_units(log_path)
    instances = [u for u in units if re.match(r"(real|complex)_[0-9]+\.cpp", u[2])]
    print("clean build at -j{}: {:.0f} s wall, {:.0f} s CPU (user + system), {} compiler runs"
          .format(args.jobs, wall, cpu, len(units)))
    if instances:
        print("the {} precision units: {:.0f} s CPU, {:.1f} s per unit on average".format(
            len(instances), sum(u[1] for u in instances),
            sum(u[1] for u in instances) / len(instances)))
    print("compiler warnings: {}".format(len(warnings) if warnings else "none"))
    for line in warnings:
        print("  " + line)
    print("\nslowest units:")
    print("{:>8} {:>8}  {}".format("wall s", "CPU s", "output"))
    for unit_wall, unit_cpu, name in sorted(units, key=lambda u: -u[1])[:args.slowest]:
        print("{:8.1f} {:8.1f}  {}".format(unit_wall, unit_cpu, name))


if __name__ == "__main__":
    main()
