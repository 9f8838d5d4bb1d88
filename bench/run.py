#!/usr/bin/env python3
"""Measures the program at each text size against the I/O floor, run in turn pair by pair (wall
time, the ratio of each pair, page faults, peak memory), counts its instructions at 5000 lines and
both programs' at 1 line, and checks that its page is the full-scan reference's, byte for byte.
Prints the headline and one Markdown table."""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate  # noqa: E402


def measured(measure, command, folder):
    """Wall time in seconds, peak resident memory in KiB and page faults of one run."""
    result = subprocess.run([measure] + command, cwd=folder, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"{command[0]} failed with status {result.returncode} in {folder}")
    seconds, kib, faults = result.stdout.split()
    return float(seconds), int(kib), int(faults)


def timed(measure, command, folder):
    """Wall time in seconds and peak resident memory in KiB of one run."""
    return measured(measure, command, folder)[:2]


def lay_old_page(page, size):
    """An older page, longer than the new one, for the run to write over and cut back."""
    with open(page, "wb") as out:
        out.write(b"o" * (size + 65536))


def read(path):
    with open(path, "rb") as data:
        return data.read()


def instructions(command, folder):
    """callgrind's count of the instructions of a whole run: the same for the same binary and
    inputs, whatever else the machine is doing."""
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"]
                            + command, cwd=folder, capture_output=True, text=True)
    found = re.search(r"Collected : (\d+)", result.stderr)
    if result.returncode != 0 or found is None:
        raise SystemExit(f"callgrind failed: {result.stderr[-400:]}")
    return int(found.group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True)
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--runs", type=int, default=21, help="pairs of runs: program, floor")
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
    generate.main([data, os.path.join(options.build, "kit", "tarnavelo-kit"), str(options.seed)])

    rows = []
    all_same = True
    for size in generate.SIZES:
        folder = os.path.join(options.scratch, f"lines-{size}")
        os.makedirs(folder)
        shutil.copy(os.path.join(data, "t-grid1.dat"), folder)
        shutil.copy(os.path.join(data, f"lines-{size}.txt"), os.path.join(folder, "t-input.txt"))
        page = os.path.join(folder, "t-output.htm")
        timed(measurer, [full_scan], folder)
        reference = read(page)
        page_bytes = len(reference)

        program_times, floor_times, ratios, peak = [], [], [], 0
        program_faults, floor_faults = [], []
        same = True
        # The program and the floor in turn, so that a drift of the machine's speed touches both
        # runs of a pair alike; the ratio is taken pair by pair.
        for _ in range(options.runs):
            lay_old_page(page, page_bytes)
            program_time, memory, faults = measured(measurer, [program], folder)
            same = same and read(page) == reference
            program_faults.append(faults)
            lay_old_page(page, page_bytes)
            floor_time, _, faults = measured(measurer, [floor, str(page_bytes)], folder)
            floor_faults.append(faults)
            program_times.append(program_time)
            floor_times.append(floor_time)
            ratios.append(program_time / floor_time)
            peak = max(peak, memory)
        all_same = all_same and same
        rows.append((size, reference.count(b"\n"), page_bytes, statistics.median(program_times),
                     statistics.median(floor_times), statistics.median(ratios),
                     statistics.median(program_faults), statistics.median(floor_faults), peak,
                     same))

    largest, smallest = rows[-1], rows[0]
    count = instructions([program], os.path.join(options.scratch, f"lines-{largest[0]}"))
    print(f"{count / largest[1]:.1f} instructions per page record at {largest[0]} lines "
          f"({count} instructions, callgrind, for {largest[1]} page records)")
    folder = os.path.join(options.scratch, f"lines-{smallest[0]}")
    print(f"At {smallest[0]} line: {instructions([program], folder)} instructions, the floor "
          f"{instructions([floor, str(smallest[2])], folder)}")
    print()
    print(f"{time.strftime('%Y-%m-%d')}, {os.cpu_count()} cores, {os.uname().sysname} "
          f"{os.uname().release}, median of {options.runs} "
          f"pairs of runs, seed {options.seed}")
    print()
    print("| lines | page records | page bytes | program ms | I/O floor ms | program / floor "
          "| program page faults | floor page faults | program peak MB | page = full scan's |")
    print("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---|")
    for (size, records, page_bytes, p_time, f_time, ratio, p_faults, f_faults, peak,
         same) in rows:
        print(f"| {size} | {records} | {page_bytes} | {p_time * 1000:.2f} | {f_time * 1000:.2f} "
              f"| {ratio:.2f} | {p_faults:.0f} | {f_faults:.0f} | {peak / 1024:.1f} "
              f"| {'yes' if same else 'NO'} |")
    by_size = {row[0]: row for row in rows}
    print()
    print(f"From 1000 to 5000 lines the program's time grows "
          f"{by_size[5000][3] / by_size[1000][3]:.2f} times and its peak memory "
          f"{by_size[5000][8] / by_size[1000][8]:.2f} times.")
    return 0 if all_same else 1


if __name__ == "__main__":
    sys.exit(main())
