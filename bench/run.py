#!/usr/bin/env python3
"""Times the program against the full-scan reference and the I/O floor at each text size, and
checks that its page is the reference's, byte for byte. Prints one Markdown table."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate  # noqa: E402


def timed(measure, command, folder):
    """Wall time in seconds and peak resident memory in KiB of one run."""
    result = subprocess.run([measure] + command, cwd=folder, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"{command[0]} failed with status {result.returncode} in {folder}")
    seconds, kib = result.stdout.split()
    return float(seconds), int(kib)


def measure(measurer, command, folder, runs):
    results = [timed(measurer, command, folder) for _ in range(runs)]
    return statistics.median(r[0] for r in results), max(r[1] for r in results)


def read(path):
    with open(path, "rb") as data:
        return data.read()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True)
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--runs", type=int, default=11, help="runs of the program and the floor")
    parser.add_argument("--reference-runs", type=int, default=3, help="runs of the full scan")
    parser.add_argument("--seed", type=int, default=2026)
    options = parser.parse_args()
    options.build = os.path.abspath(options.build)
    options.scratch = os.path.abspath(options.scratch)

    program = os.path.join(options.build, "tarnavelo")
    full_scan = os.path.join(options.build, "bench", "full_scan")
    floor = os.path.join(options.build, "bench", "io_floor")
    measurer = os.path.join(options.build, "bench", "measure")
    data = os.path.join(options.scratch, "data")
    shutil.rmtree(options.scratch, ignore_errors=True)
    generate.main([data, str(options.seed)])

    rows = []
    all_same = True
    for size in generate.SIZES:
        folder = os.path.join(options.scratch, f"lines-{size}")
        os.makedirs(folder)
        shutil.copy(os.path.join(data, "t-grid1.dat"), folder)
        shutil.copy(os.path.join(data, f"lines-{size}.txt"), os.path.join(folder, "t-input.txt"))
        page = os.path.join(folder, "t-output.htm")
        reference = os.path.join(folder, "reference.htm")

        scan_time, scan_memory = measure(measurer, [full_scan], folder, options.reference_runs)
        os.replace(page, reference)
        program_time, program_memory = measure(measurer, [program], folder, options.runs)
        same = read(page) == read(reference)
        floor_time, _ = measure(measurer, [floor, "reference.htm"], folder, options.runs)
        same = same and read(page) == read(reference)
        all_same = all_same and same
        rows.append((size, program_time, program_memory, scan_time, scan_memory, floor_time,
                     os.path.getsize(reference), same))

    print(f"{os.cpu_count()} cores, "
          f"{time.strftime('%Y-%m-%d')}, median of {options.runs} runs "
          f"({options.reference_runs} of the full scan), seed {options.seed}")
    print()
    print("| lines | page bytes | program ms | program peak MB | full scan ms | full scan peak MB "
          "| I/O floor ms | full scan / program | program / floor | page = full scan's |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|")
    for size, p_time, p_memory, s_time, s_memory, f_time, page_bytes, same in rows:
        print(f"| {size} | {page_bytes} | {p_time * 1000:.2f} | {p_memory / 1024:.1f} "
              f"| {s_time * 1000:.1f} | {s_memory / 1024:.1f} | {f_time * 1000:.2f} "
              f"| {s_time / p_time:.0f} | {p_time / f_time:.2f} | {'yes' if same else 'NO'} |")
    by_size = {row[0]: row for row in rows}
    print()
    print(f"Growth from 1000 to 5000 lines: program {by_size[5000][1] / by_size[1000][1]:.2f} times, "
          f"full scan {by_size[5000][3] / by_size[1000][3]:.2f} times.")
    return 0 if all_same else 1


if __name__ == "__main__":
    sys.exit(main())
