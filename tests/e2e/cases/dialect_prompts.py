"""The dialect mode's questions tell what the dump knows: near names for a wrong one, and what
a value prompt tells of its column."""

from dialogue import COLUMN_OR_ROW, DONE_ENTERING, FAREWELL, HEADER, UPDATE_COLUMN, listing
from harness import Case, crlf

TABLE_PROMPT = "\nType in the name of the table you want to make a query for [] "

SHOP = """CREATE TABLE customers (id integer, email text, name text);
CREATE TABLE orders (id integer, customer integer);
CREATE TABLE order_lines (id integer, line integer);
"""


def no_table(name, told):
    return f'\nThere is no table "{name}" in the file.{told}\n' + TABLE_PROMPT


def near_name_cases():
    """A wrong name offers the names a few edits away, and those it begins, closest first."""
    no_column = '\nThere is no column "{}" to choose in the table "customers".{}\n'
    return [Case(
        "wrong table and column names offer the near ones, closest first",
        args=["--dialect=postgresql", "-u", "s.sql", "o.sql"], files={"s.sql": SHOP},
        stdin="custmers\nORDRES\norder\nzzz\ncustomers\nemial\nadress\nemail\nc\n\\N\ny\n",
        stdout=(listing(["customers", "orders", "order_lines"]) +
                no_table("custmers", " Did you mean: customers?") +
                no_table("ORDRES", " Did you mean: orders?") +
                no_table("order", " Did you mean: orders, order_lines?") +
                no_table("zzz", "") +
                UPDATE_COLUMN + no_column.format("emial", " Did you mean: email?") +
                UPDATE_COLUMN +
                no_column.format("adress", " Its columns: id, email, name.") +
                UPDATE_COLUMN + COLUMN_OR_ROW +
                "\nNow type in the information to update \"email\" "
                "(datatype text, empty for NULL): " + DONE_ENTERING + FAREWELL),
        files_after={"o.sql": crlf(HEADER + 'UPDATE "customers"\nSET "email" = NULL;\n')},
    )]


CASES = near_name_cases()
