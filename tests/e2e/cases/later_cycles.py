"""Runs of several cycles on a CREATE TABLE file that was last changed long ago, so that the
listing and the column walks of later cycles go through the index that the first cycle made:
the screen and the statements are those of reading the file from its start every time, also
where a table's name stands earlier in the file, where only a search from the start meets an
error, and where the file is changed while the program waits for an answer."""

import os

from dialogue import (COLUMN_OR_ROW, CONDITION_VALUE, DONE_ENTERING, FAREWELL, HEADER,
                      UPDATE_COLUMN, UPDATE_CONDITION, UPDATE_HEADER, listing, update_value,
                      value_prompt)
from harness import Case, crlf

LONG_AGO = 1600000000  # September 2020


def dated_long_ago(*names):
    """Sets the modification time of the files back, as for a schema that is not being edited."""
    def setup(work):
        for name in names:
            os.utime(os.path.join(work, name), (LONG_AGO, LONG_AGO))
    return setup


# "customer" stands first as a column of orders: the walk for customer starts behind that word,
# and the only record it then reads is total, with the FLOAT of that line.
SHOP = ("-- the shop\n"
        "CREATE TABLE orders (\n"
        "  id INTEGER NOT NULL,\n"
        "  customer CHAR(20),\n"
        "  total FLOAT\n"
        ");\n"
        "CREATE TABLE customer (\n"
        "  code CHAR(8),\n"
        "  points INTEGER\n"
        ");\n"
        "CREATE TABLE items (\n"
        "  sku CHAR(12),\n"
        "  qty INTEGER\n"
        ");\n")
SHOP_TABLES = ["orders", "customer", "items"]
CUSTOMER_PROMPTS = value_prompt("total", "FLOAT")
ITEMS_PROMPTS = value_prompt("sku", "CHAR") + value_prompt("qty", "INTEGER")


def insert(table, columns, items):
    return f"INSERT INTO {table}({', '.join(columns)}) \nVALUES({', '.join(items)}) ;\n\n"


def indexed(name, args, schema, stdin, stdout, files_after, stderr="", status=0):
    return Case(name, args=args, files={"s.sql": schema}, setup=dated_long_ago("s.sql"),
                stdin=stdin, stdout=stdout, stderr=stderr, status=status,
                files_after=files_after)


# The program reads its answers from a pipe held open by the script, which changes the schema
# while the program waits at the question that CHANGE_AT names (a text of the screen, counted
# by its line COUNT), then sends the rest of the answers. The script ends with the program's
# status, after showing the screen and the messages.
CHANGED_WHILE_WAITING = """mkfifo answers
"$TABLEWRIGHT" "$@" <answers >screen 2>errors &
program=$!
exec 3>answers
cat before >&3
until [ "$(grep -c 'CHANGE_AT' screen)" -ge COUNT ]; do sleep 0.01; done
# The file system's clock moves in steps of some milliseconds: the change comes at a later step
# than the dating of the file, so that its change time tells it.
sleep 0.05
CHANGE
cat after >&3
exec 3>&-
wait "$program"
status=$?
cat screen
cat errors >&2
exit $status
"""


def changed_while_waiting(name, schema, before, at, count, change, after, stdout,
                          written, stderr="", status=0, extra_files=None):
    script = (CHANGED_WHILE_WAITING.replace("CHANGE_AT", at).replace("COUNT", str(count))
              .replace("CHANGE", change))
    files = {"s.sql": schema, "before": before, "after": after, **(extra_files or {})}
    return Case(name, args=["-i", "s.sql", "o.sql"], files=files,
                setup=dated_long_ago("s.sql"), shell=script, stdout=stdout, stderr=stderr,
                status=status, files_after={"o.sql": crlf(HEADER + written)}, timeout=20)


T_AB = "CREATE TABLE t (\n  a INTEGER,\n  b INTEGER\n);\n"
# The same size as T_AB, with t further on; dated back to the same time after the change, so
# that only the change time of the file tells the two apart.
U_T = "CREATE TABLE u(e INT;\nCREATE TABLE t (\nc INT;"
assert len(U_T) == len(T_AB)
U_AND_T = "CREATE TABLE u (\n  e INTEGER\n);\nCREATE TABLE t (\n  f CHAR(1)\n);\n"
T_AB_PROMPTS = value_prompt("a", "INTEGER") + value_prompt("b", "INTEGER")
SAME_DATE = f"touch -d @{LONG_AGO} s.sql"
# The first t is cut at its "(", so the first word equal to t is the second t's; the last two
# names are known to the words seen by the same length and last eight characters.
TWICE_T = ("CREATE TABLE t(x INTEGER,\n  y INTEGER);\n"
           "CREATE TABLE t (\n  z INTEGER\n);\n"
           "CREATE TABLE a_12345678 (\n  p INTEGER\n);\n"
           "CREATE TABLE b_12345678 (\n  q INTEGER\n);\n")
TWICE_T_TABLES = ["t", "t", "a_12345678", "b_12345678"]


CASES = [
    indexed("later cycles switch tables, one of them named first as a column of another",
            ["-i", "s.sql", "o.sql"], SHOP,
            "customer\n2.5\nn\nitems\nab\n3\nn\n\n7\n8\nn\norders\n1\nx\n0.5\ny\n",
            listing(SHOP_TABLES) + CUSTOMER_PROMPTS + DONE_ENTERING +
            listing(SHOP_TABLES, "customer") + ITEMS_PROMPTS + DONE_ENTERING +
            listing(SHOP_TABLES, "items") + ITEMS_PROMPTS + DONE_ENTERING +
            listing(SHOP_TABLES, "items") + value_prompt("id", "INTEGER") +
            value_prompt("customer", "CHAR") + value_prompt("total", "FLOAT") + DONE_ENTERING +
            FAREWELL,
            {"o.sql": crlf(HEADER + insert("customer", ["total"], ["2.500000"]) +
                           insert("items", ["sku", "qty"], ["'ab'", "3"]) +
                           insert("items", ["sku", "qty"], ["'7'", "8"]) +
                           insert("orders", ["id", "customer", "total"],
                                  ["1", "'x'", "0.500000"]))}),
    indexed("an update of certain rows walks the table twice in a later cycle",
            ["-u", "s.sql", "o.sql"], SHOP,
            "items\nqty\nR\n5\nsku\nab\nn\ncustomer\ntotal\nC\n9\ny\n",
            listing(SHOP_TABLES) + UPDATE_COLUMN + COLUMN_OR_ROW + update_value("qty") +
            UPDATE_CONDITION + CONDITION_VALUE + DONE_ENTERING +
            listing(SHOP_TABLES, "items") + UPDATE_COLUMN + COLUMN_OR_ROW +
            update_value("total") + DONE_ENTERING + FAREWELL,
            {"o.sql": crlf(UPDATE_HEADER + "UPDATE items\nSET qty = 5\nWHERE sku = 'ab';\n\n" +
                           "UPDATE customer\nSET total = 9;")}),
    indexed("two tables of one name, the first cut at its parenthesis, and names that end alike",
            ["-i", "s.sql", "o.sql"], TWICE_T,
            "t\n1\nn\nb_12345678\n2\nn\na_12345678\n3\nn\nt\n4\ny\n",
            listing(TWICE_T_TABLES) + value_prompt("z", "INTEGER") + DONE_ENTERING +
            listing(TWICE_T_TABLES, "t") + value_prompt("q", "INTEGER") + DONE_ENTERING +
            listing(TWICE_T_TABLES, "b_12345678") + value_prompt("p", "INTEGER") +
            DONE_ENTERING + listing(TWICE_T_TABLES, "a_12345678") +
            value_prompt("z", "INTEGER") + DONE_ENTERING + FAREWELL,
            {"o.sql": crlf(HEADER + insert("t", ["z"], ["1"]) +
                           insert("b_12345678", ["q"], ["2"]) +
                           insert("a_12345678", ["p"], ["3"]) + insert("t", ["z"], ["4"]))}),
    indexed("a reserved word among the columns ends a later cycle at its walk",
            ["-i", "s.sql", "o.sql"],
            T_AB + "CREATE TABLE v (\n  order INTEGER\n);\n",
            "t\n1\n2\nn\nv\n",
            listing(["t", "v"]) + T_AB_PROMPTS + DONE_ENTERING + listing(["t", "v"], "t"),
            {"o.sql": crlf(HEADER + insert("t", ["a", "b"], ["1", "2"]))},
            stderr="\nERROR getcolumn: order is a reserverd word.\n", status=1),
    # The listing reads the characters up to the "(" after the name w without looking at them,
    # and so lists z from within the comment that a search from the start cannot get out of.
    indexed("a comment that only a search from the start meets ends a later cycle",
            ["-i", "s.sql", "o.sql"],
            T_AB + "CREATE TABLE w /*( CREATE TABLE z (\n  x INTEGER\n);\n",
            "t\n1\n2\nn\nz\n",
            listing(["t", "w", "z"]) + T_AB_PROMPTS + DONE_ENTERING +
            listing(["t", "w", "z"], "t"),
            {"o.sql": crlf(HEADER + insert("t", ["a", "b"], ["1", "2"]))},
            stderr="Comment doesn't have an end.\n", status=1),
    changed_while_waiting(
        "the file changed in place between two cycles, to the same size and date",
        T_AB, "t\n1\n2\n", "Are you done", 1, f"cat u_t >s.sql && {SAME_DATE}",
        "n\n\n3\ny\n",
        listing(["t"]) + T_AB_PROMPTS + DONE_ENTERING + listing(["u", "t"], "t") +
        value_prompt("c", "INTEGER") + DONE_ENTERING + FAREWELL,
        insert("t", ["a", "b"], ["1", "2"]) + insert("t", ["c"], ["3"]),
        extra_files={"u_t": U_T}),
    changed_while_waiting(
        "the file changed between a listing and the walk of its cycle",
        T_AB, "t\n1\n2\nn\n", "Type in the name", 2, f"cp u_and_t s.sql && {SAME_DATE}",
        "\n" + "x\ny\n",
        listing(["t"]) + T_AB_PROMPTS + DONE_ENTERING + listing(["t"], "t") +
        value_prompt("f", "CHAR") + DONE_ENTERING + FAREWELL,
        insert("t", ["a", "b"], ["1", "2"]) + insert("t", ["f"], ["'x'"]),
        extra_files={"u_and_t": U_AND_T}),
    changed_while_waiting(
        "the file replaced by another between two cycles: the one opened is read on",
        T_AB, "t\n1\n2\n", "Are you done", 1, "cp u_and_t new.sql && mv new.sql s.sql",
        "n\n\n3\n4\ny\n",
        listing(["t"]) + T_AB_PROMPTS + DONE_ENTERING + listing(["t"], "t") + T_AB_PROMPTS +
        DONE_ENTERING + FAREWELL,
        insert("t", ["a", "b"], ["1", "2"]) + insert("t", ["a", "b"], ["3", "4"]),
        extra_files={"u_and_t": U_AND_T}),
]

# A file that one read brings in whole gets no index, so every schema goes past one read (with
# white space at its end, the same for all) for the index to be made and used.
PAST_ONE_READ = "\n" * 140000
for case in CASES:
    case.files = {name: text + PAST_ONE_READ if name in ("s.sql", "u_t", "u_and_t") else text
                  for name, text in case.files.items()}
