"""Standard input: answer files made on DOS, descriptors that do not block, and read errors.

Answers are read in text mode, as the CREATE TABLE file is: carriage returns are dropped and a
Ctrl-Z byte ends the input. A read that finds no input yet waits for it; any other read error
ends the run with "Couldn't read standard input", at the done question too.
"""

from dialogue import (COLUMN_OR_ROW, DONE_ENTERING, FAREWELL, HEADER, UNEXPECTED_END,
                      UPDATE_COLUMN, UPDATE_HEADER, listing, update_value, value_prompt)
from harness import Case, crlf

SCHEMA = "CREATE TABLE t (\nid INTEGER NOT NULL,\nname CHAR(20),\nprice FLOAT\n);\n"
PROMPTS = (value_prompt("id", "INTEGER") + value_prompt("name", "CHAR") +
           value_prompt("price", "FLOAT"))
FIRST = listing(["t"]) + PROMPTS + DONE_ENTERING
AGAIN = listing(["t"], "t") + PROMPTS + DONE_ENTERING
INSERT = "INSERT INTO t(id, name, price) \nVALUES(5, 'O\\'Brien', 2.500000) ;\n\n"
SECOND = "INSERT INTO t(id, name, price) \nVALUES(6, 'Ada', 0.500000) ;\n\n"
CYCLE = "t\n5\nO'Brien\n2.5\n"
CTRL_Z = "\x1a"
READ_ERROR = "\nCouldn't read standard input\n"

# Starts the program, given after the kind of standard input and the answer files, and hands it
# the answers: through a pipe whose reading end does not block, each file half a second after
# the one before; or through a terminal whose other side is closed once all files are in, so
# that a read after the last answer fails (EIO) instead of finding the end.
FEED = r'''
import os, subprocess, sys, time
kind, parts, command = sys.argv[1], sys.argv[2].split(","), sys.argv[3:]
chunks = [open(part, "rb").read() for part in parts]
if kind == "nonblocking":
    reading, writing = os.pipe()
    os.set_blocking(reading, False)
    program = subprocess.Popen(command, stdin=reading)
    os.close(reading)
    for at, chunk in enumerate(chunks):
        if at:
            time.sleep(0.5)
        os.write(writing, chunk)
    os.close(writing)
else:
    controller, terminal = os.openpty()
    program = subprocess.Popen(command, stdin=controller)
    os.close(controller)
    for chunk in chunks:
        os.write(terminal, chunk)
    os.close(terminal)
sys.exit(program.wait())
'''

# The answers go into a pipe that stays open, so a program that read on after the Ctrl-Z would
# wait for ever.
HELD_OPEN = """mkfifo answers
"$TABLEWRIGHT" "$@" <answers &
program=$!
exec 3>answers
cat typed >&3
wait "$program"
echo "status $?"
"""


def insert(name, stdin, stdout, written, stderr="", status=0):
    return Case(name, args=["-i", "s.sql", "o.sql"], files={"s.sql": SCHEMA}, stdin=stdin,
                stdout=stdout, stderr=stderr, status=status,
                files_after={"o.sql": crlf(HEADER + written)})


def dos(text):
    return text.replace("\n", "\r\n")


def text_mode_cases():
    two = CYCLE + "n\n\n6\nAda\n.5\ny\n"
    return [
        insert("an answer file with CR LF line ends reads as one with LF", dos(two),
               FIRST + AGAIN + FAREWELL, INSERT + SECOND),
        insert("a carriage return inside an answer is dropped", "t\n5\nO'Br\rien\n2.5\r\r\ny\n",
               FIRST + FAREWELL, INSERT),
        insert("a closing Ctrl-Z ends the input: at the done question that counts as y",
               dos(CYCLE) + CTRL_Z + dos("n\n\n6\nAda\n.5\ny\n"), FIRST + FAREWELL, INSERT),
        insert("a Ctrl-Z inside a line: what comes before it is a last line",
               dos("t\n5\nO'Brien\n2.5") + CTRL_Z + "\r\nn\r\n", FIRST + FAREWELL, INSERT),
        insert("a Ctrl-Z in the middle of a statement: the earlier statement stays",
               dos(CYCLE + "n\n\n6\n") + CTRL_Z + dos("Ada\n.5\ny\n"),
               FIRST + listing(["t"], "t") + value_prompt("id", "INTEGER") +
               value_prompt("name", "CHAR"), INSERT, UNEXPECTED_END, 1),
        Case("nothing after a Ctrl-Z is read, though the pipe stays open",
             args=["-i", "s.sql", "o.sql"], files={"s.sql": SCHEMA, "typed": CYCLE + CTRL_Z},
             shell=HELD_OPEN, stdout=FIRST + FAREWELL + "status 0\n", timeout=20,
             files_after={"o.sql": crlf(HEADER + INSERT)}),
    ]


def fed(name, kind, parts, stdout, written, stderr="", status=0, mode="-i", header=HEADER):
    files = {"s.sql": SCHEMA, "feed.py": FEED}
    files.update({f"part{at}": part for at, part in enumerate(parts)})
    return Case(name, args=[mode, "s.sql", "o.sql"], files=files,
                shell=f'python3 feed.py {kind} {",".join(f"part{at}" for at in range(len(parts)))}'
                      ' "$TABLEWRIGHT" "$@"',
                stdout=stdout, stderr=stderr, status=status, timeout=20,
                files_after={"o.sql": crlf(header + written)})


def read_error_cases():
    update_shown = listing(["t"]) + UPDATE_COLUMN + COLUMN_OR_ROW
    return [
        fed("standard input that does not block: later answers are waited for", "nonblocking",
            [CYCLE, "n\n\n6\nA", "da\n.5\ny\n"], FIRST + AGAIN + FAREWELL, INSERT + SECOND),
        Case("standard input a directory: the first read fails",
             args=["-i", "s.sql", "o.sql"], files={"s.sql": SCHEMA, "d/keep": ""},
             shell='"$TABLEWRIGHT" "$@" <d', stdout=listing(["t"]), stderr=READ_ERROR, status=1,
             files_after={"o.sql": crlf(HEADER)}),
        fed("a read error at the done question is no y: the statement stays, status 1",
            "hung-up", [CYCLE], FIRST, INSERT, READ_ERROR, 1),
        fed("a read error at a value prompt", "hung-up", [CYCLE + "n\n\n6\n"],
            FIRST + listing(["t"], "t") + value_prompt("id", "INTEGER") +
            value_prompt("name", "CHAR"), INSERT, READ_ERROR, 1),
        fed("a read error at the column-or-rows question", "hung-up", ["t\nid\n"], update_shown,
            "", READ_ERROR, 1, mode="-u", header=UPDATE_HEADER),
        fed("answers through a terminal, its CR LF line ends read as LF", "hung-up",
            ["t\nid\nC\n7\ny\n"], update_shown + update_value("id") + DONE_ENTERING + FAREWELL,
            "UPDATE t\nSET id = 7;", mode="-u", header=UPDATE_HEADER),
    ]


CASES = text_mode_cases() + read_error_cases()
