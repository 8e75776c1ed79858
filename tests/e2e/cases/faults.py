"""Bad input and faults: what the user sees, and that every finished statement stays in the file.

The statements of finished cycles are flushed into the output file as soon as they are made, so
whatever ends a run later (the end of the input, a failed write, a signal) leaves them there.
"""

import functools
import os
import random
import subprocess
import threading

from dialogue import (COLUMN_OR_ROW, CONDITION_VALUE, DELETE_CONDITION, DONE_DELETING,
                      DONE_ENTERING, FAREWELL, HEADER, HEADING, TABLE_OR_ROW, UNEXPECTED_END,
                      UPDATE_CONDITION, UPDATE_COLUMN, UPDATE_HEADER, listing, update_value,
                      value_prompt)
from harness import Case, crlf, unless_sanitized

SCHEMA = "CREATE TABLE t (\nid INTEGER NOT NULL,\nname CHAR(20),\nprice FLOAT\n);\n"
INSERT = "INSERT INTO t(id, name, price) \nVALUES(5, 'O\\'Brien', 2.500000) ;\n\n"


def insert_dialogue(default):
    """One insert cycle as (what is printed before the answer is read, the answer) steps."""
    return [(listing(["t"], default), "t\n"),
            (value_prompt("id", "INTEGER"), "\n"),  # NOT NULL: the empty line is read again
            ("", "5\n"),
            (value_prompt("name", "CHAR"), "O'Brien\n"),
            (value_prompt("price", "FLOAT"), "2.5\n"),
            (DONE_ENTERING, "n\n")]


def update_dialogue(default):
    return [(listing(["t"], default), "t\n"),
            (UPDATE_COLUMN, "id\n"),
            (COLUMN_OR_ROW, "R\n"),
            (update_value("id"), "\n"),
            ("", "9\n"),
            (UPDATE_CONDITION, "name\n"),
            (CONDITION_VALUE, "O'Brien\n"),
            (DONE_ENTERING, "n\n")]


def delete_dialogue(default):
    return [(listing(["t"], default), "t\n"),
            (TABLE_OR_ROW, "R\n"),
            (DELETE_CONDITION, "id\n"),
            (CONDITION_VALUE, "7\n"),
            (DONE_DELETING, "n\n")]


MODES = [
    ("insert", "-i", HEADER, insert_dialogue, INSERT,
     ["the table prompt", "a NOT NULL value", "the re-reading of an empty NOT NULL value",
      "a CHAR value", "a FLOAT value", "the done question"]),
    ("update", "-u", UPDATE_HEADER, update_dialogue,
     "UPDATE t\nSET id = 9\nWHERE name = 'O\\'Brien';\n\n",
     ["the table prompt", "the column to update", "the column-or-rows letter",
      "the new NOT NULL value", "the re-reading of an empty new value", "the condition column",
      "the condition value", "the done question"]),
    ("delete", "-d", HEADER, delete_dialogue, "DELETE FROM t\nWHERE id = 7;\n\n",
     ["the table prompt", "the table-or-rows letter", "the condition column",
      "the condition value", "the done question"]),
]


def end_of_input_cases():
    """The input ends at each question of a second cycle, after a first finished statement.

    At the done question the end counts as "y"; anywhere else the unfinished statement is
    dropped with "Unexpected end of input." and status 1. Either way the first statement stays.
    """
    cases = []
    for mode, flag, header, dialogue, statement, questions in MODES:
        first = dialogue("")
        second = dialogue("t")
        assert len(second) == len(questions)
        before = "".join(prompt for prompt, _ in first)
        answers = "".join(answer for _, answer in first)
        for at, question in enumerate(questions):
            shown = before + "".join(prompt for prompt, _ in second[:at + 1])
            typed = answers + "".join(answer for _, answer in second[:at])
            done = at == len(questions) - 1
            cases.append(Case(
                f"{mode}: end of input at {question}",
                args=[flag, "s.sql", "o.sql"], files={"s.sql": SCHEMA}, stdin=typed,
                stdout=shown + (FAREWELL if done else ""),
                stderr="" if done else UNEXPECTED_END, status=0 if done else 1,
                files_after={"o.sql": crlf(header + statement * (2 if done else 1))}))
    return cases


# What the user sees of one insert into t with the answers ANSWERS, and the statement it makes.
SHOWN = (listing(["t"]) + value_prompt("id", "INTEGER") + value_prompt("name", "CHAR") +
         value_prompt("price", "FLOAT") + DONE_ENTERING + FAREWELL)
ANSWERS = "t\n5\nO'Brien\n2.5\ny\n"


def feed_fifo(name, content):
    """A setup that makes `name` a named pipe and writes `content` into it once it is opened."""
    def setup(work):
        path = os.path.join(work, name)
        os.mkfifo(path)

        def write():
            with open(path, "wb") as pipe:
                pipe.write(content.encode("latin-1"))
        threading.Thread(target=write, daemon=True).start()
    return setup


def link(kind, target, name):
    def setup(work):
        (os.symlink if kind == "symlink" else os.link)(
            target if kind == "symlink" else os.path.join(work, target), os.path.join(work, name))
    return setup


TWO_INSERTS = "t\n5\nO'Brien\n2.5\nn\nt\n6\n\n\ny\n"
TWO_SHOWN = (listing(["t"]) + value_prompt("id", "INTEGER") + value_prompt("name", "CHAR") +
             value_prompt("price", "FLOAT") + DONE_ENTERING + listing(["t"], "t") +
             value_prompt("id", "INTEGER") + value_prompt("name", "CHAR") +
             value_prompt("price", "FLOAT") + DONE_ENTERING + FAREWELL)
SECOND_INSERT = "INSERT INTO t(id, name, price) \nVALUES(6, '', 0.000000) ;\n\n"
TWO_IN_FILE = crlf(HEADER + INSERT + SECOND_INSERT)


# A temporary directory of 4 KiB of its own, in a mount namespace of the program's own.
# The program is copied into the case's directory first and started through /proc/self/cwd:
# the small /tmp hides whatever lies below /tmp by name, a build directory there included,
# while the working directory itself stays reachable.
MOUNT_SMALL_TMP = "unshare -m bash -c 'mount -t tmpfs -o size=4k tmpfs /tmp && exec \"$0\" \"$@\"' "
SMALL_TMP = "cp \"$TABLEWRIGHT\" ./tablewright && " + MOUNT_SMALL_TMP


@functools.lru_cache(maxsize=None)
def small_tmp_unusable():
    """Why the program cannot be given a small temporary directory of its own here, or None."""
    if os.geteuid() != 0:
        return "needs root, to mount a small tmpfs on /tmp in a mount namespace"
    tried = subprocess.run(["bash", "-c", MOUNT_SMALL_TMP + "true"], capture_output=True)
    return None if tried.returncode == 0 else "cannot mount a tmpfs on /tmp in a mount namespace"


def file_cases():
    same_file = "\nCouldn't create file o.sql: it is the CREATE TABLE file\n"
    return [
        Case("the output file /dev/full: the header cannot be written",
             args=["-i", "s.sql", "/dev/full"], files={"s.sql": SCHEMA}, stdin=ANSWERS,
             stdout="", stderr="\nCouldn't write file /dev/full\n", status=2),
        Case("the output file /dev/full: a statement cannot be written (delete appends no header)",
             args=["-d", "-a", "s.sql", "/dev/full"], files={"s.sql": SCHEMA}, stdin="t\nT\ny\n",
             stdout=listing(["t"]) + TABLE_OR_ROW, stderr="\nCouldn't write file /dev/full\n",
             status=2),
        Case("standard output /dev/full with -p: nothing is asked, the file keeps its header",
             args=["-i", "-p", "s.sql", "o.sql"], files={"s.sql": SCHEMA}, stdin=ANSWERS,
             stdout_path="/dev/full", stderr="\nCouldn't write to standard output\n", status=2,
             files_after={"o.sql": crlf(HEADER)}),
        Case("the output path is a directory",
             args=["-i", "s.sql", "d"], files={"s.sql": SCHEMA, "d/keep": "kept"}, stdin=ANSWERS,
             stdout="", stderr="\nCouldn't create file d\n", status=2,
             files_after={"d/keep": "kept", "s.sql": SCHEMA}),
        Case("the output path is in a missing directory",
             args=["-i", "s.sql", "none/o.sql"], files={"s.sql": SCHEMA}, stdin=ANSWERS,
             stdout="", stderr="\nCouldn't create file none/o.sql\n", status=2,
             files_after={"none": None}),
        Case("the CREATE TABLE file is a directory: the output file is not created",
             args=["-i", "d", "o.sql"], files={"d/keep": "kept"}, stdin=ANSWERS,
             stdout="", stderr="\nCouldn't open file d\n", status=1, files_after={"o.sql": None}),
        Case("the CREATE TABLE file is a named pipe: read once, two statements",
             args=["-i", "p", "o.sql"], setup=feed_fifo("p", SCHEMA), stdin=TWO_INSERTS,
             stdout=TWO_SHOWN, files_after={"o.sql": TWO_IN_FILE}),
        Case("the CREATE TABLE file is a process substitution: two statements",
             args=["-i", "o.sql"], files={"s.sql": SCHEMA}, stdin=TWO_INSERTS,
             shell='"$TABLEWRIGHT" "$1" <(cat s.sql) "$2"',
             stdout=TWO_SHOWN, files_after={"o.sql": TWO_IN_FILE}),
        # Descriptors 0 to 2, the pipe as 3 and its name opened as 4: the copy has no descriptor.
        Case("a piped CREATE TABLE file that cannot be copied, for want of a descriptor",
             args=["-i", "o.sql"], files={"s.sql": SCHEMA}, stdin=ANSWERS,
             shell='bash -c \'ulimit -n 5; exec "$0" "$@"\' "$TABLEWRIGHT" "$1" /dev/fd/3 "$2" '
                   '3< <(cat s.sql)',
             stdout="", stderr="\nCouldn't copy /dev/fd/3 to a temporary file\n", status=1,
             files_after={"o.sql": None},
             skip=unless_sanitized("the undefined behaviour sanitizer needs descriptors of its "
                                   "own to check an object's type")),
        Case("a piped CREATE TABLE file that cannot be copied, for want of space",
             args=["-i", "o.sql"], files={"s.sql": SCHEMA + "-- a comment\n" * 1000},
             stdin=ANSWERS, shell=SMALL_TMP + '/proc/self/cwd/tablewright "$1" <(cat s.sql) "$2"',
             skip=small_tmp_unusable,
             stdout="", stderr="\nCouldn't copy /dev/fd/63 to a temporary file\n", status=1,
             files_after={"o.sql": None}),
        Case("TMPDIR names no directory: a piped CREATE TABLE file cannot be copied there",
             args=["-i", "o.sql"], files={"s.sql": SCHEMA}, stdin=ANSWERS,
             shell='"$TABLEWRIGHT" "$1" <(cat s.sql) "$2"', env={"TMPDIR": "no/such/directory"},
             stdout="", stderr="\nCouldn't copy /dev/fd/63 to a temporary file\n", status=1,
             files_after={"o.sql": None}),
        Case("TMPDIR names no directory: every cycle reads the CREATE TABLE file instead",
             args=["-i", "s.sql", "o.sql"], files={"s.sql": SCHEMA}, stdin=TWO_INSERTS,
             env={"TMPDIR": "no/such/directory"}, stdout=TWO_SHOWN,
             files_after={"o.sql": TWO_IN_FILE}),
        Case("TMPDIR names a directory: a piped CREATE TABLE file is copied there",
             args=["-i", "o.sql"], files={"s.sql": SCHEMA, "tmp/.keep": ""}, stdin=TWO_INSERTS,
             shell='"$TABLEWRIGHT" "$1" <(cat s.sql) "$2"', env={"TMPDIR": "tmp"},
             stdout=TWO_SHOWN, files_after={"o.sql": TWO_IN_FILE}),
        Case("the output file is a symlink to the CREATE TABLE file",
             args=["-i", "s.sql", "o.sql"], files={"s.sql": SCHEMA},
             setup=link("symlink", "s.sql", "o.sql"), stdin=ANSWERS,
             stdout="", stderr=same_file, status=2, files_after={"s.sql": SCHEMA}),
        Case("the CREATE TABLE file is a symlink to the output file, appended to",
             args=["-u", "-a", "s.sql", "o.sql"], files={"o.sql": SCHEMA},
             setup=link("symlink", "o.sql", "s.sql"), stdin=ANSWERS,
             stdout="", stderr=same_file, status=2, files_after={"o.sql": SCHEMA}),
        Case("the output file is a hard link to the CREATE TABLE file",
             args=["-d", "s.sql", "o.sql"], files={"s.sql": SCHEMA},
             setup=link("hard link", "s.sql", "o.sql"), stdin=ANSWERS,
             stdout="", stderr=same_file, status=2, files_after={"s.sql": SCHEMA, "o.sql": SCHEMA}),
        # The shell has emptied the file, or opened it for appending, before the program starts.
        *[Case(f"standard output {redirection} the output file{how}: nothing is written",
               args=[*flags, "s.sql", path], files={"s.sql": SCHEMA, "o.sql": "old\n"},
               setup=link("hard link", "o.sql", "link.sql"), stdin=ANSWERS,
               shell=f'"$TABLEWRIGHT" "$@" {redirection} o.sql; echo "status $?"',
               stdout="status 2\n",
               stderr=f"\nCouldn't create file {path}: it is standard output\n",
               files_after={"o.sql": after})
          for redirection, flags, path, how, after in [
              (">", ["-i"], "o.sql", "", ""),
              (">>", ["-u", "-a"], "o.sql", ", appended to", "old\n"),
              (">", ["-d", "-p"], "link.sql", " through a hard link", ""),
          ]],
    ]


# The CREATE TABLE file comes through a pipe, whose descriptor is closed again once it is copied:
# the output file would take the lowest free number, a closed standard one.
CLOSED = '"$TABLEWRIGHT" "$1" <(cat s.sql) "$2" REDIRECTION; echo "status $?"'

# Standard error closed, and the program waiting at the table prompt: what its descriptor 2 is.
CLOSED_ERROR = """mkfifo answers
"$TABLEWRIGHT" "$1" <(cat s.sql) "$2" <answers >screen 2>&- &
program=$!
exec 3>answers
until grep -qs 'Type in the name' screen; do sleep 0.01; done
readlink "/proc/$program/fd/2"
echo nosuch >&3
exec 3>&-
wait "$program"
echo "status $?"
"""


def descriptor_cases():
    """A closed standard descriptor is opened on /dev/null at the start, so that no file of the
    program takes its number: the questions never reach the output file, a closed standard
    output is still a failed write and a closed standard input is the end of the input."""
    cases = [Case(f"standard {name} closed: {outcome}",
                  args=["-i", "o.sql"], files={"s.sql": SCHEMA}, stdin=ANSWERS,
                  shell=CLOSED.replace("REDIRECTION", redirection), stdout=stdout,
                  stderr=stderr, files_after={"o.sql": crlf(HEADER)})
             for name, redirection, outcome, stdout, stderr in [
                 ("output", ">&-", "a failed write, the questions not in the output file",
                  "status 2\n", "\nCouldn't write to standard output\n"),
                 ("input", "<&-", "the end of the input", listing(["t"]) + "status 1\n",
                  UNEXPECTED_END),
                 ("input, output and error", "<&- >&- 2>&-", "a failed write", "status 2\n", ""),
             ]]
    cases.append(Case("standard error closed: /dev/null takes its number, not a file",
                      args=["-i", "o.sql"], files={"s.sql": SCHEMA}, shell=CLOSED_ERROR,
                      stdout="/dev/null\nstatus 1\n", timeout=20,
                      files_after={"o.sql": crlf(HEADER), "screen": listing(["t"])}))
    return cases


def random_bytes(seed, size, left_out=b""):
    """Random bytes, those `left_out` removed, checked to hold no CREATE and no comment opening
    in what the schema readers get of them (up to the first Ctrl-Z, without carriage returns)."""
    data = random.Random(seed).randbytes(size).translate(None, left_out)
    text = data.split(b"\x1a")[0].replace(b"\r", b"")
    assert b"CREATE" not in text and b"/*" not in text
    return data


def sprinkle(text, seed):
    """`text` with bytes that the word reader skips (controls, NUL, 0x80 to 0xFF) put between
    characters of its words; skipped bytes never end a word, so the text reads as before."""
    junk = bytes(b for b in range(256)
                 if not (0x09 <= b <= 0x0D or 0x20 <= b <= 0x7E or b == 0x1A))
    chooser = random.Random(seed)
    out = bytearray()
    for ch in text.encode("latin-1"):
        if ch > 0x20:
            out += bytes(chooser.choice(junk) for _ in range(chooser.randrange(3)))
        out.append(ch)
    return bytes(out)


def schema_content_cases():
    word = "w" * 10_000_000
    answer = "it's \\ " * 1_500_000  # 10.5 MB with a quote and a backslash to escape in every piece
    return [
        # Most of these end early, at their first Ctrl-Z; without Ctrl-Z and "*" a whole MiB
        # is read, twice per cycle, and no comment can open in it.
        *[Case(f"a schema of random bytes{kind} lists no table; an empty name finds no columns",
               args=["-i", "s.sql", "o.sql"], files={"s.sql": random_bytes(7, 1 << 20, left_out)},
               stdin="\n", stdout=listing([]),
               stderr="\nError: no columns found for table \"\".\n", status=1,
               files_after={"o.sql": crlf(HEADER)})
          for kind, left_out in [("", b""), (" without Ctrl-Z and stars", b"\x1a*")]],
        Case("skipped bytes inside the words of a schema change nothing",
             args=["-i", "s.sql", "o.sql"], files={"s.sql": sprinkle(SCHEMA, 3)}, stdin=ANSWERS,
             stdout=SHOWN, files_after={"o.sql": crlf(HEADER + INSERT)}),
        Case("NUL bytes in a schema are skipped and join what stands around them",
             args=["-i", "s.sql", "o.sql"],
             files={"s.sql": "CREATE TABLE t (\n\0\0\nid INTEGER NOT NULL,\nna\0me CHAR(20),\n"
                             "price FLOAT\0\n);\n"},
             stdin=ANSWERS, stdout=SHOWN, files_after={"o.sql": crlf(HEADER + INSERT)}),
        Case("a column name of 10 MB is taken whole",
             args=["-i", "-p", "s.sql"],
             files={"s.sql": f"CREATE TABLE t (\n{word} INTEGER,\n);\n"},
             stdin="t\n4\ny\n",
             stdout=(listing(["t"]) + value_prompt(word, "INTEGER") + HEADING +
                     f"INSERT INTO t({word}) \nVALUES(4) ;\n\n" + DONE_ENTERING + FAREWELL)),
        Case("an answer of 10 MB is taken whole and escaped",
             args=["-i", "s.sql", "o.sql"], files={"s.sql": SCHEMA},
             stdin=f"t\n1\n{answer}\n\ny\n", stdout=SHOWN,
             files_after={"o.sql": crlf(HEADER + "INSERT INTO t(id, name, price) \nVALUES(1, '" +
                                        answer.replace("\\", "\\\\").replace("'", "\\'") +
                                        "', 0.000000) ;\n\n")}),
        # A NUL ends the answer's text as it ends a C string; the rest of its line is dropped.
        Case("a NUL byte ends an answer and the rest of its line is dropped",
             args=["-i", "s.sql", "o.sql"], files={"s.sql": SCHEMA},
             stdin=b"t\0u\n\0 3\n5\nO'Brien\0\n2.5\0tail",
             stdout=listing(["t"]) + value_prompt("id", "INTEGER") + value_prompt("name", "CHAR") +
             value_prompt("price", "FLOAT") + DONE_ENTERING + FAREWELL,
             files_after={"o.sql": crlf(HEADER + INSERT)}),
        Case("a last line of only a NUL byte is an empty answer, not the end of the input",
             args=["-i", "s.sql", "o.sql"], files={"s.sql": SCHEMA}, stdin=b"t\n5\nO'Brien\n\0",
             stdout=SHOWN,
             files_after={"o.sql": crlf(HEADER + INSERT.replace("2.500000", "0.000000"))}),
    ]


# The typed answers are held in a pipe that stays open, so the program waits at the third table
# prompt when it gets SIGINT. Job control keeps the signal from being ignored by a background job.
INTERRUPT = """set -m
mkfifo answers
"$TABLEWRIGHT" "$@" <answers >screen 2>errors &
program=$!
set +m
exec 3>answers
cat typed >&3
until [ "$(grep -c 'Type in the name' screen)" = 3 ]; do sleep 0.01; done
kill -INT "$program"
wait "$program"
echo "status $?"
"""

# The peak resident size of a run of many statements against that of a run of a few, read from
# the kernel's high-water mark while the program waits at its last question; $1 holds the
# answers and $2 the number of bytes shown up to that question.
MEASURE = """peak() {
  rm -f pipe && mkfifo pipe
  "$TABLEWRIGHT" "${@:3}" <pipe >screen &
  program=$!
  exec 3>pipe
  head -c -2 "$1" >&3
  until [ "$(stat -c %s screen)" = "$2" ]; do sleep 0.01; done
  high=$(grep VmHWM "/proc/$program/status" | tr -dc 0-9)
  echo y >&3
  exec 3>&-
  wait "$program" && echo "$high"
}
# Freed memory held back by the address sanitizer, when it is built in, is no growth; the
# options given to the test come first, and the later ones win.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0:thread_local_quarantine_size_kb=0
few=$(peak few FEW_SHOWN "$@") && many=$(peak many MANY_SHOWN "$@") || exit
if [ $((many - few)) -lt 1024 ]; then echo flat; else echo "grew from $few KiB to $many KiB"; fi
"""


# How many writes the program makes on standard output, against the size of what it wrote
# there, from a trace of its write calls (it also writes its index of the tables elsewhere).
# The leak checker of a sanitizer build cannot run under a tracer: it is turned off after the
# options given to the test, which still reach the program.
WRITE_COUNT = """export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
strace -qq -e trace=write -o trace "$TABLEWRIGHT" "$@" </dev/null >screen
writes=$(grep -c '^write(1,' trace)
size=$(stat -c %s screen)
if [ "$writes" -le $((size / 65536 + 2)) ]; then echo "in writes of 64 KiB"
else echo "$writes writes for $size bytes"; fi
"""


def session_cases():
    cycle = "t\n5\nO'Brien\n2.5\nn\n"
    shown = [len(listing(["t"], default) + value_prompt("id", "INTEGER") +
                 value_prompt("name", "CHAR") + value_prompt("price", "FLOAT") + DONE_ENTERING)
             for default in ("", "t")]
    names = [f"t{number:06}" for number in range(100000)]
    return [
        Case("the listing of 100,000 tables goes out in writes of 64 KiB",
             args=["-i", "-p", "s.sql"],
             files={"s.sql": "".join(f"CREATE TABLE {name} (a INTEGER);\n" for name in names)},
             shell=WRITE_COUNT, stdout="in writes of 64 KiB\n", stderr=UNEXPECTED_END,
             timeout=30, files_after={"screen": listing(names)}),
        Case("SIGINT at a prompt after two statements: both are in the output file",
             args=["-i", "s.sql", "o.sql"],
             files={"s.sql": SCHEMA, "typed": TWO_INSERTS[:-2] + "n\n"},
             shell=INTERRUPT, stdout="status 130\n", timeout=20,
             files_after={"o.sql": TWO_IN_FILE, "errors": "",
                          "screen": TWO_SHOWN[:-len(FAREWELL)] + listing(["t"], "t")}),
        Case("10,000 statements in one session: memory stays flat, every statement is written",
             args=["-i", "s.sql", "o.sql"],
             files={"s.sql": SCHEMA, "few": cycle * 9 + cycle[:-2] + "y\n",
                    "many": cycle * 9999 + cycle[:-2] + "y\n"},
             shell=MEASURE.replace("FEW_SHOWN", str(shown[0] + 9 * shown[1]))
                          .replace("MANY_SHOWN", str(shown[0] + 9999 * shown[1])),
             stdout="flat\n", files_after={"o.sql": crlf(HEADER + INSERT * 10000)}),
    ]


CASES = (end_of_input_cases() + file_cases() + descriptor_cases() + schema_content_cases() +
         session_cases())
