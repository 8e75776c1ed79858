#!/usr/bin/env python3
"""Writes a large CREATE TABLE file for measuring Tablewright: deterministic for a given seed.

Every table has 3 to 12 columns of mixed types, some NOT NULL, with line and block comments
between and inside the statements. The text is shaped so that the column reader hands back
exactly the columns written:

- one column per line, each ending in "," and the last one in ");", so every column ends at a
  word that holds "," or ";" or at NOT NULL;
- DECIMAL(p,s) is never NOT NULL and never the last column: its "," would end the column before
  the NOT, and its "," next to the ");" would be an error;
- no name is a reserved word or holds CREATE, NOT, CHAR, BIT, DECIMAL, INT, FLOAT or VARCHAR in
  any case, since those texts change how a word is read;
- the table name is followed by a blank before its "(", and every table name is unique and ends
  in its number, so the first word equal to it is its own;
- the last table holds only types that an INSERT can take (INTEGER, SMALLINT, CHAR, FLOAT), so
  one INSERT cycle for it runs to its end.

Usage: generate_schema.py TABLES [--seed N] [-o FILE]   (the file goes to standard output
without -o). About 243 bytes a table: 300000 tables make 73 MB, 3000000 make 730 MB.
"""

import argparse
import random
import sys
from dataclasses import dataclass

TABLE_STEMS = (
    "account", "ledger", "shipment", "invoice", "vendor", "payment", "customer", "warehouse",
    "parcel", "route", "branch", "journal", "contract", "supplier", "employee", "asset",
    "voucher", "receipt", "station", "region", "cargo", "tariff", "schedule", "harbour",
)

COLUMN_STEMS = (
    "amount", "label", "code", "qty", "ref", "weight", "price", "city", "street", "phone",
    "email", "owner", "rate", "balance", "score", "stage", "kind", "zone_ref", "remark",
    "title", "width", "height", "depth", "colour", "grade", "batch", "serial", "region_ref",
    "tax", "discount", "opened", "closed", "shipped", "paid", "due", "lane", "shelf", "slot",
    "vat", "fee", "margin", "origin", "target", "carrier", "sender", "receiver", "pallet",
)

# Texts that must not stand in a name, in any case: they start a table, set a type, or take
# the next word as the NOT of a NOT NULL.
FORBIDDEN = ("CREATE", "NOT", "CHAR", "BIT", "DECIMAL", "INT", "FLOAT", "VARCHAR")

# A name joined from two stems holds "_", which no reserved word does, but a stem alone must not
# be reserved: these reserved words are the ones nearest to the stems, so that an edit of the
# stems cannot slip one in unseen.
RESERVED_NEAR = {"count", "date", "key", "level", "names", "size", "text", "time", "user",
                 "value", "values", "year", "zone", "order", "table", "open", "close"}

LINE_NOTES = ("kept for audits", "see the import job", "filled in by hand", "may repeat",
              "in the local currency", "as printed", "checked nightly", "legacy field")
BLOCK_NOTES = ("Rows are added by the nightly load.", "Kept for seven years.",
               "Owned by the finance team.", "Mirrors the old system; do not rename.")


def usable(name):
    upper = name.upper()
    return not any(text in upper for text in FORBIDDEN) and name not in RESERVED_NEAR


for _stem in TABLE_STEMS + COLUMN_STEMS:
    assert usable(_stem), _stem


@dataclass
class Column:
    name: str
    type_text: str    # as written, e.g. "VARCHAR(40)"
    type_name: str    # as the column reader names it, e.g. "VARCHAR"
    not_null: bool


@dataclass
class Table:
    name: str
    columns: list


def make_type(below, insertable):
    """A type as written and as read back; insertable limits it to what an INSERT can take."""
    pick = below(4 if insertable else 7)
    if pick == 0:
        return "INTEGER", "INTEGER"
    if pick == 1:
        return f"CHAR({1 + below(80)})", "CHAR"
    if pick == 2:
        return "FLOAT", "FLOAT"
    if pick == 3:
        return "SMALLINT", "INTEGER"
    if pick == 4:
        return f"VARCHAR({1 + below(255)})", "VARCHAR"
    if pick == 5:
        return "BIT", "BIT"
    precision = 2 + below(17)
    return f"DECIMAL({precision},{below(precision)})", "DECIMAL"


class Numbers:
    """The seeded choices of the generator."""

    def __init__(self, seed):
        self.random = random.Random(seed).random

    def below(self, limit):
        return int(self.random() * limit)

    def choice(self, items):
        return items[int(self.random() * len(items))]


def make_table(numbers, number, last):
    below, chance = numbers.below, numbers.random
    name = f"{numbers.choice(TABLE_STEMS)}_{number}"
    count = 3 + below(10)
    stems = list(COLUMN_STEMS)
    columns = []
    for position in range(count):
        # Each column takes a stem of its own, drawn from those left.
        drawn = position + below(len(stems) - position)
        stems[position], stems[drawn] = stems[drawn], stems[position]
        stem = stems[position]
        column_name = stem if chance() < 0.7 else f"{stem}_{numbers.choice(COLUMN_STEMS)}"
        type_text, type_name = make_type(below, last)
        if type_name == "DECIMAL" and position == count - 1:
            type_text, type_name = "INTEGER", "INTEGER"
        not_null = type_name != "DECIMAL" and chance() < 0.3
        columns.append(Column(column_name, type_text, type_name, not_null))
    return Table(name, columns)


def tables(count, seed):
    """The tables of the file, in order, as the reader should see them, each with the numbers
    that go on to write its text."""
    numbers = Numbers(seed)
    for number in range(1, count + 1):
        yield make_table(numbers, number, number == count), numbers


def table_text(table, numbers):
    chance, choice = numbers.random, numbers.choice
    parts = []
    roll = chance()
    if roll < 0.15:
        parts.append(f"/* {table.name}: {choice(BLOCK_NOTES)} */\n")
    elif roll < 0.25:
        parts.append(f"/*\n * {table.name}\n * {choice(BLOCK_NOTES)}\n **/\n")
    elif roll < 0.35:
        parts.append(f"-- {table.name}: {choice(BLOCK_NOTES)}\n")
    parts.append(f"CREATE TABLE {table.name} (\n")
    last = len(table.columns) - 1
    for position, column in enumerate(table.columns):
        end = ");" if position == last else ","
        null = " NOT NULL" if column.not_null else ""
        note = f"  -- {choice(LINE_NOTES)}" if chance() < 0.1 else ""
        indent = "\t" if chance() < 0.2 else "    "
        parts.append(f"{indent}{column.name} {column.type_text}{null}{end}{note}\n")
    parts.append("\n")
    return "".join(parts)


def write_schema(out, count, seed, written=None):
    """Writes the file to `out` and returns its last table; every table is also appended to
    the list `written` when one is given."""
    out.write(f"-- {count} tables, seed {seed}\n\n")
    chunk = []
    table = None
    for table, numbers in tables(count, seed):
        if written is not None:
            written.append(table)
        chunk.append(table_text(table, numbers))
        if len(chunk) == 4096:
            out.write("".join(chunk))
            chunk.clear()
    out.write("".join(chunk))
    return table


def main():
    parser = argparse.ArgumentParser(description="Write a large CREATE TABLE file.")
    parser.add_argument("tables", type=int, help="number of tables")
    parser.add_argument("--seed", type=int, default=1, help="seed of the generator (default 1)")
    parser.add_argument("-o", "--output", help="file to write (default: standard output)")
    arguments = parser.parse_args()
    if arguments.tables < 1:
        parser.error("at least one table")
    if arguments.output:
        with open(arguments.output, "w", encoding="ascii", newline="\n") as out:
            write_schema(out, arguments.tables, arguments.seed)
    else:
        write_schema(sys.stdout, arguments.tables, arguments.seed)


if __name__ == "__main__":
    main()
