#!/usr/bin/env python3
"""Times INSERT runs of the built program on a large generated schema, against `wc -w`.

A run is the whole process, its standard output to /dev/null and its answers scripted. The
first cycle lists every table of the file, is given the name of the LAST table, reads that
table's columns, gets an answer for each of them and finishes the statement. A run of ten
cycles then names a different table in each later cycle, tables spread over the file whose
columns an INSERT can all take; a later cycle costs the difference between the two runs, over
nine. In the same run of the script, taking turns with them, `wc -w` reads the same file, once,
and so does the limit: the least a pass over the file can cost, a small program
(bench/memchr_limit.c, compiled by this script) that reads the file in pieces of 64 KiB and
looks through each for one byte with memchr. All are timed as whole processes over several runs
and the medians are compared; every figure is given as a ratio to both. The peak
resident memory is what /usr/bin/time reports for the ten-cycle run (the kernel's getrusage of
the finished child); without /usr/bin/time, getrusage of a child of this script, which counts
this script's own size as well.

Usage:
    bench_e2e.py BINARY [--tables N] [--runs R] [--memory-tables N ...] [--growth N ...]
                        [--limit PATH]

    --tables N          the schema that is timed (default 300000, about 75 MB)
    --runs R            timed runs of each command (default 7)
    --memory-tables N   schemas whose peak memory is measured (default 300000 3000000)
    --growth N ...      also time the runs and wc -w for these table counts, one line each
    --seed S            seed of the generator (default 1)
    --skip-classic      leave out the classic cycle above, for the dialect cases alone
    --limit PATH        the limit program, built already (default: bench/memchr_limit.c
                        compiled with $CC, else cc, into the temporary directory)

Dialect cases (scripts/generate_dump.py writes the dumps, in each server's own dump form):
    --dialects NAME ... the dialects measured (default mariadb postgresql sqlite; none to
                        leave them out)
    --dialect-tables N  the dump that is timed (default 300000)
    --dialect-memory-tables N ...  dumps whose peak memory is measured (default 300000 3000000)
    --dialect-cases CASE ...  what is measured for each dialect (default all):
                        tables   the dumps of many tables above
                        alters   a dump of one table whose columns come one ALTER TABLE ...
                                 ADD COLUMN each (--alters N of them, default 100000)
                        unclosed a name or body quoted at the start of a dump that nothing
                                 closes (--unclosed-mb MB of dump after it, default 50), and
                                 a dump that goes on in one word as long after its start

The "alters" case times one DELETE cycle for that table (rows picked by id) against `wc -w`, and
a run of 10 such cycles, as above, with its peak memory. The "unclosed" case runs one cycle on
each dump that begins with such a quote (MariaDB `, PostgreSQL " and $body$, SQLite " and [);
it must fail with "expected ... to end the ...", and its peak memory is reported. Likewise on
a dump whose table name, or in PostgreSQL a "$" after DEFAULT, goes on in name characters up
to its end: it must fail with "expected a word of at most 64 KiB".

For each dialect, one INSERT cycle, one UPDATE of rows (the second column set, the rows picked
by id) and one DELETE of rows (picked by id), each for the last table of the dump, are timed
as whole processes against `wc -w` on the same dump, as above; then the peak memory of the
three cycles at each size named. Then each of the three is timed again as a run of 10 cycles of
the same statement: what a later cycle costs, (run - one cycle) / 9, against `wc -w` (target at
most 0.02). A dump is dated a minute back once written, as a dump is that was not written a
moment ago: the program keeps no index of a file changed in the last two seconds.

The schemas are written into a temporary directory (under $TMPDIR), which is removed at the
end, and dated an hour back, as a file that no one is editing: the program keeps the index of
a file only when the file was last changed some seconds before it was read. Exit status 1 when
a run's output is not what it should be, 0 otherwise; the targets (the classic first cycle at
most 0.25 of wc -w and within 3.5 times the limit, the dialect first cycle at most 0.20 of wc -w
and within 4 times the limit, a later cycle at most 0.02 of wc -w, peak memory under 16 MiB) are
reported as met or missed.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

BENCH_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "bench")

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate_dump  # noqa: E402
import generate_schema  # noqa: E402

FIRST_CYCLE_TARGET = 0.25  # classic mode
FIRST_CYCLE_LIMIT_TARGET = 3.5  # classic mode, times the limit
DIALECT_FIRST_CYCLE_TARGET = 0.20  # dialect mode, the dumps of many tables
DIALECT_LIMIT_TARGET = 4  # dialect mode, times the limit
TIME_RATIO_TARGET = 0.5  # dialect mode, the dump of many ALTER TABLE statements
LATER_CYCLE_TARGET = 0.02
MEMORY_TARGET_MIB = 16
CYCLES = 10
INSERTABLE = ("INTEGER", "FLOAT", "CHAR")


class Picks:
    """Takes the tables of a schema as the generator writes them and keeps a few: the last,
    and in each of nine parts of the file the first table whose columns an INSERT can all
    take."""

    def __init__(self, count):
        self.count = count
        self.seen = 0
        self.spread = []
        self.last = None

    def append(self, table):
        self.seen += 1
        self.last = table
        part = (self.seen - 1) * (CYCLES - 1) // self.count
        if len(self.spread) == part and all(column.type_name in INSERTABLE
                                             for column in table.columns):
            self.spread.append(table)

    def later_tables(self):
        """The tables named in the later cycles: spread over the file, then the last again."""
        return (self.spread + [self.last] * CYCLES)[:CYCLES - 1]


def generate(directory, tables, seed):
    """Writes the schema of `tables` tables, dated an hour back; returns its path and picks."""
    path = os.path.join(directory, f"schema-{tables}.sql")
    picks = Picks(tables)
    with open(path, "w", encoding="ascii", newline="\n") as out:
        generate_schema.write_schema(out, tables, seed, picks)
    an_hour_ago = time.time() - 3600
    os.utime(path, (an_hour_ago, an_hour_ago))
    return path, picks


def cycle_answers(table, last):
    """The table's name, "y" for every value, and the answer to the done question."""
    return table.name + "\n" + "y\n" * len(table.columns) + ("y\n" if last else "n\n")


def statement(table):
    values = {"INTEGER": "0", "FLOAT": "0.000000", "CHAR": "'y'"}
    names = ", ".join(column.name for column in table.columns)
    items = ", ".join(values[column.type_name] for column in table.columns)
    return f"INSERT INTO {table.name}({names}) \nVALUES({items}) ;\n\n"


def expected_end(tables, last_listed):
    """What standard output ends with: the end of the last listing, the prompts of the last
    cycle, its statement and the farewell."""
    table = tables[-1]
    prompts = "".join(f"\nEnter value for {column.name} (datatype {column.type_name}) "
                      for column in table.columns)
    return (f"{last_listed.name}\n\nType in the name of the table you want to make a query for "
            f"[{tables[-2].name if len(tables) > 1 else ''}] "
            f"{prompts}\nHere is your query:\n\n\n{statement(table)}"
            "\n\nAre you done entering data?(N/y)"
            f"\nThank you for using Tablewright 0.8.\n").encode("ascii")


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


def check_run(binary, schema, tables, last_listed, answers_path):
    """One run with its output kept: every cycle's statement, the last one at the end."""
    with open(answers_path, "rb") as stdin:
        done = subprocess.run([binary, "-i", "-p", schema], stdin=stdin, capture_output=True)
    wanted = expected_end(tables, last_listed)
    statements = done.stdout.count(b"\nHere is your query:\n\n\nINSERT INTO ")
    if done.returncode != 0 or not done.stdout.endswith(wanted) or statements != len(tables):
        print(f"the run of {len(tables)} cycles did not give the expected statements "
              f"(status {done.returncode}, {statements} statements)")
        print("  end of its output:", done.stdout[-300:])
        print("  standard error:", done.stderr[-300:])
        return False
    return True


def answers_file(directory, name, tables):
    path = os.path.join(directory, name)
    with open(path, "w", encoding="ascii") as out:
        for number, table in enumerate(tables):
            out.write(cycle_answers(table, number == len(tables) - 1))
    return path


def build_limit(directory, path=None):
    """The limit program: `path`, or bench/memchr_limit.c compiled into `directory`."""
    if path:
        return os.path.abspath(path)
    program = os.path.join(directory, "memchr_limit")
    compiler = os.environ.get("CC", "cc")
    subprocess.run([compiler, "-O2", "-o", program, os.path.join(BENCH_DIR, "memchr_limit.c")],
                   check=True)
    return program


class Measured:
    """Medians of the runs, of wc -w and of the limit, the time of a later cycle, and the peak
    KiB."""

    def __init__(self, first, ten, count, limit, peak):
        self.first, self.ten, self.count, self.limit, self.peak = first, ten, count, limit, peak
        self.later = max(ten - first, 0) / (CYCLES - 1)


def measure(binary, limit, schema, picks, directory, runs):
    one = [picks.last]
    ten = one + picks.later_tables()
    one_path = answers_file(directory, "one.txt", one)
    ten_path = answers_file(directory, "ten.txt", ten)
    if (not check_run(binary, schema, one, picks.last, one_path) or
            not check_run(binary, schema, ten, picks.last, ten_path)):
        return None
    first_cycle = [binary, "-i", "-p", schema]
    count = ["wc", "-w", schema]
    least = [limit, schema]
    run_timed(first_cycle, one_path, directory)  # all read the file once before timing
    run_timed(count, one_path, directory)
    run_timed(least, one_path, directory)
    firsts, tens, counts, limits, peak = [], [], [], [], 0
    for _ in range(runs):
        for path, times in ((one_path, firsts), (ten_path, tens)):
            seconds, kib, status = run_timed(first_cycle, path, directory)
            if status != 0:
                print(f"a run ended with status {status}")
                return None
            times.append(seconds)
            peak = max(peak, kib)
        counts.append(run_timed(count, one_path, directory)[0])
        limits.append(run_timed(least, one_path, directory)[0])
    return Measured(statistics.median(firsts), statistics.median(tens),
                    statistics.median(counts), statistics.median(limits), peak)


def verdict(value, target, below=False):
    met = value < target if below else value <= target
    return "met" if met else "MISSED"


# ---------------------------------------------------------------------------- dialect mode

DIALECT_CYCLES = ("insert", "update", "delete")
DIALECT_FLAGS = {"insert": "-i", "update": "-u", "delete": "-d"}


def generate_dialect(directory, dialect, tables, seed):
    """Writes the dump of `tables` tables; returns its path and its last table."""
    path = os.path.join(directory, f"dump-{dialect}-{tables}.sql")
    with open(path, "w", encoding="ascii", newline="\n") as out:
        last = generate_dump.write_dump(out, dialect, tables, seed, directory)
    then = time.time() - 60
    os.utime(path, (then, then))
    return path, last


def dialect_answers(cycle, table, cycles=1):
    """The answers of `cycles` cycles for `table`, the last ending with "y" to the done
    question: INSERT gives every column its answer; UPDATE sets the second column in the rows of
    id 1; DELETE takes the rows of id 1."""
    if cycle == "insert":
        lines = [column.answer for column in table.columns]
    elif cycle == "update":
        column = table.columns[1]
        lines = [column.name, "R", column.answer, "id", "1"]
    else:
        lines = ["R", "id", "1"]
    answers = []
    for number in range(cycles):
        answers += [table.name, *lines, "y" if number == cycles - 1 else "n"]
    return "".join(line + "\n" for line in answers).encode("ascii")


def dialect_statement_head(dialect, cycle, table):
    """The first line of the statement the cycle gives."""
    name = {"mariadb": f"`{table.name}`", "postgresql": f'"public"."{table.name}"',
            "sqlite": f'"{table.name}"'}[dialect]
    return {"insert": f"INSERT INTO {name} (", "update": f"UPDATE {name}\n",
            "delete": f"DELETE FROM {name}\n"}[cycle].encode("ascii")


def dialect_command(binary, dialect, cycle, dump):
    return [binary, f"--dialect={dialect}", DIALECT_FLAGS[cycle], "-p", dump]


def check_dialect_cycle(command, answers_path, head):
    """One run with its output kept: the statement must come out, and nothing on stderr."""
    with open(answers_path, "rb") as stdin:
        done = subprocess.run(command, stdin=stdin, capture_output=True)
    if done.returncode != 0 or head not in done.stdout[-2000:] or done.stderr:
        print(f"{' '.join(command[1:])}: no statement {head!r} (status {done.returncode})")
        print("  end of its output:", done.stdout[-300:])
        print("  standard error:", done.stderr[-300:])
        return False
    return True


def measure_dialect(command, limit, dump, answers_path, directory, runs):
    """Median seconds of the cycle, of wc -w and of the limit, taking turns, and the cycle's
    peak KiB."""
    count = ["wc", "-w", dump]
    least = [limit, dump]
    run_timed(command, answers_path, directory)  # all read the file once before timing
    run_timed(count, answers_path, directory)
    run_timed(least, answers_path, directory)
    cycle_times, count_times, limit_times, peak = [], [], [], 0
    for _ in range(runs):
        seconds, kib, status = run_timed(command, answers_path, directory)
        if status != 0:
            print(f"the cycle ended with status {status}")
            return None
        cycle_times.append(seconds)
        peak = max(peak, kib)
        count_times.append(run_timed(count, answers_path, directory)[0])
        limit_times.append(run_timed(least, answers_path, directory)[0])
    return (statistics.median(cycle_times), statistics.median(count_times),
            statistics.median(limit_times), peak)


def dialect_cycles(binary, dialect, dump, table, directory, cycles=1):
    """Per cycle: its command, the path of the answers of `cycles` cycles and the statement head
    it must give."""
    runs = []
    for cycle in DIALECT_CYCLES:
        answers_path = os.path.join(directory, f"answers-{dialect}-{cycle}-{cycles}.txt")
        with open(answers_path, "wb") as out:
            out.write(dialect_answers(cycle, table, cycles))
        runs.append((cycle, dialect_command(binary, dialect, cycle, dump), answers_path,
                     dialect_statement_head(dialect, cycle, table)))
    return runs


def bench_dialect(binary, dialect, arguments, directory):
    """Times the three cycles on one dump, then measures their memory at each size; False
    when a cycle did not give its statement."""
    dump, table = generate_dialect(directory, dialect, arguments.dialect_tables, arguments.seed)
    print(f"\n{dialect}: {arguments.dialect_tables} tables, {os.path.getsize(dump) / 1e6:.1f} MB;"
          f" last table {table.name} with {len(table.columns)} columns; {arguments.runs} runs")
    print(f"  {'cycle':<8} {'median s':>9} {'wc -w s':>9} {'ratio':>6} {'limit s':>8} "
          f"{'times':>6} {'peak MiB':>9}")
    single = {}
    for cycle, command, answers_path, head in dialect_cycles(binary, dialect, dump, table,
                                                              directory):
        if not check_dialect_cycle(command, answers_path, head):
            return False
        result = measure_dialect(command, arguments.limit, dump, answers_path, directory,
                                 arguments.runs)
        if result is None:
            return False
        seconds, count, least, peak = result
        single[cycle] = seconds
        ratio, times = seconds / count, seconds / least
        print(f"  {cycle:<8} {seconds:>9.3f} {count:>9.3f} {ratio:>6.2f} {least:>8.4f} "
              f"{times:>6.1f} {peak / 1024:>9.1f}  (targets at most {DIALECT_FIRST_CYCLE_TARGET} "
              f"of wc -w: {verdict(ratio, DIALECT_FIRST_CYCLE_TARGET)}; at most "
              f"{DIALECT_LIMIT_TARGET} times the limit: {verdict(times, DIALECT_LIMIT_TARGET)})")
    print(f"  runs of {CYCLES} cycles: {'cycle':<8} {'run s':>7} {'later cycle s':>14}"
          f" {'wc -w s':>8} {'ratio':>6} {'times limit':>11} {'peak MiB':>9}")
    for cycle, command, answers_path, head in dialect_cycles(binary, dialect, dump, table,
                                                              directory, CYCLES):
        if not check_dialect_cycle(command, answers_path, head):
            return False
        result = measure_dialect(command, arguments.limit, dump, answers_path, directory,
                                 arguments.runs)
        if result is None:
            return False
        seconds, count, least, peak = result
        later = (seconds - single[cycle]) / (CYCLES - 1)
        ratio = later / count
        print(f"  {'':<18}{cycle:<8} {seconds:>7.3f} {later:>14.4f} {count:>8.3f} {ratio:>6.3f}"
              f" {later / least:>11.3f} {peak / 1024:>9.1f}  (target at most {LATER_CYCLE_TARGET}: "
              f"{'met' if ratio <= LATER_CYCLE_TARGET else 'MISSED'})")
    os.remove(dump)
    for tables in arguments.dialect_memory_tables:
        dump, table = generate_dialect(directory, dialect, tables, arguments.seed)
        peaks = []
        for _, command, answers_path, head in dialect_cycles(binary, dialect, dump, table,
                                                             directory):
            if not check_dialect_cycle(command, answers_path, head):
                return False
            peaks.append(run_timed(command, answers_path, directory)[1] / 1024)
        mib = max(peaks)
        print(f"  peak resident memory, {tables} tables ({os.path.getsize(dump) / 1e6:.0f} MB): "
              + ", ".join(f"{cycle} {peak:.1f}" for cycle, peak in zip(DIALECT_CYCLES, peaks))
              + f" MiB (target under {MEMORY_TARGET_MIB} MiB: "
              f"{'met' if mib < MEMORY_TARGET_MIB else 'MISSED'})")
        os.remove(dump)
    return True


def write_dated(directory, name, write):
    """Writes a dump with `write(out)`, dated a minute back; returns its path."""
    path = os.path.join(directory, name)
    with open(path, "w", encoding="ascii", newline="\n") as out:
        write(out)
    then = time.time() - 60
    os.utime(path, (then, then))
    return path


def bench_alters(binary, dialect, arguments, directory):
    """One DELETE cycle and a run of 10 on the table of the ALTER TABLE dump; False when a
    cycle did not give its statement."""
    count = arguments.alters
    dump = write_dated(directory, f"alters-{dialect}.sql",
                       lambda out: generate_dump.write_alters(out, dialect, count))
    table = generate_dump.Table("t", [], False, False, False, "", "", False)
    head = dialect_statement_head(dialect, "delete", table)
    command = dialect_command(binary, dialect, "delete", dump)
    print(f"\n{dialect}: one table of {count} ALTER TABLE ... ADD COLUMN, "
          f"{os.path.getsize(dump) / 1e6:.1f} MB; {arguments.runs} runs")
    times = {}
    for cycles in (1, CYCLES):
        answers_path = os.path.join(directory, f"answers-alters-{cycles}.txt")
        with open(answers_path, "wb") as out:
            out.write(dialect_answers("delete", table, cycles))
        if not check_dialect_cycle(command, answers_path, head):
            return False
        result = measure_dialect(command, arguments.limit, dump, answers_path, directory,
                                 arguments.runs)
        if result is None:
            return False
        times[cycles] = result
    (first, count_s, least, _), (run, _, _, peak) = times[1], times[CYCLES]
    later = max(run - first, 0) / (CYCLES - 1)
    print(f"  first cycle {first:.3f} s, wc -w {count_s:.3f} s, limit {least:.4f} s: "
          f"{first / count_s:.2f} of wc -w (target at most {TIME_RATIO_TARGET}: "
          f"{verdict(first / count_s, TIME_RATIO_TARGET)}), {first / least:.1f} times the limit")
    print(f"  a later cycle {later:.4f} s: {later / count_s:.3f} of wc -w, "
          f"{later / least:.2f} times the limit (target at most "
          f"{LATER_CYCLE_TARGET}: {verdict(later / count_s, LATER_CYCLE_TARGET)})")
    print(f"  peak resident memory of {CYCLES} cycles: {peak / 1024:.1f} MiB (target under "
          f"{MEMORY_TARGET_MIB} MiB: {verdict(peak / 1024, MEMORY_TARGET_MIB, below=True)})")
    os.remove(dump)
    return True


def bench_unclosed(binary, dialect, arguments, directory):
    """The peak memory of a cycle on each dump that an unclosed quote begins, and on each that
    goes on in one word without end; False when a run did not fail as it should."""
    size = arguments.unclosed_mb * 1000 * 1000
    answers_path = os.path.join(directory, "answers-unclosed.txt")
    with open(answers_path, "wb") as out:
        out.write(b"t\nR\nid\n1\ny\n")
    runs = [(f"{opener} unclosed", b" to end the ", lambda out, opener=opener: generate_dump.
             write_unclosed(out, dialect, opener, size, arguments.seed, directory))
            for opener in generate_dump.OPENERS[dialect]]
    runs += [(f"{head!r} and one word", b" of at most ",
              lambda out, head=head: generate_dump.write_endless(out, head, size))
             for head in generate_dump.ENDLESS[dialect]]
    for what, expected, write in runs:
        dump = write_dated(directory, f"unclosed-{dialect}.sql", write)
        command = dialect_command(binary, dialect, "delete", dump)
        with open(answers_path, "rb") as stdin:
            done = subprocess.run(command, stdin=stdin, capture_output=True)
        if done.returncode != 1 or expected not in done.stderr:
            print(f"{dialect} {what}: not the failure expected (status {done.returncode})")
            print("  standard error:", done.stderr[-300:])
            return False
        seconds, kib, _ = run_timed(command, answers_path, directory)
        mib = kib / 1024
        print(f"{dialect}: {what} at the start of {arguments.unclosed_mb} MB: "
              f"{seconds:.3f} s, peak {mib:.1f} MiB (target under {MEMORY_TARGET_MIB} MiB: "
              f"{verdict(mib, MEMORY_TARGET_MIB, below=True)})")
        os.remove(dump)
    return True


DIALECT_CASES = {"tables": bench_dialect, "alters": bench_alters, "unclosed": bench_unclosed}


def bench_dialects(binary, arguments):
    """The dialect cases, each dialect's dumps in a temporary directory of its own."""
    for dialect in arguments.dialects:
        directory = tempfile.mkdtemp(prefix="tablewright-bench-")
        try:
            for case in arguments.dialect_cases:
                if not DIALECT_CASES[case](binary, dialect, arguments, directory):
                    return 1
        finally:
            shutil.rmtree(directory, ignore_errors=True)
    return 0


# --------------------------------------------------------------------------------- classic


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("binary", help="the built tablewright program")
    parser.add_argument("--tables", type=int, default=300000)
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--memory-tables", type=int, nargs="*", default=[300000, 3000000])
    parser.add_argument("--growth", type=int, nargs="*", default=[])
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--skip-classic", action="store_true")
    parser.add_argument("--dialects", nargs="*", choices=generate_dump.DIALECTS,
                        default=list(generate_dump.DIALECTS))
    parser.add_argument("--dialect-tables", type=int, default=300000)
    parser.add_argument("--dialect-memory-tables", type=int, nargs="*", default=[300000, 3000000])
    parser.add_argument("--dialect-cases", nargs="*", choices=list(DIALECT_CASES),
                        default=list(DIALECT_CASES))
    parser.add_argument("--alters", type=int, default=100000)
    parser.add_argument("--unclosed-mb", type=int, default=50)
    parser.add_argument("--limit")
    arguments = parser.parse_args()
    binary = os.path.abspath(arguments.binary)
    limit_directory = tempfile.mkdtemp(prefix="tablewright-limit-")
    try:
        arguments.limit = build_limit(limit_directory, arguments.limit)
        return bench(binary, arguments)
    finally:
        shutil.rmtree(limit_directory, ignore_errors=True)


def bench(binary, arguments):
    """The classic cases, then the dialect cases."""
    locale = os.environ.get("LC_ALL") or os.environ.get("LC_CTYPE") or os.environ.get("LANG")
    print(f"wc -w runs with the locale of this shell: {locale or 'unset (C)'}")
    if arguments.skip_classic:
        return bench_dialects(binary, arguments)
    directory = tempfile.mkdtemp(prefix="tablewright-bench-")
    try:
        schemas = {}

        def schema_of(tables):
            if tables not in schemas:
                schemas[tables] = generate(directory, tables, arguments.seed)
            return schemas[tables]

        def drop(tables):
            os.remove(schemas.pop(tables)[0])

        schema, picks = schema_of(arguments.tables)
        size = os.path.getsize(schema)
        print(f"schema: {arguments.tables} tables, {size / 1e6:.1f} MB; last table "
              f"{picks.last.name} with {len(picks.last.columns)} columns; {arguments.runs} "
              "runs each")
        result = measure(binary, arguments.limit, schema, picks, directory, arguments.runs)
        if result is None:
            return 1
        first_ratio, later_ratio = result.first / result.count, result.later / result.count
        first_times = result.first / result.limit
        print(f"one INSERT cycle for the last table: {result.first:.3f} s (median)")
        print(f"a later cycle of a run of {CYCLES}:     {result.later * 1000:.2f} ms "
              f"({result.ten:.3f} s for the run, median)")
        print(f"wc -w on the same file:              {result.count:.3f} s (median)")
        print(f"the limit on the same file:          {result.limit:.4f} s (median)")
        print(f"first cycle: {first_ratio:.2f} of wc -w (target at most {FIRST_CYCLE_TARGET}: "
              f"{verdict(first_ratio, FIRST_CYCLE_TARGET)}), {first_times:.1f} times the limit "
              f"(target at most {FIRST_CYCLE_LIMIT_TARGET}: "
              f"{verdict(first_times, FIRST_CYCLE_LIMIT_TARGET)})")
        print(f"later cycle: {later_ratio:.4f} of wc -w (target at most {LATER_CYCLE_TARGET}: "
              f"{verdict(later_ratio, LATER_CYCLE_TARGET)}), "
              f"{result.later / result.limit:.3f} times the limit")

        for tables in arguments.memory_tables:
            schema, picks = schema_of(tables)
            ten = [picks.last] + picks.later_tables()
            ten_path = answers_file(directory, "ten.txt", ten)
            if not check_run(binary, schema, ten, picks.last, ten_path):
                return 1
            _, kib, _ = run_timed([binary, "-i", "-p", schema], ten_path, directory)
            mib = kib / 1024
            print(f"peak resident memory, {CYCLES} cycles on {tables} tables "
                  f"({os.path.getsize(schema) / 1e6:.0f} MB): {mib:.1f} MiB (target under "
                  f"{MEMORY_TARGET_MIB} MiB: {verdict(mib, MEMORY_TARGET_MIB, below=True)})")
            if tables != arguments.tables and tables not in arguments.growth:
                drop(tables)

        if arguments.growth:
            print(f"{'tables':>10} {'MB':>8} {'first s':>9} {'of wc':>6} {'times':>6} "
                  f"{'later ms':>9} {'of wc':>7} {'times':>6} {'wc -w s':>9} {'limit s':>8} "
                  f"{'peak MiB':>9}")
        for tables in arguments.growth:
            schema, picks = schema_of(tables)
            result = measure(binary, arguments.limit, schema, picks, directory, arguments.runs)
            if result is None:
                return 1
            print(f"{tables:>10} {os.path.getsize(schema) / 1e6:>8.1f} {result.first:>9.3f} "
                  f"{result.first / result.count:>6.2f} {result.first / result.limit:>6.1f} "
                  f"{result.later * 1000:>9.2f} {result.later / result.count:>7.4f} "
                  f"{result.later / result.limit:>6.2f} {result.count:>9.3f} "
                  f"{result.limit:>8.4f} {result.peak / 1024:>9.1f}")
            drop(tables)
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    return bench_dialects(binary, arguments)


if __name__ == "__main__":
    sys.exit(main())
