"""Line editing on a terminal: Tab completion of table and column names, recall of earlier
answers, and typed lines reaching every later question as they would without the editor. And
Ctrl-C on a terminal in the dialect mode: after the table is chosen it drops the statement being
made, with the editor and without it; at the table prompt it ends the run. And the plain reader
on a terminal where the editor's library, loaded there only, does not load.

Each case types its keys at the prompts it waits for, then compares the output file byte for
byte. Run as: line_editing.py <built program>.
"""

import os
import sys
import tempfile
from dataclasses import dataclass, field
from typing import Optional

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, HERE)

from dialogue import (COLUMN_OR_ROW, DELETE_CONDITION, DONE_DELETING, DONE_ENTERING, HEADER,
                      CONDITION_VALUE, TABLE_OR_ROW, UPDATE_COLUMN, UPDATE_CONDITION,
                      UPDATE_HEADER, UNEXPECTED_END, listing, update_value, value_prompt)
import harness
from harness import crlf
from terminal import CTRL_C, ENTER, TAB, UP, Terminal, Timeout

CTRL_D = b"\x04"

SHOP = """CREATE TABLE customer (
    id INTEGER NOT NULL,
    name CHAR(40),
    city CHAR(30)
);
CREATE TABLE product (
    sku INTEGER NOT NULL,
    title CHAR(60),
    price_net FLOAT,
    price_gross FLOAT
);
CREATE TABLE orders (
    id INTEGER NOT NULL,
    customer_id INTEGER,
    quantity INTEGER
);
"""

# The second column's name is reserved: reading it is fatal, but only a walk that gets that far
# meets it; the column to update is found before.
RESERVED_SECOND = "CREATE TABLE t (\n    a INTEGER,\n    select INTEGER\n);\n"

# 300,000 tables, every one named twice, all of whose names begin alike: Tab at the table prompt
# weighs each of 600,000 names against those matched before, which must not take time that
# grows with the square of their number (the steps wait 10 seconds at most).
MANY_TABLES = "".join(f"CREATE TABLE table_{number:06} (\n  a INTEGER\n);\n"
                      for number in [*range(300000), *range(300000)])


def shown(prompt):
    """What the screen shows of a prompt last: its last line, which the editor displays."""
    return prompt.rsplit("\n", 1)[-1].encode("latin-1")


TABLE_PROMPT = shown(listing([]))


@dataclass
class Case:
    name: str
    args: list
    steps: list  # (prompt to wait for, keys to type)
    output: str  # the output file afterwards, before its line ends are stored as CR LF
    schema: str = SHOP
    status: int = 0
    screen: Optional[bytes] = None  # a text the screen must show at the end
    env: dict = field(default_factory=dict)
    output_to_pipe: bool = False  # standard output a pipe: the plain reader on a terminal
    files: dict = field(default_factory=dict)  # more files of the case's directory, by name
    line_mode: bool = False  # the terminal is to stay in line mode: keys are typed at once


def insert_values(*pairs):
    """Steps answering the value prompts of an INSERT: (column, datatype, keys) each."""
    return [(shown(value_prompt(column, datatype)), keys) for column, datatype, keys in pairs]


PRODUCT_VALUES = insert_values(("sku", "INTEGER", b"1\r"), ("title", "CHAR", b"Tea\r"),
                               ("price_net", "FLOAT", b"2\r"), ("price_gross", "FLOAT", b"3\r"))
PRODUCT_INSERT = ("INSERT INTO product(sku, title, price_net, price_gross) \n"
                  "VALUES(1, 'Tea', 2.000000, 3.000000) ;\n\n")
DONE = (shown(DONE_ENTERING), b"y" + ENTER)

# A dump of each server with the answers that Tab completes at a value prompt: enum members, a
# set's members one after another, and the boolean words.
STATUS_DUMP = ("CREATE TYPE public.status AS ENUM ('new', 'paid', 'sent');\n"
               "CREATE TABLE public.t (state public.status NOT NULL, flag boolean DEFAULT true,"
               " note text);\n")
TAGS_DUMP = ("CREATE TABLE `s` (\n  `tags` set('red','green','blue') DEFAULT NULL,\n"
             "  `mood` enum('happy','sad','hungry') NOT NULL\n) ENGINE=InnoDB;\n")


def dialect_value(column, details):
    return f"Enter value for {column} (datatype {details}) ".encode()


DIALECT_DONE = (shown("\n\nAre you done entering data?(N/y/u)"), b"y" + ENTER)

CASES = [
    Case("Tab completes an enum member and a boolean word at a value prompt",
         ["--dialect=postgresql", "-i", "s.sql", "o.sql"],
         [(TABLE_PROMPT, b"t" + ENTER),
          (dialect_value("state", "public.status, NOT NULL, one of new, paid, sent"),
           b"pa" + TAB + ENTER),
          # "o" fits on and off: Tab lists them, then "f" and Tab complete "off"
          (dialect_value("flag", "boolean, empty for DEFAULT true"), b"o" + TAB + TAB),
          (b"on  off", b"f" + TAB + ENTER),
          # a column without such words keeps Tab as a character of the answer
          (dialect_value("note", "text, empty for NULL"), b"a" + TAB + b"b" + ENTER),
          DIALECT_DONE],
         HEADER + 'INSERT INTO "public"."t" ("state", "flag", "note")\n'
         "VALUES ('paid', FALSE, 'a\tb');\n", schema=STATUS_DUMP),
    Case("Tab completes each member of a set after its comma, and an enum member",
         ["--dialect=mariadb", "-i", "s.sql", "o.sql"],
         [(TABLE_PROMPT, b"s" + ENTER),
          (dialect_value("tags", "set('red','green','blue'), empty for DEFAULT NULL"),
           b"r" + TAB + b",gr" + TAB + b",b" + TAB + ENTER),
          (dialect_value("mood", "enum('happy','sad','hungry'), NOT NULL"), b"hu" + TAB + ENTER),
          DIALECT_DONE],
         HEADER + "INSERT INTO `s` (`tags`, `mood`)\nVALUES ('red,green,blue', 'hungry');\n",
         schema=TAGS_DUMP),
    Case("Tab completes a table name from the listing",
         ["-i", "s.sql", "o.sql"],
         [(TABLE_PROMPT, b"pro" + TAB + ENTER), *PRODUCT_VALUES, DONE],
         HEADER + PRODUCT_INSERT),
    Case("Tab completes the column to update",
         ["-u", "s.sql", "o.sql"],
         [(TABLE_PROMPT, b"orders" + ENTER), (shown(UPDATE_COLUMN), b"qu" + TAB + ENTER),
          (shown(COLUMN_OR_ROW), b"c" + ENTER), (shown(update_value("quantity")), b"5" + ENTER),
          DONE],
         UPDATE_HEADER + "UPDATE orders\nSET quantity = 5;"),
    Case("Tab completes the condition column of an update",
         ["-u", "s.sql", "o.sql"],
         [(TABLE_PROMPT, b"orders" + ENTER), (shown(UPDATE_COLUMN), b"quantity" + ENTER),
          (shown(COLUMN_OR_ROW), b"r" + ENTER), (shown(update_value("quantity")), b"5" + ENTER),
          (shown(UPDATE_CONDITION), b"cus" + TAB + ENTER), (shown(CONDITION_VALUE), b"7" + ENTER),
          DONE],
         UPDATE_HEADER + "UPDATE orders\nSET quantity = 5\nWHERE customer_id = 7;\n\n"),
    Case("Tab completes the condition column of a delete",
         ["-d", "s.sql", "o.sql"],
         [(TABLE_PROMPT, b"orders" + ENTER), (shown(TABLE_OR_ROW), b"r" + ENTER),
          (shown(DELETE_CONDITION), b"cus" + TAB + ENTER), (shown(CONDITION_VALUE), b"7" + ENTER),
          (shown(DONE_DELETING), b"y" + ENTER)],
         HEADER + "DELETE FROM orders\nWHERE customer_id = 7;\n\n"),
    Case("Tab goes as far as the names agree, then lists them",
         ["-u", "s.sql", "o.sql"],
         [(TABLE_PROMPT, b"product" + ENTER), (shown(UPDATE_COLUMN), b"p" + TAB + TAB),
          (b"price_net  price_gross", b"g" + TAB + ENTER), (shown(COLUMN_OR_ROW), b"c" + ENTER),
          (shown(update_value("price_gross")), b"4.5" + ENTER), DONE],
         UPDATE_HEADER + "UPDATE product\nSET price_gross = 4.5;"),
    Case("a column walk that fails only means no completion",
         ["-u", "s.sql", "o.sql"],
         [(TABLE_PROMPT, b"t" + ENTER), (shown(UPDATE_COLUMN), b"a" + TAB + ENTER),
          (shown(COLUMN_OR_ROW), b"c" + ENTER), (shown(update_value("a")), b"1" + ENTER), DONE],
         UPDATE_HEADER + "UPDATE t\nSET a = 1;", schema=RESERVED_SECOND),
    Case("Tab completes at once among 300,000 table names",
         ["-i", "s.sql", "o.sql"],
         [(TABLE_PROMPT, b"ta" + TAB + b"012345" + ENTER),
          *insert_values(("a", "INTEGER", b"1\r")), DONE],
         HEADER + "INSERT INTO table_012345(a) \nVALUES(1) ;\n\n", schema=MANY_TABLES),
    Case("Tab is part of the answer where a prompt offers no names",
         ["-i", "s.sql", "o.sql"],
         [(TABLE_PROMPT, b"customer" + ENTER),
          *insert_values(("id", "INTEGER", b"1\r"), ("name", "CHAR", b"a" + TAB + b"b\r"),
                         ("city", "CHAR", b"Oslo\r")), DONE],
         HEADER + "INSERT INTO customer(id, name, city) \nVALUES(1, 'a\tb', 'Oslo') ;\n\n"),
    Case("up-arrow recalls an earlier answer for editing",
         ["-i", "s.sql", "o.sql"],
         [(TABLE_PROMPT, b"customer" + ENTER),
          *insert_values(("id", "INTEGER", b"7\r"), ("name", "CHAR", b"Ada\r"),
                         ("city", "CHAR", b"Oslo\r")),
          (shown(DONE_ENTERING), b"n" + ENTER), (shown(listing([], "customer")), ENTER),
          # Back over 8 and Oslo to Ada; the recalled line is edited before it is sent.
          *insert_values(("id", "INTEGER", b"8\r"),
                         ("name", "CHAR", UP * 3 + b" Lovelace" + ENTER),
                         ("city", "CHAR", UP + ENTER)),
          DONE],
         HEADER + "INSERT INTO customer(id, name, city) \nVALUES(7, 'Ada', 'Oslo') ;\n\n"
         "INSERT INTO customer(id, name, city) \nVALUES(8, 'Ada Lovelace', 'Ada Lovelace') ;\n\n"),
    Case("a letter question takes its whole line, as without the editor",
         ["-i", "s.sql", "o.sql"],
         # N is the answer and the rest of its line goes with it: the table prompt is asked.
         [(TABLE_PROMPT, b"product" + ENTER), *PRODUCT_VALUES,
          (shown(DONE_ENTERING), b"nxorders" + ENTER), (shown(listing([], "product")),
                                                        b"orders" + ENTER),
          *insert_values(("id", "INTEGER", b"2\r"), ("customer_id", "INTEGER", b"7\r"),
                         ("quantity", "INTEGER", b"3\r")), DONE],
         HEADER + PRODUCT_INSERT +
         "INSERT INTO orders(id, customer_id, quantity) \nVALUES(2, 7, 3) ;\n\n"),
    Case("a character beyond ASCII reaches the statement in the C locale",
         ["-i", "s.sql", "o.sql"],
         [(TABLE_PROMPT, b"customer" + ENTER),
          *insert_values(("id", "INTEGER", b"1\r"), ("name", "CHAR", "Zoë\r".encode()),
                         ("city", "CHAR", b"\xc3\x85s\r")), DONE],
         (HEADER + "INSERT INTO customer(id, name, city) \n").encode() +
         "VALUES(1, 'Zoë', 'Ås') ;\n\n".encode(), env={"LC_ALL": "C"}),
    Case("Ctrl-D at a line prompt is the end of the input",
         ["-i", "s.sql", "o.sql"],
         [(TABLE_PROMPT, b"customer" + ENTER), (shown(value_prompt("id", "INTEGER")), CTRL_D)],
         HEADER, status=1, screen=UNEXPECTED_END.replace("\n", "\r\n").encode()),
]

# Ctrl-C in the dialect mode.
ORDERS = "CREATE TABLE public.orders (\n    id integer NOT NULL,\n    qty integer\n);\n"
DIALECT = ["--dialect=postgresql"]
DROPPED = b"Statement dropped: nothing of it was written."
TABLE_AGAIN = shown(listing([], "orders"))


def order_values(number, quantity):
    return [(b"Enter value for id (datatype integer, NOT NULL) ", number + ENTER),
            (b"Enter value for qty (datatype integer, empty for NULL) ", quantity + ENTER)]


def order(number, quantity):
    return f'INSERT INTO "public"."orders" ("id", "qty")\nVALUES ({number}, {quantity});\n'


def ctrl_c_cases():
    found = []
    # With the line editor, and with the plain reader that a terminal gets when standard
    # output is no terminal.
    for reader, to_pipe in (("the editor", False), ("the plain reader", True)):
        found += [
            Case(f"{reader}: Ctrl-C at a value prompt drops the statement; the table prompt "
                 "comes again",
                 [*DIALECT, "-i", "s.sql", "o.sql"],
                 [(TABLE_PROMPT, b"orders" + ENTER),
                  (b"Enter value for id (datatype integer, NOT NULL) ", b"12" + CTRL_C),
                  (DROPPED, b""), (TABLE_AGAIN, ENTER), *order_values(b"1", b"2"), DIALECT_DONE],
                 HEADER + order(1, 2), schema=ORDERS, output_to_pipe=to_pipe),
            Case(f"{reader}: Ctrl-C at a letter question drops the UPDATE; what was written stays",
                 [*DIALECT, "-u", "s.sql", "o.sql"],
                 [(TABLE_PROMPT, b"orders" + ENTER), (shown(UPDATE_COLUMN), b"qty" + ENTER),
                  (shown(COLUMN_OR_ROW), b"c" + ENTER),
                  (b"(datatype integer, empty for NULL): ", b"5" + ENTER),
                  (shown("\n\nAre you done entering data?(N/y/u)"), b"n" + ENTER),
                  (TABLE_AGAIN, ENTER), (shown(UPDATE_COLUMN), b"qty" + ENTER),
                  (shown(COLUMN_OR_ROW), CTRL_C), (DROPPED, b""), (TABLE_AGAIN, CTRL_C)],
                 HEADER + 'UPDATE "public"."orders"\nSET "qty" = 5;\n', schema=ORDERS,
                 status=-2, output_to_pipe=to_pipe),
        ]
    found += [
        # Killed by SIGINT, as before: a shell shows the status as 130.
        Case("Ctrl-C at the table prompt ends the run; with --transaction no COMMIT is written",
             [*DIALECT, "--transaction", "-i", "s.sql", "o.sql"],
             [(TABLE_PROMPT, b"orders" + ENTER), *order_values(b"1", b"2"),
              (shown("\n\nAre you done entering data?(N/y/u)"), b"n" + ENTER),
              (TABLE_AGAIN, b"ord" + CTRL_C)],
             HEADER + "BEGIN;\n" + order(1, 2), schema=ORDERS, status=-2),
        Case("Ctrl-C at the done question ends the run; the statement stays",
             [*DIALECT, "-i", "s.sql", "o.sql"],
             [(TABLE_PROMPT, b"orders" + ENTER), *order_values(b"1", b"2"),
              (shown("\n\nAre you done entering data?(N/y/u)"), CTRL_C)],
             HEADER + order(1, 2), schema=ORDERS, status=-2),
        Case("u at the done question takes the statement back on a terminal",
             [*DIALECT, "-i", "s.sql", "o.sql"],
             [(TABLE_PROMPT, b"orders" + ENTER), *order_values(b"1", b"2"),
              (shown("\n\nAre you done entering data?(N/y/u)"), b"u" + ENTER),
              (b'Taken back: INSERT INTO "public"."orders" ("id", "qty")', b""), DIALECT_DONE],
             HEADER, schema=ORDERS),
    ]
    return found


CASES += ctrl_c_cases()

# Where the build loads the line editor's library only on a terminal, a library that does not
# load there leaves the plain reader: Tab is then part of the answer, and no table has that name.
if os.environ.get("TABLEWRIGHT_EDITOR_LOADED") == "on a terminal":
    CASES.append(
        Case("a line editor's library that does not load leaves the plain reader",
             ["-i", "s.sql", "o.sql"], [(TABLE_PROMPT, b"pro" + TAB + ENTER)], HEADER, status=1,
             screen=b'no columns found for table "pro\t"',
             env={"LD_LIBRARY_PATH": "."}, files={"libedit.so.2": b"not a library"},
             line_mode=True))


def run_case(binary, case):
    """Runs one case in a fresh directory; returns the list of problems found."""
    with tempfile.TemporaryDirectory(prefix="tablewright-pty-") as work:
        with open(os.path.join(work, "s.sql"), "w", encoding="latin-1") as schema:
            schema.write(case.schema)
        for name, content in case.files.items():
            with open(os.path.join(work, name), "wb") as extra:
                extra.write(content)
        terminal = Terminal(binary, case.args, work, case.env,
                            output_to_pipe=case.output_to_pipe)
        try:
            for prompt, keys in case.steps:
                terminal.wait_for(prompt)
                terminal.type(keys, case.line_mode)
            status = terminal.finish()
        except Timeout:
            terminal.kill()
            return [f"timed out; the screen ends with {bytes(terminal.screen[-300:])!r}"]
        problems = []
        if status != case.status:
            problems.append(f"exit status: expected {case.status}, got {status}")
        if case.screen is not None and case.screen not in terminal.screen:
            problems.append(
                f"the screen lacks {case.screen!r}: ...{bytes(terminal.screen[-300:])!r}")
        with open(os.path.join(work, "o.sql"), "rb") as output:
            actual = output.read()
        if actual != crlf(case.output):
            problems.append(f"o.sql:\n  expected {crlf(case.output)!r}\n  actual   {actual!r}")
        return problems


if __name__ == "__main__":
    sys.exit(harness.main(sys.argv[1], CASES, runner=run_case))
