"""A schema from the generator of the benchmarks, larger than one read of the file: the listing
shows every table the generator wrote, and the program reads the columns of a table in the
middle and of the last one as the generator meant them (names, types and NOT NULL)."""

import io
import os
import sys

from dialogue import DONE_ENTERING, FAREWELL, HEADING, listing, value_prompt
from harness import Case

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                                "scripts"))
import generate_schema  # noqa: E402

TABLES = 3000  # about 750 KB: several reads of the file, with comments across their ends
VALUES = {"INTEGER": ("7", "7"), "FLOAT": ("2.5", "2.500000"), "CHAR": ("ab", "'ab'")}


def schema_and_tables():
    out = io.StringIO()
    tables = []
    generate_schema.write_schema(out, TABLES, 11, tables)
    return out.getvalue(), tables


def cycle(table, names, default):
    """Answers and screen of one INSERT cycle; a NOT NULL column is first given an empty line,
    which it reads past without a new prompt."""
    answers = table.name + "\n"
    shown = listing(names, default)
    items = []
    for column in table.columns:
        typed, item = VALUES[column.type_name]
        answers += ("\n" if column.not_null else "") + typed + "\n"
        shown += value_prompt(column.name, column.type_name)
        items.append(item)
    statement = (f"INSERT INTO {table.name}({', '.join(c.name for c in table.columns)}) \n"
                 f"VALUES({', '.join(items)}) ;\n\n")
    return answers, shown + HEADING + statement + DONE_ENTERING


def cases():
    text, tables = schema_and_tables()
    names = [table.name for table in tables]
    # The first table past the middle whose columns an INSERT can all take.
    middle = next(table for table in tables[TABLES // 2:]
                  if all(column.type_name in VALUES for column in table.columns))
    first_answers, first_shown = cycle(middle, names, "")
    last_answers, last_shown = cycle(tables[-1], names, middle.name)
    return [
        Case("a table in the middle and the last table of a generated schema",
             args=["-i", "-p", "s.sql"], files={"s.sql": text},
             stdin=first_answers + "n\n" + last_answers + "y\n",
             stdout=first_shown + last_shown + FAREWELL),
    ]


CASES = cases()
