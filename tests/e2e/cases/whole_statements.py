"""A statement reaches the output file whole or not at all, whatever ends the run.

Each case makes a statement large enough to be cut, then ends the run while it is written, for
real: a full disk (a small tmpfs), a file-size limit, a file that cannot be cut back, a signal,
running out of memory. The output file must hold the header and whole statements only.
"""

import functools
import os
import subprocess
import tempfile

from dialogue import (CONDITION_VALUE, DELETE_CONDITION, DONE_ENTERING, HEADER,
                      TABLE_OR_ROW, listing, value_prompt)
from harness import Case, crlf, unless_sanitized

SCHEMA = "CREATE TABLE t (\nid INTEGER NOT NULL,\nname CHAR(20),\nprice FLOAT\n);\n"
BIG = "x" * (1 << 20)


def insert(number, name=""):
    return f"INSERT INTO t(id, name, price) \nVALUES({number}, '{name}', 0.000000) ;\n\n"


def cycle_shown(default):
    """What one insert cycle shows up to the moment its statement is written."""
    return (listing(["t"], default) + value_prompt("id", "INTEGER") +
            value_prompt("name", "CHAR") + value_prompt("price", "FLOAT"))


# A small statement, one of 1 MiB, a small one again.
ANSWERS = f"t\n1\n\n\nn\nt\n2\n{BIG}\n\nn\nt\n3\n\n\ny\n"
FIRST = insert(1)
# Shown up to the moment the large statement is written.
UP_TO_BIG = cycle_shown("") + DONE_ENTERING + cycle_shown("t")


@functools.lru_cache(maxsize=None)
def tmpfs_unusable():
    """Why no small tmpfs with an append-only file can be had here, or None when it can."""
    if os.geteuid() != 0:
        return "needs root, to mount a small tmpfs"
    with tempfile.TemporaryDirectory(prefix="tablewright-e2e-") as work:
        probe = ("mkdir m && mount -t tmpfs -o size=4k tmpfs m || exit; "
                 "touch m/f && chattr +a m/f; done=$?; umount m; exit $done")
        tried = subprocess.run(["bash", "-c", probe], cwd=work, capture_output=True)
    return None if tried.returncode == 0 else "cannot mount a tmpfs or chattr +a in it here"


# $1 is the tmpfs size, $2 how many bytes the output file holds before the run (from "before"),
# and the rest the program's arguments, whose output file is disk/o.sql; "after" is what it
# holds afterwards.
FULL_DISK = """size=$1 filled=$2; shift 2
mkdir disk && mount -t tmpfs -o "size=$size" tmpfs disk || exit
trap 'umount disk' EXIT
[ "$filled" = 0 ] || head -c "$filled" before >disk/o.sql
"$TABLEWRIGHT" "$@" <answers
echo "status $?"
cp disk/o.sql after
"""

# A file-size limit of $1 KiB. SIGXFSZ is at its default here (the harness's start of the script
# restores it), so only the program itself keeps the signal from ending it.
SIZE_LIMIT = """limit=$1; shift
(ulimit -f "$limit"; exec "$TABLEWRIGHT" "$@" <answers)
echo "status $?"
"""

# An append-only file on a tmpfs, held to $1 KiB: the write fails part way and cannot be undone.
APPEND_ONLY = """limit=$1; shift
mkdir disk && mount -t tmpfs -o size=1m tmpfs disk || exit
trap 'chattr -a disk/o.sql; umount disk' EXIT
cp before disk/o.sql && chattr +a disk/o.sql
(ulimit -f "$limit"; exec "$TABLEWRIGHT" "$@" <answers)
echo "status $?"
cp disk/o.sql after
"""


def write_fault_cases():
    before = crlf("/* kept */\n" * 400)  # more than a page, so that any part of it can fill one
    delete_shown = listing(["t"]) + TABLE_OR_ROW + DELETE_CONDITION + CONDITION_VALUE
    return [
        # The page of a 4 KiB tmpfs, all but 15 bytes of it filled before the run.
        Case("a full disk with 15 bytes left: the DELETE is not left without its WHERE line",
             args=["4k", str(4096 - 15), "-d", "-a", "s.sql", "disk/o.sql"],
             files={"s.sql": SCHEMA, "answers": "t\nR\nid\n7\ny\n", "before": before},
             shell=FULL_DISK, skip=tmpfs_unusable,
             stdout=delete_shown + "status 2\n", stderr="\nCouldn't write file disk/o.sql\n",
             files_after={"after": before[:4096 - 15]}),
        Case("a full disk in the middle of the header: the file is cut back to its old bytes",
             args=["4k", str(4096 - 50), "-i", "-a", "s.sql", "disk/o.sql"],
             files={"s.sql": SCHEMA, "answers": ANSWERS, "before": before},
             shell=FULL_DISK, skip=tmpfs_unusable,
             stdout="status 2\n", stderr="\nCouldn't write file disk/o.sql\n",
             files_after={"after": before[:4096 - 50]}),
        Case("a full disk in the middle of a large statement: the statements before it stay",
             args=["64k", "0", "-i", "s.sql", "disk/o.sql"],
             files={"s.sql": SCHEMA, "answers": ANSWERS},
             shell=FULL_DISK, skip=tmpfs_unusable,
             stdout=UP_TO_BIG + "status 2\n", stderr="\nCouldn't write file disk/o.sql\n",
             files_after={"after": crlf(HEADER + FIRST)}),
        Case("a file-size limit is a failed write, not the end of the program",
             args=["64", "-i", "s.sql", "o.sql"], files={"s.sql": SCHEMA, "answers": ANSWERS},
             shell=SIZE_LIMIT,
             stdout=UP_TO_BIG + "status 2\n", stderr="\nCouldn't write file o.sql\n",
             files_after={"o.sql": crlf(HEADER + FIRST)}),
        Case("a statement cut short that cannot be cut off is reported as such",
             args=["64", "-i", "-a", "s.sql", "disk/o.sql"],
             files={"s.sql": SCHEMA, "answers": ANSWERS, "before": "old\n"},
             shell=APPEND_ONLY, skip=tmpfs_unusable, stdout=UP_TO_BIG + "status 2\n",
             stderr="\nCouldn't write file disk/o.sql; it ends in an unfinished statement\n",
             files_after={"after": (b"old\n" + crlf(HEADER + FIRST + insert(2, BIG)))[:65536]}),
    ]


# The output file is a named pipe that the script reads: it takes the first 64 KiB, by when the
# large statement is being written, sends the signal, then reads on to the end. Job control
# keeps SIGINT and SIGQUIT from being ignored by a background job.
SIGNAL_WHILE_WRITING = """signal=$1; shift
ulimit -c 0
mkfifo o.sql
set -m
"$TABLEWRIGHT" "$@" <answers >screen &
program=$!
set +m
# The program's own standard error stays; the shell's notice of a hangup or a quit goes.
exec 2>/dev/null
{ dd bs=64k count=1 iflag=fullblock of=got status=none; kill -"$signal" "$program"; cat >>got; } <o.sql
wait "$program"
echo "status $?"
"""


def signal_cases():
    return [
        Case(f"SIG{signal} while a large statement is written: it ends the run once the "
             "statement is whole",
             args=[signal, "-i", "s.sql", "o.sql"], files={"s.sql": SCHEMA, "answers": ANSWERS},
             shell=SIGNAL_WHILE_WRITING, stdout=f"status {status}\n", timeout=30,
             files_after={"got": crlf(HEADER + FIRST + insert(2, BIG)), "screen": UP_TO_BIG})
        for signal, status in [("INT", 130), ("TERM", 143), ("HUP", 129), ("QUIT", 131)]
    ]


# Running out of memory while the statement is built or stored: the run is repeated under a
# rising limit on the address space, from too little for the large statement to enough. Every
# run must end with the first statement alone in the file and "Out of memory.", or finish with
# both; the last line tells which of the two were seen.
OUT_OF_MEMORY = """for limit in $(seq 20000 1000 100000); do
  (ulimit -v "$limit"; exec "$TABLEWRIGHT" "$@" <answers >/dev/null 2>errors)
  status=$?
  if [ $status = 1 ] && cmp -s o.sql first && [ "$(cat errors)" = "$(printf '\\nOut of memory.')" ]
  then short=1
  elif [ $status = 0 ] && cmp -s o.sql both; then whole=1
  else echo "under $limit KiB: status $status, $(stat -c %s o.sql) bytes, $(cat errors)"
  fi
done
echo "out of memory: ${short:-0}, finished: ${whole:-0}"
"""


def out_of_memory_cases():
    columns = [f"c{number}" for number in range(8)]
    schema = "CREATE TABLE t (\n" + "".join(f"{name} CHAR(9),\n" for name in columns) + ");\n"
    piece = "x" * (1 << 20)

    def statement(value):
        items = ", ".join(["'" + value + "'"] * len(columns))
        return f"INSERT INTO t({', '.join(columns)}) \nVALUES({items}) ;\n\n"
    answers = "t\n" + "a\n" * 8 + "n\nt\n" + f"{piece}\n" * 8 + "y\n"
    return [
        Case("running out of memory while a statement is made leaves no part of it",
             args=["-i", "s.sql", "o.sql"], shell=OUT_OF_MEMORY, timeout=120,
             skip=unless_sanitized("the address sanitizer reserves more address space than the "
                                   "limit allows"),
             files={"s.sql": schema, "answers": answers,
                    "first": crlf(HEADER + statement("a")),
                    "both": crlf(HEADER + statement("a") + statement(piece))},
             stdout="out of memory: 1, finished: 1\n"),
    ]


CASES = write_fault_cases() + signal_cases() + out_of_memory_cases()
