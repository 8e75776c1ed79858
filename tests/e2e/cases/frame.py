"""What every generator does around its cycles: files, header, routing, done question, endings."""

import os
from dataclasses import dataclass

from dialogue import (COLUMN_OR_ROW, CONDITION_VALUE, DELETE_CONDITION, DONE_DELETING,
                      DONE_ENTERING, FAREWELL, HEADER, HEADING, TABLE_OR_ROW, UNEXPECTED_END,
                      UPDATE_COLUMN, UPDATE_CONDITION, UPDATE_HEADER, listing, update_value,
                      value_prompt)
from harness import Case, crlf

SCHEMA = "CREATE TABLE t (\nid INTEGER\n);\n"
# Bytes already in an output file: kept exactly, line feed and missing last line end included.
OLD = b"old\nno line end"


@dataclass
class Run:
    """One finished cycle of a generator on SCHEMA."""
    mode: str
    answers: str
    dialogue: str  # what the cycle prints up to the statement
    statement: str
    heading: bool  # the query heading comes before the statement on the screen
    header: str
    done: str
    always_to_file: bool  # the statement goes into an open output file even when shown

    def screen(self, shown: bool) -> str:
        return (self.dialogue + ((HEADING if self.heading else "") + self.statement if shown else "")
                + self.done + FAREWELL)


TABLE = listing(["t"])
RUNS = {
    "insert": Run("-i", "t\n5\n", TABLE + value_prompt("id", "INTEGER"),
                  "INSERT INTO t(id) \nVALUES(5) ;\n\n", True, HEADER, DONE_ENTERING, True),
    "delete table": Run("-d", "t\nT\n", TABLE + TABLE_OR_ROW, "DELETE FROM t;\n\n",
                        True, HEADER, DONE_DELETING, False),
    "delete rows": Run("-d", "t\nR\nid\n7\n",
                       TABLE + TABLE_OR_ROW + DELETE_CONDITION + CONDITION_VALUE,
                       "DELETE FROM t\nWHERE id = 7;\n\n", True, HEADER, DONE_DELETING, False),
    "update column": Run("-u", "t\nid\nC\n5\n",
                         TABLE + UPDATE_COLUMN + COLUMN_OR_ROW + update_value("id"),
                         "UPDATE t\nSET id = 5;", False, UPDATE_HEADER, DONE_ENTERING, False),
    "update rows": Run("-u", "t\nid\nR\n5\nid\n7\n",
                       TABLE + UPDATE_COLUMN + COLUMN_OR_ROW + update_value("id") +
                       UPDATE_CONDITION + CONDITION_VALUE,
                       "UPDATE t\nSET id = 5\nWHERE id = 7;\n\n", False, UPDATE_HEADER,
                       DONE_ENTERING, False),
}


def routing_cases():
    cases = []
    for kind, run in RUNS.items():
        cases += [
            Case(f"{kind}: without -p the statement goes into the file only",
                 args=[run.mode, "s.sql", "o.sql"], files={"s.sql": SCHEMA},
                 stdin=run.answers + "y\n", stdout=run.screen(False),
                 files_after={"o.sql": crlf(run.header + run.statement), "s.sql": SCHEMA}),
            Case(f"{kind}: -p without an output file shows the statement",
                 args=[run.mode, "-p", "s.sql"], files={"s.sql": SCHEMA},
                 stdin=run.answers + "y\n", stdout=run.screen(True),
                 files_after={"s.sql": SCHEMA}),
            Case(f"{kind}: -p with an output file",
                 args=[run.mode, "-p", "s.sql", "o.sql"], files={"s.sql": SCHEMA, "o.sql": OLD},
                 stdin=run.answers + "y\n", stdout=run.screen(True),
                 files_after={"o.sql": crlf(run.header +
                                            (run.statement if run.always_to_file else ""))}),
        ]
    return cases


def header_cases():
    cases = []
    for kind in ("insert", "update column", "delete table"):
        run = RUNS[kind]
        header_in_append = "" if run.mode == "-d" else run.header
        for name, args, before, after in [
            ("without -a an existing file is emptied", [run.mode], OLD,
             crlf(run.header + run.statement)),
            ("-a adds after the existing bytes", [run.mode, "-a"], OLD,
             OLD + crlf(header_in_append + run.statement)),
            ("-a creates a missing file", [run.mode, "-a"], None,
             crlf(header_in_append + run.statement)),
        ]:
            files = {"s.sql": SCHEMA}
            if before is not None:
                files["o.sql"] = before
            cases.append(Case(f"{kind} header: {name}", args=args + ["s.sql", "o.sql"],
                              files=files, stdin=run.answers + "y\n", stdout=run.screen(False),
                              files_after={"o.sql": after}))
    # With -p and -a the statements stay on the screen: DELETE leaves the file as it was.
    for kind, after in [("delete table", OLD), ("update column", OLD + crlf(UPDATE_HEADER))]:
        run = RUNS[kind]
        cases.append(Case(f"{kind}: -p -a appends nothing but the header",
                          args=[run.mode, "-p", "-a", "s.sql", "o.sql"],
                          files={"s.sql": SCHEMA, "o.sql": OLD}, stdin=run.answers + "y\n",
                          stdout=run.screen(True), files_after={"o.sql": after}))
    return cases


def opening_cases():
    def fails(name, args, message, status, files=None, after=None, setup=None):
        return Case(name, args=args, files=files or {}, stdin="t\n5\ny\n", stdout="",
                    stderr=message, status=status, files_after=after or {}, setup=setup)

    def link(kind):
        def make(work):
            making = os.symlink if kind == "symbolic" else os.link
            making(os.path.join(work, "s.sql"), os.path.join(work, "same.sql"))
        return make

    same = "\nCouldn't create file {}: it is the CREATE TABLE file\n"
    long_name = "n" * 300
    return [
        fails("missing CREATE TABLE file: the output file is not emptied",
              ["-i", "none.sql", "o.sql"], "\nCouldn't open file none.sql\n", 1,
              files={"o.sql": OLD}, after={"o.sql": OLD}),
        fails("missing CREATE TABLE file: the output file is not created",
              ["-d", "-a", "none.sql", "o.sql"], "\nCouldn't open file none.sql\n", 1,
              after={"o.sql": None}),
        fails("missing CREATE TABLE file is reported before a bad output path",
              ["-i", "none.sql", "nodir/o.sql"], "\nCouldn't open file none.sql\n", 1),
        fails("CREATE TABLE file that is a directory", ["-i", "dir", "o.sql"],
              "\nCouldn't open file dir\n", 1, files={"dir/x": ""}, after={"o.sql": None}),
        fails("output file in a missing directory", ["-i", "s.sql", "nodir/o.sql"],
              "\nCouldn't create file nodir/o.sql\n", 2, files={"s.sql": SCHEMA}),
        fails("output file in a missing directory, append mode",
              ["-u", "-a", "s.sql", "nodir/o.sql"], "\nCouldn't create file nodir/o.sql\n", 2,
              files={"s.sql": SCHEMA}),
        fails("output file that is a directory", ["-d", "s.sql", "dir"],
              "\nCouldn't create file dir\n", 2, files={"s.sql": SCHEMA, "dir/x": ""}),
        fails("output file that is a directory, append mode", ["-i", "-a", "s.sql", "dir"],
              "\nCouldn't create file dir\n", 2, files={"s.sql": SCHEMA, "dir/x": ""}),
        fails("a 300-character CREATE TABLE file name is reported whole",
              ["-i", long_name, "o.sql"], f"\nCouldn't open file {long_name}\n", 1,
              after={"o.sql": None}),
        fails("a 300-character output file name is reported whole", ["-i", "s.sql", long_name],
              f"\nCouldn't create file {long_name}\n", 2, files={"s.sql": SCHEMA}),
        fails("output file is the CREATE TABLE file", ["-i", "s.sql", "s.sql"],
              same.format("s.sql"), 2, files={"s.sql": SCHEMA}, after={"s.sql": SCHEMA}),
        fails("output file is the CREATE TABLE file, append mode", ["-d", "-a", "s.sql", "s.sql"],
              same.format("s.sql"), 2, files={"s.sql": SCHEMA}, after={"s.sql": SCHEMA}),
        fails("output file is the CREATE TABLE file by another path",
              ["-u", "-p", "s.sql", "./s.sql"], same.format("./s.sql"), 2,
              files={"s.sql": SCHEMA}, after={"s.sql": SCHEMA}),
        fails("output file is a symbolic link to the CREATE TABLE file",
              ["-i", "s.sql", "same.sql"], same.format("same.sql"), 2, files={"s.sql": SCHEMA},
              after={"s.sql": SCHEMA}, setup=link("symbolic")),
        fails("output file is a hard link to the CREATE TABLE file",
              ["-i", "-a", "s.sql", "same.sql"], same.format("same.sql"), 2,
              files={"s.sql": SCHEMA}, after={"s.sql": SCHEMA}, setup=link("hard")),
        fails("the header cannot be written", ["-i", "s.sql", "/dev/full"],
              "\nCouldn't write file /dev/full\n", 2, files={"s.sql": SCHEMA}),
    ]


def writing_cases():
    run = RUNS["delete table"]
    return [
        Case("a statement that cannot be written ends the run",
             args=["-d", "-a", "s.sql", "/dev/full"], files={"s.sql": SCHEMA},
             stdin=run.answers + "y\n", stdout=run.dialogue,
             stderr="\nCouldn't write file /dev/full\n", status=2),
        Case("an output file that is never written to is no failure",
             args=["-d", "-a", "-p", "s.sql", "/dev/full"], files={"s.sql": SCHEMA},
             stdin=run.answers + "y\n", stdout=run.screen(True)),
        Case("standard output that cannot be written",
             args=["-i", "s.sql", "o.sql"], files={"s.sql": SCHEMA}, stdin="t\n5\ny\n",
             stdout_path="/dev/full", stderr="\nCouldn't write to standard output\n", status=2,
             files_after={"o.sql": crlf(HEADER)}),
    ]


# Two tables show whether the table prompt after the done question got a line of its own.
TWO = "CREATE TABLE a (id INTEGER);\nCREATE TABLE b (id INTEGER);\n"
FIRST = listing(["a", "b"])
AGAIN = listing(["a", "b"], "a")


def deleted(*tables):
    return crlf(HEADER + "".join(f"DELETE FROM {table};\n\n" for table in tables))


def done_cases():
    once = FIRST + TABLE_OR_ROW + DONE_DELETING + FAREWELL
    twice = FIRST + TABLE_OR_ROW + DONE_DELETING + AGAIN + TABLE_OR_ROW + DONE_DELETING + FAREWELL
    table = [
        ("y", "y\n", once, ["a"]),
        ("Y", "Y\n", once, ["a"]),
        ("a word beginning with y; nothing more is read", "yes\nb\nT\n", once, ["a"]),
        ("n and Enter: the next line is the table name", "n\nb\nT\ny\n", twice, ["a", "b"]),
        ("N and Enter: the next line is the table name", "N\nb\nT\ny\n", twice, ["a", "b"]),
        ("Enter alone: the next line is the table name", "\nb\nT\ny\n", twice, ["a", "b"]),
        ("no: the rest of its line is dropped, the next line is the table name",
         "no\nb\nT\ny\n", twice, ["a", "b"]),
        ("another letter: the rest of its line is dropped", "xb\n\nT\ny\n", twice, ["a", "a"]),
        ("end of input counts as done", "", once, ["a"]),
    ]
    cases = [Case(f"done question answered {name}", args=["-d", "s.sql", "o.sql"],
                  files={"s.sql": TWO}, stdin="a\nT\n" + answer, stdout=stdout,
                  files_after={"o.sql": deleted(*tables)})
             for name, answer, stdout, tables in table]
    insert, update = RUNS["insert"], RUNS["update column"]
    cases += [
        Case("insert: n starts another cycle on the same table",
             args=["-i", "s.sql", "o.sql"], files={"s.sql": SCHEMA}, stdin="t\n5\nn\n\n6\ny\n",
             stdout=(insert.dialogue + DONE_ENTERING + listing(["t"], "t") +
                     value_prompt("id", "INTEGER") + DONE_ENTERING + FAREWELL),
             files_after={"o.sql": crlf(HEADER + insert.statement +
                                        "INSERT INTO t(id) \nVALUES(6) ;\n\n")}),
        Case("update: after no the next statement follows on the same line",
             args=["-u", "s.sql", "o.sql"], files={"s.sql": SCHEMA},
             stdin="t\nid\nC\n5\nno\n\nid\nC\n6\ny\n",
             stdout=(update.dialogue + DONE_ENTERING + listing(["t"], "t") + UPDATE_COLUMN +
                     COLUMN_OR_ROW + update_value("id") + DONE_ENTERING + FAREWELL),
             files_after={"o.sql": crlf(UPDATE_HEADER + "UPDATE t\nSET id = 5;UPDATE t\nSET id = 6;")}),
    ]
    return cases


def input_cases():
    long_table = "x" * 300
    insert = RUNS["insert"]
    return [
        Case("end of input at the first table prompt", args=["-d", "s.sql", "o.sql"],
             files={"s.sql": TWO}, stdout=FIRST, stderr=UNEXPECTED_END, status=1,
             files_after={"o.sql": crlf(HEADER)}),
        Case("end of input at a later table prompt keeps the earlier statements",
             args=["-d", "s.sql", "o.sql"], files={"s.sql": TWO}, stdin="a\nT\nn\n",
             stdout=FIRST + TABLE_OR_ROW + DONE_DELETING + AGAIN, stderr=UNEXPECTED_END,
             status=1, files_after={"o.sql": deleted("a")}),
        Case("end of input at a value prompt: the statement is neither shown nor written",
             args=["-i", "-p", "s.sql", "o.sql"], files={"s.sql": SCHEMA}, stdin="t\n",
             stdout=insert.dialogue, stderr=UNEXPECTED_END, status=1,
             files_after={"o.sql": crlf(HEADER)}),
        Case("end of input at a letter question of the cycle", args=["-d", "s.sql", "o.sql"],
             files={"s.sql": TWO}, stdin="a", stdout=FIRST + TABLE_OR_ROW,
             stderr=UNEXPECTED_END, status=1, files_after={"o.sql": crlf(HEADER)}),
        Case("a last line n without its line feed answers the done question",
             args=["-d", "s.sql", "o.sql"], files={"s.sql": TWO}, stdin="a\nT\nn",
             stdout=FIRST + TABLE_OR_ROW + DONE_DELETING + AGAIN, stderr=UNEXPECTED_END,
             status=1, files_after={"o.sql": deleted("a")}),
        Case("a last answer line without a line feed still counts",
             args=["-i", "s.sql", "o.sql"], files={"s.sql": SCHEMA}, stdin="t\n5",
             stdout=insert.dialogue + DONE_ENTERING + FAREWELL,
             files_after={"o.sql": crlf(HEADER + insert.statement)}),
        Case("a typed line of 300 characters is taken whole",
             args=["-d", "-p", "s.sql"],
             files={"s.sql": TWO + f"CREATE TABLE {long_table} (id INTEGER);\n"},
             stdin=long_table + "\nT\ny\n",
             stdout=(listing(["a", "b", long_table]) + TABLE_OR_ROW + HEADING +
                     f"DELETE FROM {long_table};\n\n" +
                     DONE_DELETING + FAREWELL)),
    ]


CASES = routing_cases() + header_cases() + opening_cases() + writing_cases() + done_cases() + \
    input_cases()
