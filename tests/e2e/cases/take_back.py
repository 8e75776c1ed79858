"""The dialect mode's statements that the user takes back: `u` at the done question cuts the
last statement of the run off the output file again, a whole-table UPDATE or DELETE says what
it may touch right above that question, and --transaction writes the run between the server's
own start of a transaction and COMMIT, which only a run that the user ends writes.

Ctrl-C on a terminal, which drops the statement being made, is in tests/pty/line_editing.py;
the transactions run in the servers themselves in tests/servers/check.py (part transaction).
"""

from dialogue import (COLUMN_OR_ROW, FAREWELL, HEADER, HEADING, TABLE_OR_ROW, UNEXPECTED_END,
                      UPDATE_COLUMN, every_row, listing)
from dialogue import DIALECT_DONE_DELETING as DONE_DELETING
from dialogue import DIALECT_DONE_ENTERING as DONE_ENTERING
from harness import Case, crlf
from whole_statements import APPEND_ONLY, FULL_DISK, SIZE_LIMIT, tmpfs_unusable

SCHEMAS = {
    "mariadb": "CREATE TABLE `orders` (\n  `id` int(11) NOT NULL,\n  `qty` int(11) DEFAULT NULL,\n"
               "  `note` text,\n  PRIMARY KEY (`id`)\n) ENGINE=InnoDB;\n",
    "postgresql": "CREATE TABLE public.orders (\n    id integer NOT NULL,\n    qty integer,\n"
                  "    note text\n);\n",
    "sqlite": "CREATE TABLE orders (id INTEGER NOT NULL, qty INTEGER, note TEXT);\n",
}
TYPES = {
    "mariadb": [("int(11), NOT NULL", None), ("int(11)", "DEFAULT NULL"), ("text", "NULL")],
    "postgresql": [("integer, NOT NULL", None), ("integer", "NULL"), ("text", "NULL")],
    "sqlite": [("INTEGER, NOT NULL", None), ("INTEGER", "NULL"), ("TEXT", "NULL")],
}
TARGETS = {"mariadb": "`orders`", "postgresql": '"public"."orders"', "sqlite": '"orders"'}
COLUMNS = {"mariadb": "(`id`, `qty`, `note`)", "postgresql": '("id", "qty", "note")',
           "sqlite": '("id", "qty", "note")'}
STARTS = {"mariadb": "START TRANSACTION;\n", "postgresql": "BEGIN;\n",
          "sqlite": "BEGIN TRANSACTION;\n"}
COMMIT = "COMMIT;\n"
ROLLBACK = "ROLLBACK;\n"
NOTHING_LEFT = "\nNothing to take back: no statement of this run is left.\n"


def prompts(dialect):
    """The value prompts of one INSERT into orders."""
    return "".join(f"\nEnter value for {name} (datatype {datatype}"
                   f"{', empty for ' + gives if gives else ''}) "
                   for name, (datatype, gives) in zip(["id", "qty", "note"], TYPES[dialect]))


def insert(dialect, number, note="NULL"):
    return (f"INSERT INTO {TARGETS[dialect]} {COLUMNS[dialect]}\n"
            f"VALUES ({number}, {number * 10}, {note});\n")


def answers(number, note=""):
    return f"orders\n{number}\n{number * 10}\n{note}\n"


def taken_back(dialect):
    return f"\nTaken back: INSERT INTO {TARGETS[dialect]} {COLUMNS[dialect]}\n"


def cycle(dialect, default="orders"):
    """What one INSERT cycle shows up to its done question, the first with no default."""
    return listing(["orders"], default) + prompts(dialect) + DONE_ENTERING


def run(name, dialect, stdin, stdout, written, extra=(), existing=None, **more):
    files = {"s.sql": SCHEMAS[dialect]}
    if existing is not None:
        files["o.sql"] = existing
    return Case(name, args=[f"--dialect={dialect}", *extra, "-i", "s.sql", "o.sql"], files=files,
                stdin=stdin, stdout=stdout, files_after={"o.sql": written}, **more)


def undo_cases():
    pg = "postgresql"
    return [
        run("u takes back the statement just written, and the done question comes again", pg,
            answers(1) + "u\ny\n",
            cycle(pg, "") + taken_back(pg) + DONE_ENTERING + FAREWELL, crlf(HEADER)),
        run("U in capitals is u too; the next statement is written where the last one began", pg,
            answers(1) + "n\n" + answers(2) + "U\nn\n" + answers(3) + "y\n",
            cycle(pg, "") + cycle(pg) + taken_back(pg) + DONE_ENTERING + cycle(pg) + FAREWELL,
            crlf(HEADER + insert(pg, 1) + insert(pg, 3))),
        run("several u go back one statement each, down to the first and no further", pg,
            answers(1) + "n\n" + answers(2) + "n\n" + answers(3) + "u\nu\nu\nu\ny\n",
            cycle(pg, "") + cycle(pg) + cycle(pg) + (taken_back(pg) + DONE_ENTERING) * 3 +
            NOTHING_LEFT + DONE_ENTERING + FAREWELL, crlf(HEADER)),
        run("with -a, u never takes back what the file held before the run, nor the header", pg,
            answers(1) + "u\nu\ny\n",
            cycle(pg, "") + taken_back(pg) + DONE_ENTERING + NOTHING_LEFT + DONE_ENTERING +
            FAREWELL, b"SELECT 1;\r\n" + crlf(HEADER), extra=["-a"], existing=b"SELECT 1;\r\n"),
        Case("with -p and no output file the statement is only marked taken back",
             args=["--dialect=postgresql", "-p", "-i", "s.sql"], files={"s.sql": SCHEMAS[pg]},
             stdin=answers(1) + "u\nu\ny\n",
             stdout=listing(["orders"]) + prompts(pg) + HEADING + insert(pg, 1) + DONE_ENTERING +
             taken_back(pg) + DONE_ENTERING + NOTHING_LEFT + DONE_ENTERING + FAREWELL),
        run("with -p and an output file the statement is cut off the file and marked", pg,
            answers(1) + "n\n" + answers(2) + "u\ny\n",
            listing(["orders"]) + prompts(pg) + HEADING + insert(pg, 1) + DONE_ENTERING +
            listing(["orders"], "orders") + prompts(pg) + HEADING + insert(pg, 2) + DONE_ENTERING +
            taken_back(pg) + DONE_ENTERING + FAREWELL,
            crlf(HEADER + insert(pg, 1)), extra=["-p"]),
        Case("a file that is not a regular file keeps what is written to it",
             args=["--dialect=postgresql", "-i", "s.sql", "/dev/null"],
             files={"s.sql": SCHEMAS[pg]}, stdin=answers(1) + "u\ny\n",
             stdout=cycle(pg, "") + "\nThe statement stays: /dev/null is not a regular file, so "
             "it cannot be cut back.\n" + DONE_ENTERING + FAREWELL),
        Case("a file that another program added to since keeps the statement and what came after",
             args=["--dialect=postgresql", "-i", "s.sql", "o.sql"], files={"s.sql": SCHEMAS[pg]},
             shell=ADDED_MEANWHILE, timeout=20, stdout="status 0\n",
             files_after={"o.sql": crlf(HEADER + insert(pg, 1)) + b"-- theirs\n",
                          "screen": cycle(pg, "") + "\nThe statement stays: o.sql has changed "
                          "since the statement was written.\n" + DONE_ENTERING + FAREWELL}),
    ]


# The answers go in through a named pipe in two parts: between them, once the statement is in
# the file, another program adds a line to it.
ADDED_MEANWHILE = """mkfifo answers
"$TABLEWRIGHT" "$@" <answers >screen &
program=$!
exec 3>answers
printf 'orders\\n1\\n10\\n\\n' >&3
until grep -q VALUES o.sql 2>/dev/null; do sleep 0.01; done
printf -- '-- theirs\\n' >>o.sql
printf 'u\\ny\\n' >&3
exec 3>&-
wait "$program"
echo "status $?"
"""

BIG = "x" * (1 << 20)


def write_fault_cases():
    """A statement taken back, and then a write that fails: the same cut takes it back."""
    pg = "postgresql"
    typed = answers(1) + "n\n" + answers(2) + "u\nn\n" + answers(3, BIG) + "y\n"
    shown = cycle(pg, "") + cycle(pg) + taken_back(pg) + DONE_ENTERING
    # Shown up to the large statement, whose write fails.
    shown += listing(["orders"], "orders") + prompts(pg)
    left = crlf(HEADER + insert(pg, 1))
    return [
        Case("after u, a write past the file-size limit is cut back to the statement before it",
             args=["64", "--dialect=postgresql", "-i", "s.sql", "o.sql"],
             files={"s.sql": SCHEMAS[pg], "answers": typed}, shell=SIZE_LIMIT,
             stdout=shown + "status 2\n", stderr="\nCouldn't write file o.sql\n",
             files_after={"o.sql": left}),
        Case("after u, a write that fills the disk is cut back to the statement before it",
             args=["64k", "0", "--dialect=postgresql", "-i", "s.sql", "disk/o.sql"],
             files={"s.sql": SCHEMAS[pg], "answers": typed}, shell=FULL_DISK,
             skip=tmpfs_unusable, stdout=shown + "status 2\n",
             stderr="\nCouldn't write file disk/o.sql\n", files_after={"after": left}),
        Case("a file that cannot be cut back (append-only) keeps the statement, and says so",
             args=["64", "--dialect=postgresql", "-i", "-a", "s.sql", "disk/o.sql"],
             files={"s.sql": SCHEMAS[pg], "answers": answers(1) + "u\ny\n", "before": ""},
             shell=APPEND_ONLY, skip=tmpfs_unusable,
             stdout=cycle(pg, "") + "\nThe statement stays: disk/o.sql could not be cut back.\n" +
             DONE_ENTERING + FAREWELL + "status 0\n",
             files_after={"after": crlf(HEADER + insert(pg, 1))}),
    ]


def warning_cases():
    """A statement without a row condition says so right above the done question."""
    return [
        Case("a whole-table DELETE says that it may touch every row; u takes it back",
             args=["--dialect=postgresql", "-d", "s.sql", "o.sql"],
             files={"s.sql": SCHEMAS["postgresql"]}, stdin="orders\nT\nu\ny\n",
             stdout=listing(["orders"]) + TABLE_OR_ROW + every_row("orders") + DONE_DELETING +
             '\nTaken back: DELETE FROM "public"."orders";\n' + DONE_DELETING + FAREWELL,
             files_after={"o.sql": crlf(HEADER)}),
        Case("a whole-column UPDATE says that it may touch every row; u takes it back",
             args=["--dialect=mariadb", "-u", "s.sql", "o.sql"],
             files={"s.sql": SCHEMAS["mariadb"]}, stdin="orders\nqty\nC\n5\nu\ny\n",
             stdout=listing(["orders"]) + UPDATE_COLUMN + COLUMN_OR_ROW +
             "\nNow type in the information to update \"qty\" (datatype int(11), empty for "
             "DEFAULT NULL): " + every_row("orders") + DONE_ENTERING + "\nTaken back: UPDATE `orders`\n"
             + DONE_ENTERING + FAREWELL, files_after={"o.sql": crlf(HEADER)}),
    ]


# $1 is the signal, $2 how many value prompts must be on the screen before it is sent; the
# answers typed so far are in "typed". Job control keeps SIGINT from being ignored by a
# background job.
SIGNAL_AT_PROMPT = """signal=$1 prompts=$2; shift 2
set -m
mkfifo answers
"$TABLEWRIGHT" "$@" <answers >screen 2>errors &
program=$!
set +m
exec 3>answers
cat typed >&3
until [ "$(grep -c 'Enter value for' screen)" = "$prompts" ]; do sleep 0.01; done
kill -"$signal" "$program"
wait "$program"
echo "status $?"
"""


def transaction_cases():
    cases = []
    for dialect in SCHEMAS:
        start = STARTS[dialect]
        first = insert(dialect, 1)
        cases += [
            run(f"{dialect}: --transaction writes the statements between {start.strip()} and "
                "COMMIT", dialect, answers(1) + "n\n" + answers(2) + "y\n",
                cycle(dialect, "") + cycle(dialect) + FAREWELL,
                crlf(HEADER + start + first + insert(dialect, 2) + COMMIT),
                extra=["--transaction"]),
            run(f"{dialect}: u takes back the statements of the transaction, never its start",
                dialect, answers(1) + "u\nu\ny\n",
                cycle(dialect, "") + taken_back(dialect) + DONE_ENTERING + NOTHING_LEFT +
                DONE_ENTERING + FAREWELL, crlf(HEADER + start + COMMIT),
                extra=["--transaction"]),
            run(f"{dialect}: the end of the input at the done question counts as done: COMMIT",
                dialect, answers(1), cycle(dialect, "") + FAREWELL,
                crlf(HEADER + start + first + COMMIT), extra=["--transaction"]),
            run(f"{dialect}: the end of the input inside a statement writes no COMMIT", dialect,
                answers(1) + "n\norders\n2\n", cycle(dialect, "") + listing(["orders"], "orders") +
                prompts(dialect)[:prompts(dialect).index("\nEnter value for note")],
                crlf(HEADER + start + first), extra=["--transaction"], status=1,
                stderr=UNEXPECTED_END),
            # Each run its own transaction: the one before was committed.
            run(f"{dialect}: with -a each run is a transaction of its own", dialect,
                answers(2) + "y\n", cycle(dialect, "") + FAREWELL,
                crlf(HEADER + start + first + COMMIT + HEADER + start + insert(dialect, 2) +
                     COMMIT), extra=["--transaction", "-a"],
                existing=crlf(HEADER + start + first + COMMIT)),
            # A run that ended before its COMMIT changes nothing, and neither joins the next run
            # nor is committed by its start.
            run(f"{dialect}: with -a onto a run that was never committed, it is rolled back first",
                dialect, answers(2) + "y\n", cycle(dialect, "") + FAREWELL,
                crlf(HEADER + start + first + HEADER + ROLLBACK + start + insert(dialect, 2) +
                     COMMIT), extra=["--transaction", "-a"],
                existing=crlf(HEADER + start + first)),
        ]
    pg, start = "postgresql", STARTS["postgresql"]
    first = insert(pg, 1)
    cases += [
        # Without --transaction the file's open transaction is left as it is.
        run("without --transaction, -a adds to an open transaction as to any other file", pg,
            answers(2) + "y\n", cycle(pg, "") + FAREWELL,
            crlf(HEADER + start + first + HEADER + insert(pg, 2)), extra=["-a"],
            existing=crlf(HEADER + start + first)),
        Case("an error (a write past the file-size limit) ends the run without COMMIT",
             args=["64", "--dialect=postgresql", "--transaction", "-i", "s.sql", "o.sql"],
             files={"s.sql": SCHEMAS[pg], "answers": answers(1) + "n\n" + answers(2, BIG) + "y\n"},
             shell=SIZE_LIMIT, stdout=cycle(pg, "") + cycle(pg)[:-len(DONE_ENTERING)] +
             "status 2\n", stderr="\nCouldn't write file o.sql\n",
             files_after={"o.sql": crlf(HEADER + start + first)}),
    ]
    for signal, status in [("TERM", 143), ("INT", 130)]:
        cases.append(Case(
            f"SIG{signal} at a value prompt, not on a terminal, ends the run without COMMIT",
            args=[signal, "5", "--dialect=postgresql", "--transaction", "-i", "s.sql", "o.sql"],
            files={"s.sql": SCHEMAS[pg], "typed": answers(1) + "n\norders\n2\n"},
            shell=SIGNAL_AT_PROMPT, stdout=f"status {status}\n", timeout=20,
            files_after={"o.sql": crlf(HEADER + start + first), "errors": "",
                         "screen": cycle(pg, "") + listing(["orders"], "orders") +
                         prompts(pg)[:prompts(pg).index("\nEnter value for note")]}))
    return cases


def command_line_cases():
    return [
        Case("--transaction with -p and no output file is refused",
             args=["--dialect=sqlite", "-p", "-i", "s.sql", "--transaction"],
             files={"s.sql": SCHEMAS["sqlite"]}, stdout="", status=1,
             stderr="\n--transaction needs an output file: with -p alone the statements are "
             "only shown.\n"),
    ]


CASES = (undo_cases() + write_fault_cases() + warning_cases() + transaction_cases() +
         command_line_cases())
