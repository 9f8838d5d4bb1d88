#!/usr/bin/env python3
"""Where a run of the program goes, beside the I/O floor's on the same folder: its page faults by
what they touched (perf record of the page-fault event with the faulting address), its system
calls (strace -c) and its instructions by function (callgrind). Prints Markdown.

  where.py --build BUILD --folder FOLDER [--top N]

FOLDER holds t-grid1.dat and t-input.txt (bench/run leaves one a size under scratch/bench);
BUILD is a build with the benchmark's programs (build/bench). Needs perf, strace and valgrind.
"""
import argparse
import bisect
import collections
import os
import re
import subprocess
import sys
import tempfile

MMAP = re.compile(r"PERF_RECORD_MMAP2? .*\[(0x[0-9a-f]+)\((0x[0-9a-f]+)\) @ (\S+) .*\]: (\S+) (.*)$")
SAMPLE = re.compile(r"^\s*([0-9a-f]+) \(([^)]*)\)")


def run(command, folder, **options):
    return subprocess.run(command, cwd=folder, capture_output=True, text=True, **options)


def symbols(binary):
    """The binary's data symbols with a size, by address: (start, size, name), sorted."""
    found = []
    for line in run(["nm", "-S", binary], ".").stdout.splitlines():
        parts = line.split(None, 3)
        if len(parts) == 4 and parts[2] in "bBdD" and re.fullmatch(r"[0-9a-f]+", parts[1]):
            # The link-time optimizer's copies of internal names carry a suffix that hides them
            # from the demangler.
            found.append((int(parts[0], 16), int(parts[1], 16), parts[3].split(".lto_priv")[0]))
    names = run(["c++filt"], ".", input="\n".join(name for _, _, name in found)).stdout
    return sorted((start, size, name)
                  for (start, size, _), name in zip(found, names.splitlines()))


def conversion_tables(build):
    """The tables of the program's conversion: (offset, size, name), from bench/tables."""
    lines = run([os.path.join(build, "bench", "tables")], ".").stdout.splitlines()
    return [(int(offset), int(size), name)
            for name, offset, size in (line.split("\t") for line in lines)]


def page_faults(command, folder, binary, tables):
    """How many page faults touched what, as a Counter."""
    with tempfile.TemporaryDirectory() as scratch:
        data = os.path.join(scratch, "faults.data")
        recorded = run(["perf", "record", "-q", "-e", "page-faults", "-c", "1", "-d", "-o", data,
                        "--"] + command, folder)
        if recorded.returncode != 0:
            raise SystemExit(f"perf record failed: {recorded.stderr[-400:]}")
        script = run(["perf", "script", "-i", data, "--show-mmap-events", "-F", "addr,ip,dso"],
                     folder).stdout
    binary = os.path.realpath(binary)
    maps, base, faults = [], None, []
    for line in script.splitlines():
        if found := MMAP.search(line):
            start, size = int(found.group(1), 16), int(found.group(2), 16)
            name = found.group(5).strip()
            maps.append((start, start + size, found.group(4), name))
            if name == binary and found.group(3) == "0" and base is None:
                base = start
        elif found := SAMPLE.match(line):
            faults.append((int(found.group(1), 16), found.group(2)))
    table = symbols(binary)
    starts = [start for start, _, _ in table]
    counts = collections.Counter()
    for address, dso in faults:
        counts[what(address, dso, maps, base, binary, table, starts, tables)] += 1
    return counts


def what(address, dso, maps, base, binary, table, starts, tables):
    kinds = {"r-xp": "code", "r--p": "constants and relocations", "rw-p": "data"}
    mapping = next((m for m in reversed(maps) if m[0] <= address < m[1]), None)
    # The zero-filled storage follows the binary's last mapping, anonymous.
    if mapping is not None and (mapping[3] == binary or
                                (mapping[3] == "//anon" and base is not None and
                                 any(m[3] == binary and m[1] == mapping[0] for m in maps))):
        offset = address - base
        i = bisect.bisect_right(starts, offset) - 1
        if i >= 0 and table[i][0] <= offset < table[i][0] + max(table[i][1], 1):
            start, _, name = table[i]
            if name.endswith("::conversion"):
                inside = offset - start
                part = next((n for o, s, n in tables if o <= inside < o + s), "?")
                return f"the conversion: {part}"
            return f"the program's {name}"
        return f"the program's {kinds.get(mapping[2], mapping[2])}"
    name = mapping[3] if mapping is not None else dso
    if name == "[heap]" or dso == "[heap]":
        return "the heap (the program's stream buffers; the C++ runtime's pool)"
    if name == "[stack]" or dso == "[stack]":
        return "the stack"
    if mapping is not None and name not in ("//anon", ""):
        return f"{os.path.basename(name)} {kinds.get(mapping[2], mapping[2])}"
    return "anonymous mappings (the loader's, the C library's; the floor's copies of the files)"


def system_calls(command, folder):
    with tempfile.TemporaryDirectory() as scratch:
        summary = os.path.join(scratch, "calls")
        run(["strace", "-c", "-o", summary, "--"] + command, folder)
        with open(summary) as lines:
            text = lines.read()
    calls = collections.Counter()
    for line in text.splitlines():
        parts = line.split()
        if len(parts) >= 5 and re.fullmatch(r"[\d.]+", parts[0]) and parts[-1] != "total":
            calls[parts[-1]] = int(parts[3])
    return calls


def instructions(command, folder, top):
    with tempfile.TemporaryDirectory() as scratch:
        out = os.path.join(scratch, "callgrind.out")
        ran = run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + command,
                  folder)
        total = int(re.search(r"Collected : (\d+)", ran.stderr).group(1))
        annotated = run(["callgrind_annotate", "--show-percs=no", out], folder).stdout
    functions = []
    for line in annotated.split("file:function", 1)[-1].splitlines():
        found = re.match(r"\s*([\d,]+)\s+(\S.*?):(.*?)(?: \[/.*\])?$", line)
        if found and len(functions) < top:
            functions.append((int(found.group(1).replace(",", "")), short_name(found.group(3))))
    return total, functions


def short_name(function):
    """A function's name without its return type, its parameters and its template arguments."""
    name = function.replace("(anonymous namespace)", "{anonymous}").split("(")[0]
    while "<" in name:
        name = re.sub(r"<[^<>]*>", "", name)
    return name.split(" ")[-1] or function


def two_columns(title, program, floor):
    print(f"| {title} | program | I/O floor |")
    print("|---|---:|---:|")
    for key in sorted(set(program) | set(floor), key=lambda k: (-program[k], -floor[k], k)):
        print(f"| {key} | {program[key]} | {floor[key]} |")
    print(f"| all | {sum(program.values())} | {sum(floor.values())} |")
    print()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True)
    parser.add_argument("--folder", required=True)
    parser.add_argument("--top", type=int, default=8)
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    program_binary = os.path.join(build, "tarnavelo")
    floor_binary = os.path.join(build, "bench", "io_floor")
    folder = os.path.abspath(options.folder)
    page = os.path.join(folder, "t-output.htm")
    run([program_binary], folder)
    program, floor = [program_binary], [floor_binary, str(os.path.getsize(page))]

    two_columns("page faults of", page_faults(program, folder, program_binary,
                                              conversion_tables(build)),
                page_faults(floor, folder, floor_binary, []))
    two_columns("system calls", system_calls(program, folder), system_calls(floor, folder))
    for name, command in (("program", program), ("I/O floor", floor)):
        total, functions = instructions(command, folder, options.top)
        print(f"{name}: {total} instructions (callgrind); the most, each without its callees:")
        print()
        for count, function in functions:
            print(f"- {count} {function}")
        print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
