"""The schema reader seen through the insert mode: the table listing, the prompts that its column
records give, and the run ended by each fault that it finds in a schema."""

from dialogue import DONE_ENTERING, FAREWELL, HEADER, listing, value_prompt
from harness import Case, crlf

SHOP = ("-- the shop\n"
        "/* CREATE TABLE hidden ( */\n"
        "CREATE TABLE customers (\n"
        "  id INTEGER NOT NULL,   -- the key\n"
        "  name CHAR(40),\n"
        "  points SMALLINT,\n"
        "  credit FLOAT\n"
        ");\n"
        "create table ignored (\n  x INT\n);\n"
        "CREATE TABLE orders(\n  id INT NOT NULL,\n  amount FLOAT\n);\n"
        "RECREATE TABLE archive\n(\n  id TINYINT,\n  note CHAR(10)\n);\n")
SHOP_TABLES = ["customers", "orders", "archive"]
CUSTOMER_PROMPTS = (value_prompt("id", "INTEGER") + value_prompt("name", "CHAR") +
                    value_prompt("points", "INTEGER") + value_prompt("credit", "FLOAT"))


def insert(table, columns, values):
    return f"INSERT INTO {table}({', '.join(columns)}) \nVALUES({', '.join(values)}) ;\n\n"


def schema_error(name, schema, message, stdout, stdin="t\n"):
    """A run that the schema ends: the message on standard error, status 1, the header kept."""
    return Case(name, args=["-i", "s.sql", "o.sql"], files={"s.sql": schema}, stdin=stdin,
                stdout=stdout, stderr=message, status=1, files_after={"o.sql": crlf(HEADER)})


CASES = [
    Case("the listing, the default table and the prompts of each column",
         args=["-i", "s.sql", "o.sql"], files={"s.sql": SHOP},
         stdin="customers\n7\nAnn\n12\n1.5\nn\n\n8\nBob\n-3\n0.25\ny\n",
         stdout=(listing(SHOP_TABLES) + CUSTOMER_PROMPTS + DONE_ENTERING +
                 listing(SHOP_TABLES, "customers") + CUSTOMER_PROMPTS + DONE_ENTERING +
                 FAREWELL),
         files_after={"o.sql": crlf(
             HEADER +
             insert("customers", ["id", "name", "points", "credit"],
                    ["7", "'Ann'", "12", "1.500000"]) +
             insert("customers", ["id", "name", "points", "credit"],
                    ["8", "'Bob'", "-3", "0.250000"]))}),
    Case("every type word is shown by its type name",
         args=["-i", "s.sql", "o.sql"],
         files={"s.sql": ("CREATE TABLE t (\n  a SMALLINT,\n  b TINYINT,\n  c bigint,\n"
                          "  d char(3),\n  e VARCHAR(20)\n);\n")},
         stdin="t\n1\n2\n3\nabc\nlong text\n",
         stdout=(listing(["t"]) + value_prompt("a", "INTEGER") + value_prompt("b", "INTEGER") +
                 value_prompt("c", "INTEGER") + value_prompt("d", "CHAR") +
                 value_prompt("e", "VARCHAR") + "\nData type VARCHAR not supported\n"),
         status=1, files_after={"o.sql": crlf(HEADER)}),
    Case("a schema without a line end after its last column keeps that column",
         args=["-i", "s.sql", "o.sql"],
         files={"s.sql": "CREATE TABLE t (\n  id INTEGER NOT NULL,\n  name CHAR(20));"},
         stdin="t\n5\nx\ny\n",
         stdout=(listing(["t"]) + value_prompt("id", "INTEGER") + value_prompt("name", "CHAR") +
                 DONE_ENTERING + FAREWELL),
         files_after={"o.sql": crlf(HEADER + insert("t", ["id", "name"], ["5", "'x'"]))}),
    Case("a schema with CR LF line ends ends at its Ctrl-Z, right behind the last column",
         args=["-i", "s.sql", "o.sql"],
         files={"s.sql": ("CREATE TABLE t (\r\n  id INTEGER NOT NULL,\r\n  name CHAR(20));"
                          "\x1a\r\nCREATE TABLE hidden (\r\n")},
         stdin="t\n5\nx\ny\n",
         stdout=(listing(["t"]) + value_prompt("id", "INTEGER") + value_prompt("name", "CHAR") +
                 DONE_ENTERING + FAREWELL),
         files_after={"o.sql": crlf(HEADER + insert("t", ["id", "name"], ["5", "'x'"]))}),
    schema_error("a comment without its end",
                 "CREATE TABLE t (\n  id INT\n);\n/* never closed\n",
                 "Comment doesn't have an end.\n", "\n\nTable name\n\nt\n"),
    schema_error("a reserved table name",
                 "CREATE TABLE items (\n  id INT\n);\nCREATE TABLE order (\n  id INT\n);\n",
                 "\nERROR: order is a reserved word.\n", "\n\nTable name\n\nitems\n"),
    schema_error("a table name without its parenthesis", "CREATE TABLE users ;\n",
                 "There is an error in your CREATE TABLE query.\n", "\n\nTable name\n\n"),
    schema_error("a column definition holding both separators",
                 "CREATE TABLE t (\n  id INT,\n  flag BIT,;\n);\n",
                 "\nError in your CREATE TABLE query file\n",
                 listing(["t"]) + value_prompt("id", "INTEGER"), stdin="t\n1\n"),
    Case("a reserved column name in the second table ends the run after the first statement",
         args=["-i", "s.sql", "o.sql"],
         files={"s.sql": ("CREATE TABLE a (\n  id INT\n);\n"
                          "CREATE TABLE b (\n  id INT,\n  PRIMARY KEY (id)\n);\n")},
         stdin="a\n1\nn\nb\n2\n",
         stdout=(listing(["a", "b"]) + value_prompt("id", "INTEGER") + DONE_ENTERING +
                 listing(["a", "b"], "a") + value_prompt("id", "INTEGER")),
         stderr="\nERROR getcolumn: PRIMARY is a reserverd word.\n", status=1,
         files_after={"o.sql": crlf(HEADER + insert("a", ["id"], ["1"]))}),
]
