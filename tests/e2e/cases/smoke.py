"""A first run of each mode on the example schema."""

from dialogue import (DONE_ENTERING, FAREWELL, HEADER, HEADING, listing, value_prompt)
from harness import Case, crlf

SCHEMA = "CREATE TABLE t (\nid INTEGER NOT NULL,\nname CHAR(20),\nprice FLOAT\n);\n"
INSERT = "INSERT INTO t(id, name, price) \nVALUES(5, 'O\\'Brien', 2.500000) ;\n\n"

CASES = [
    Case("insert on screen and into the file",
         args=["-i", "-p", "s.sql", "o.sql"], files={"s.sql": SCHEMA},
         stdin="t\n5\nO'Brien\n2.5\ny\n",
         stdout=(listing(["t"]) + value_prompt("id", "INTEGER") + value_prompt("name", "CHAR") +
                 value_prompt("price", "FLOAT") + HEADING + INSERT + DONE_ENTERING + FAREWELL),
         files_after={"o.sql": crlf(HEADER + INSERT)}),
]
