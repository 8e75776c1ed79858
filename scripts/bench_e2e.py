#!/usr/bin/env python3
"""Times one INSERT cycle of the built program on a large generated schema, against `wc -w`.

The cycle is the whole process: the program lists every table of the file, is given the name
of the LAST table, reads that table's columns, gets an answer for each of them and finishes
the statement; its standard output goes to /dev/null. In the same run, taking turns with it,
`wc -w` reads the same file, once. Both are timed as whole processes over several runs and the
medians are compared. The peak resident memory of the cycle is what /usr/bin/time reports for
it (the kernel's getrusage of the finished child); without /usr/bin/time, getrusage of a child
of this script, which counts this script's own size as well.

Usage:
    bench_e2e.py BINARY [--tables N] [--runs R] [--memory-tables N ...] [--growth N ...]

    --tables N          the schema that is timed (default 300000, about 75 MB)
    --runs R            timed runs of each command (default 7)
    --memory-tables N   schemas whose peak memory is measured (default 300000 3000000)
    --growth N ...      also time the cycle and wc -w for these table counts, one line each
    --seed S            seed of the generator (default 1)

The schemas are written into a temporary directory (under $TMPDIR), which is removed at the
end. Exit status 1 when the cycle's output is not the statement expected, 0 otherwise; the
targets (time ratio at most 0.5, peak memory under 16 MiB) are reported as met or missed.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_schema  # noqa: E402

TIME_RATIO_TARGET = 0.5
MEMORY_TARGET_MIB = 16


def generate(directory, tables, seed):
    """Writes the schema of `tables` tables; returns its path and its last table."""
    path = os.path.join(directory, f"schema-{tables}.sql")
    with open(path, "w", encoding="ascii", newline="\n") as out:
        last = generate_schema.write_schema(out, tables, seed)
    return path, last


def answers_for(table):
    """The table's name, then "y" for every value and for the done question."""
    return (table.name + "\n" + "y\n" * (len(table.columns) + 1)).encode("ascii")


def expected_end(table):
    """What standard output ends with: the prompts of the last table, the statement, the end."""
    values = {"INTEGER": "0", "FLOAT": "0.000000", "CHAR": "'y'"}
    prompts = "".join(f"\nEnter value for {column.name} (datatype {column.type_name}) "
                      for column in table.columns)
    names = ", ".join(column.name for column in table.columns)
    items = ", ".join(values[column.type_name] for column in table.columns)
    statement = f"INSERT INTO {table.name}({names}) \nVALUES({items}) ;\n\n"
    return (f"{table.name}\n\nType in the name of the table you want to make a query for [] "
            f"{prompts}\nHere is your query:\n\n\n{statement}"
            "\n\nAre you done entering data?(N/y)").encode("ascii")


# The kernel keeps the peak memory of a process across exec, so a child forked straight from
# this script would report this script's own size. /usr/bin/time forks the command from a small
# process and reports the command's own peak.
TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None


def run_timed(command, stdin_path, directory):
    """Runs `command` with its output to /dev/null; returns seconds, peak KiB and status."""
    report = os.path.join(directory, "peak.txt")
    if TIME:
        command = [TIME, "-f", "%M", "-o", report, *command]
    with open(stdin_path, "rb") as stdin, open(os.devnull, "wb") as devnull:
        start = time.perf_counter()
        process = subprocess.Popen(command, stdin=stdin, stdout=devnull, stderr=devnull)
        _, status, usage = os.wait4(process.pid, 0)
        elapsed = time.perf_counter() - start
    peak = usage.ru_maxrss
    if TIME:
        with open(report, encoding="ascii") as lines:
            peak = int(lines.read().split()[-1])
    return elapsed, peak, os.waitstatus_to_exitcode(status)


def check_cycle(binary, schema, table, answers_path):
    """One run with its output kept: the statement for the last table must come out."""
    with open(answers_path, "rb") as stdin:
        done = subprocess.run([binary, "-i", "-p", schema], stdin=stdin, capture_output=True)
    wanted = expected_end(table)
    if done.returncode != 0 or wanted not in done.stdout[-len(wanted) - 200:]:
        print(f"the cycle did not give the expected statement (status {done.returncode})")
        print("  end of its output:", done.stdout[-300:])
        print("  standard error:", done.stderr[-300:])
        return False
    return True


def measure(binary, schema, table, directory, runs):
    """Median seconds of the cycle and of wc -w, taking turns, and the cycle's peak KiB."""
    answers_path = os.path.join(directory, "answers.txt")
    with open(answers_path, "wb") as out:
        out.write(answers_for(table))
    if not check_cycle(binary, schema, table, answers_path):
        return None
    cycle = [binary, "-i", "-p", schema]
    count = ["wc", "-w", schema]
    run_timed(cycle, answers_path, directory)  # both read the file once before timing
    run_timed(count, answers_path, directory)
    cycle_times, count_times, peak = [], [], 0
    for _ in range(runs):
        seconds, kib, status = run_timed(cycle, answers_path, directory)
        if status != 0:
            print(f"the cycle ended with status {status}")
            return None
        cycle_times.append(seconds)
        peak = max(peak, kib)
        count_times.append(run_timed(count, answers_path, directory)[0])
    return statistics.median(cycle_times), statistics.median(count_times), peak


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary", help="the built tablewright program")
    parser.add_argument("--tables", type=int, default=300000)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--memory-tables", type=int, nargs="*", default=[300000, 3000000])
    parser.add_argument("--growth", type=int, nargs="*", default=[])
    parser.add_argument("--seed", type=int, default=1)
    arguments = parser.parse_args()
    binary = os.path.abspath(arguments.binary)
    locale = os.environ.get("LC_ALL") or os.environ.get("LC_CTYPE") or os.environ.get("LANG")
    print(f"wc -w runs with the locale of this shell: {locale or 'unset (C)'}")

    directory = tempfile.mkdtemp(prefix="tablewright-bench-")
    try:
        schemas = {}

        def schema_of(tables):
            if tables not in schemas:
                schemas[tables] = generate(directory, tables, arguments.seed)
            return schemas[tables]

        schema, table = schema_of(arguments.tables)
        size = os.path.getsize(schema)
        print(f"schema: {arguments.tables} tables, {size / 1e6:.1f} MB; last table {table.name} "
              f"with {len(table.columns)} columns; {arguments.runs} runs each")
        result = measure(binary, schema, table, directory, arguments.runs)
        if result is None:
            return 1
        cycle, count, peak = result
        ratio = cycle / count
        print(f"INSERT cycle for the last table: {cycle:.3f} s (median)")
        print(f"wc -w on the same file:          {count:.3f} s (median)")
        print(f"ratio: {ratio:.2f} (target at most {TIME_RATIO_TARGET}: "
              f"{'met' if ratio <= TIME_RATIO_TARGET else 'MISSED'})")

        for tables in arguments.memory_tables:
            schema, table = schema_of(tables)
            answers_path = os.path.join(directory, "answers.txt")
            with open(answers_path, "wb") as out:
                out.write(answers_for(table))
            if not check_cycle(binary, schema, table, answers_path):
                return 1
            _, kib, _ = run_timed([binary, "-i", "-p", schema], answers_path, directory)
            mib = kib / 1024
            print(f"peak resident memory, {tables} tables ({os.path.getsize(schema) / 1e6:.0f} MB):"
                  f" {mib:.1f} MiB (target under {MEMORY_TARGET_MIB} MiB: "
                  f"{'met' if mib < MEMORY_TARGET_MIB else 'MISSED'})")
            if tables != arguments.tables and tables not in arguments.growth:
                os.remove(schema)
                del schemas[tables]

        if arguments.growth:
            print(f"{'tables':>10} {'MB':>8} {'cycle s':>9} {'wc -w s':>9} {'ratio':>6} "
                  f"{'peak MiB':>9}")
        for tables in arguments.growth:
            schema, table = schema_of(tables)
            result = measure(binary, schema, table, directory, arguments.runs)
            if result is None:
                return 1
            cycle, count, peak = result
            print(f"{tables:>10} {os.path.getsize(schema) / 1e6:>8.1f} {cycle:>9.3f} "
                  f"{count:>9.3f} {cycle / count:>6.2f} {peak / 1024:>9.1f}")
            os.remove(schema)
            del schemas[tables]
        return 0
    finally:
        shutil.rmtree(directory, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
