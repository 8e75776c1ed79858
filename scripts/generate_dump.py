#!/usr/bin/env python3
"""Writes a large schema dump in the form a server's own dump tool gives it: deterministic for
a given seed, for measuring the dialect mode on files as people have them.

- mariadb: what `mariadb-dump --no-data` writes: the header of version comments, then for every
  table a comment block, DROP TABLE IF EXISTS, the /*!40101 SET ... */ lines around a CREATE
  TABLE with backquoted names, NOT NULL or DEFAULT NULL on every column, AUTO_INCREMENT keys,
  KEY lines and ENGINE=InnoDB ...; the footer that sets everything back.
- postgresql: what `pg_dump --schema-only` writes: the \\restrict line and the SET lines, then
  for every table a "-- Name: ...; Type: TABLE" block, CREATE TABLE public.x with the server's
  own type names, ALTER TABLE ... OWNER TO, and for a serial key CREATE SEQUENCE, ALTER
  SEQUENCE ... OWNED BY (or the identity form of ALTER TABLE ... ADD GENERATED); at the end of
  the file, as pg_dump orders them, ALTER TABLE ONLY ... SET DEFAULT nextval(...), the PRIMARY
  KEY constraints, CREATE INDEX and the FOREIGN KEY constraints, then \\unrestrict.
- sqlite: what `sqlite3 DB .schema` writes: each CREATE TABLE as it was typed (on one line or
  many), sqlite_sequence after the first AUTOINCREMENT table, CREATE INDEX lines.

Every table has an id key and 2 to 11 more columns of the dialect's common types, some with
an index and a foreign key to the table before it (a parent_id column); names are unique and
never need quotes. The last table is the one the benchmarks pick: every column of
it has an answer (`Column.answer`) that the dialect mode takes as it is.

Usage: generate_dump.py DIALECT TABLES [--seed N] [-o FILE]   (standard output without -o).
About 710 (mariadb), 1210 (postgresql) and 255 (sqlite) bytes a table: 300000 tables make
213, 363 and 77 MB.
"""

import argparse
import os
import random
import shutil
import sys
import tempfile
from dataclasses import dataclass

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generate_schema import COLUMN_STEMS, TABLE_STEMS, Numbers  # noqa: E402

DIALECTS = ("mariadb", "postgresql", "sqlite")


@dataclass
class Column:
    name: str
    type_text: str      # the type as the dump writes it
    options: str        # what follows the type in the dump ("NOT NULL DEFAULT 0", ...)
    answer: str         # a value the dialect mode takes for it


@dataclass
class Table:
    name: str
    columns: list       # every column, the id first
    serial: bool        # postgresql: the id takes its default from a sequence
    identity: bool      # postgresql: the id is an identity column
    autoincrement: bool  # sqlite: the id is INTEGER PRIMARY KEY AUTOINCREMENT
    index: str          # the column an index is made on, "" for none
    reference: str      # a table the index column refers to, "" for none
    one_line: bool      # sqlite: the statement was typed on one line


# The types of each dialect as its dump spells them: (type, answer, options when nullable,
# options when NOT NULL). The answers are valid for every length the type is given.
TYPES = {
    "mariadb": (
        ("int(11)", "42", "DEFAULT NULL", "NOT NULL"),
        ("int(10) unsigned", "7", "DEFAULT NULL", "NOT NULL DEFAULT 0"),
        ("bigint(20)", "-9000000000", "DEFAULT NULL", "NOT NULL"),
        ("smallint(6)", "-12", "DEFAULT NULL", "NOT NULL DEFAULT 1"),
        ("tinyint(1)", "1", "DEFAULT NULL", "NOT NULL DEFAULT 0"),
        ("decimal({p},{s})", "3.5", "DEFAULT NULL", "NOT NULL DEFAULT {zero}"),
        ("varchar({n})", "O'Brien", "DEFAULT NULL", "NOT NULL"),
        ("char({n})", "x", "DEFAULT NULL", "NOT NULL DEFAULT ''"),
        ("text", "a;b", "DEFAULT NULL", "NOT NULL"),
        ("datetime", "2024-02-29 12:30:00", "DEFAULT NULL", "NOT NULL DEFAULT current_timestamp()"),
        ("date", "2024-02-29", "DEFAULT NULL", "NOT NULL"),
        ("timestamp", "2024-02-29 12:30:00", "NULL DEFAULT NULL",
         "NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp()"),
        ("double", "1.25", "DEFAULT NULL", "NOT NULL"),
        ("float", "0.5", "DEFAULT NULL", "NOT NULL DEFAULT 0"),
    ),
    "postgresql": (
        ("integer", "42", "", "NOT NULL"),
        ("bigint", "-9000000000", "", "NOT NULL"),
        ("smallint", "-12", "", "DEFAULT 1 NOT NULL"),
        ("boolean", "true", "", "DEFAULT false NOT NULL"),
        ("numeric({p},{s})", "3.5", "", "DEFAULT 0 NOT NULL"),
        ("character varying({n})", "O'Brien", "", "NOT NULL"),
        ("character({n})", "x", "", "DEFAULT ''::bpchar NOT NULL"),
        ("text", "a;b", "", "DEFAULT ''::text NOT NULL"),
        ("timestamp without time zone", "2024-02-29 12:30:00", "DEFAULT now()",
         "DEFAULT now() NOT NULL"),
        ("timestamp with time zone", "2024-02-29 12:30:00+00", "", "NOT NULL"),
        ("date", "2024-02-29", "", "NOT NULL"),
        ("double precision", "1.25", "", "NOT NULL"),
        ("real", "0.5", "", "DEFAULT 0 NOT NULL"),
    ),
    "sqlite": (
        ("INTEGER", "42", "", "NOT NULL"),
        ("INTEGER", "7", "DEFAULT 0", "NOT NULL DEFAULT 0"),
        ("REAL", "1.25", "", "NOT NULL"),
        ("NUMERIC({p},{s})", "3.5", "", "NOT NULL DEFAULT 0"),
        ("VARCHAR({n})", "O'Brien", "", "NOT NULL"),
        ("TEXT", "a;b", "", "NOT NULL DEFAULT ''"),
        ("DATE", "2024-02-29", "", "NOT NULL"),
        ("DATETIME", "2024-02-29 12:30:00", "DEFAULT CURRENT_TIMESTAMP",
         "NOT NULL DEFAULT CURRENT_TIMESTAMP"),
        ("BOOLEAN", "1", "", "NOT NULL DEFAULT 0"),
        ("BLOB", "0xc0ffee", "", ""),
    ),
}


def make_column(numbers, dialect, name):
    type_text, answer, nullable, not_null = numbers.choice(TYPES[dialect])
    scale = numbers.below(3)
    type_text = type_text.format(p=4 + numbers.below(15), s=scale, n=8 + numbers.below(248))
    options = not_null if numbers.random() < 0.3 else nullable
    options = options.format(zero="0." + "0" * scale if scale else "0")
    if answer == "3.5" and scale == 0:
        answer = "3"  # a decimal without digits after the point takes a whole number only
    return Column(name, type_text, options, answer)


def id_column(dialect, table):
    """The key; an empty answer leaves it to the server, but for a PostgreSQL key without a
    sequence."""
    if dialect == "mariadb":
        return Column("id", "int(10) unsigned" if table.serial else "bigint(20)",
                      "NOT NULL AUTO_INCREMENT", "")
    if dialect == "postgresql":
        filled = table.serial or table.identity
        return Column("id", "integer" if table.serial else "bigint", "NOT NULL",
                      "" if filled else "1")
    options = "PRIMARY KEY AUTOINCREMENT" if table.autoincrement else "PRIMARY KEY"
    return Column("id", "INTEGER", options, "")


def make_table(numbers, dialect, number, previous):
    below, chance = numbers.below, numbers.random
    roll = chance()
    table = Table(name=f"{numbers.choice(TABLE_STEMS)}_{number}", columns=[],
                  serial=roll < 0.7, identity=0.7 <= roll < 0.85, autoincrement=roll < 0.4,
                  index="", reference="", one_line=chance() < 0.5)
    table.columns.append(id_column(dialect, table))
    stems = list(COLUMN_STEMS)
    for position in range(2 + below(10)):
        # Each column takes a stem of its own, drawn from those left.
        drawn = position + below(len(stems) - position)
        stems[position], stems[drawn] = stems[drawn], stems[position]
        stem = stems[position]
        name = stem if chance() < 0.7 else f"{stem}_{numbers.choice(COLUMN_STEMS)}"
        table.columns.append(make_column(numbers, dialect, name))
    if chance() < 0.3:
        table.index = table.columns[1 + below(len(table.columns) - 1)].name
        if previous and chance() < 0.5:
            # A foreign key takes a column of the type of the key it refers to.
            table.reference = previous.name
            table.index = "parent_id"
            options = "DEFAULT NULL" if dialect == "mariadb" else ""
            table.columns.append(
                Column("parent_id", previous.columns[0].type_text, options, "\\N"))
    return table


def tables(dialect, count, seed):
    """The tables of the dump, in order."""
    numbers = Numbers(seed)
    previous = None
    for number in range(1, count + 1):
        table = make_table(numbers, dialect, number, previous)
        previous = table
        yield table


# ------------------------------------------------------------------------------------- MariaDB

MARIADB_HEAD = """/*M!999999\\- enable the sandbox mode */ 
-- MariaDB dump 10.19  Distrib 10.11.19-MariaDB, for debian-linux-gnu (x86_64)
--
-- Host: localhost    Database: bench
-- ------------------------------------------------------
-- Server version	10.11.19-MariaDB-0+deb12u1

/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;
/*!40101 SET @OLD_CHARACTER_SET_RESULTS=@@CHARACTER_SET_RESULTS */;
/*!40101 SET @OLD_COLLATION_CONNECTION=@@COLLATION_CONNECTION */;
/*!40101 SET NAMES utf8mb4 */;
/*!40103 SET @OLD_TIME_ZONE=@@TIME_ZONE */;
/*!40103 SET TIME_ZONE='+00:00' */;
/*!40014 SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0 */;
/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;
/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;
/*!40111 SET @OLD_SQL_NOTES=@@SQL_NOTES, SQL_NOTES=0 */;
"""

MARIADB_TAIL = """
--
-- Dumping routines for database 'bench'
--
/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;

/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;
/*!40014 SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS */;
/*!40014 SET UNIQUE_CHECKS=@OLD_UNIQUE_CHECKS */;
/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;
/*!40101 SET CHARACTER_SET_RESULTS=@OLD_CHARACTER_SET_RESULTS */;
/*!40101 SET COLLATION_CONNECTION=@OLD_COLLATION_CONNECTION */;
/*!40111 SET SQL_NOTES=@OLD_SQL_NOTES */;

-- Dump completed on 2026-01-01  0:00:00
"""


def mariadb_table(table):
    lines = [f"  `{column.name}` {column.type_text} {column.options}" for column in table.columns]
    lines.append("  PRIMARY KEY (`id`)")
    if table.index:
        lines.append(f"  KEY `{table.name}_{table.index}` (`{table.index}`)")
    if table.reference:
        lines.append(f"  CONSTRAINT `{table.name}_ibfk_1` FOREIGN KEY (`{table.index}`) "
                     f"REFERENCES `{table.reference}` (`id`)")
    body = ",\n".join(lines)
    return (f"\n--\n-- Table structure for table `{table.name}`\n--\n\n"
            f"DROP TABLE IF EXISTS `{table.name}`;\n"
            "/*!40101 SET @saved_cs_client     = @@character_set_client */;\n"
            "/*!40101 SET character_set_client = utf8mb4 */;\n"
            f"CREATE TABLE `{table.name}` (\n{body}\n"
            ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;\n"
            "/*!40101 SET character_set_client = @saved_cs_client */;\n")


def write_mariadb(out, all_tables, _seed, _directory):
    out.write(MARIADB_HEAD)
    table = None
    for table in all_tables:
        out.write(mariadb_table(table))
    out.write(MARIADB_TAIL)
    return table


# ---------------------------------------------------------------------------------- PostgreSQL

def postgresql_head(key):
    return f"""--
-- PostgreSQL database dump
--

\\restrict {key}

-- Dumped from database version 15.18 (Debian 15.18-0+deb12u1)
-- Dumped by pg_dump version 15.18 (Debian 15.18-0+deb12u1)

SET statement_timeout = 0;
SET lock_timeout = 0;
SET idle_in_transaction_session_timeout = 0;
SET client_encoding = 'UTF8';
SET standard_conforming_strings = on;
SELECT pg_catalog.set_config('search_path', '', false);
SET check_function_bodies = false;
SET xmloption = content;
SET client_min_messages = warning;
SET row_security = off;

SET default_tablespace = '';

SET default_table_access_method = heap;
"""


def postgresql_block(name, kind):
    return f"\n--\n-- Name: {name}; Type: {kind}; Schema: public; Owner: postgres\n--\n\n"


def postgresql_table(table):
    columns = ",\n".join(f"    {column.name} {column.type_text}"
                         f"{' ' + column.options if column.options else ''}"
                         for column in table.columns)
    parts = [postgresql_block(table.name, "TABLE"),
             f"CREATE TABLE public.{table.name} (\n{columns}\n);\n\n\n",
             f"ALTER TABLE public.{table.name} OWNER TO postgres;\n"]
    sequence = f"{table.name}_id_seq"
    if table.serial:
        parts += [postgresql_block(sequence, "SEQUENCE"),
                  f"CREATE SEQUENCE public.{sequence}\n    AS integer\n    START WITH 1\n"
                  "    INCREMENT BY 1\n    NO MINVALUE\n    NO MAXVALUE\n    CACHE 1;\n\n\n",
                  f"ALTER TABLE public.{sequence} OWNER TO postgres;\n",
                  postgresql_block(sequence, "SEQUENCE OWNED BY"),
                  f"ALTER SEQUENCE public.{sequence} OWNED BY public.{table.name}.id;\n\n"]
    elif table.identity:
        parts += [postgresql_block(sequence, "SEQUENCE"),
                  f"ALTER TABLE public.{table.name} ALTER COLUMN id ADD GENERATED BY DEFAULT "
                  f"AS IDENTITY (\n    SEQUENCE NAME public.{sequence}\n    START WITH 1\n"
                  "    INCREMENT BY 1\n    NO MINVALUE\n    NO MAXVALUE\n    CACHE 1\n);\n\n"]
    return "".join(parts)


def postgresql_default(table):
    return (postgresql_block(f"{table.name} id", "DEFAULT") +
            f"ALTER TABLE ONLY public.{table.name} ALTER COLUMN id SET DEFAULT "
            f"nextval('public.{table.name}_id_seq'::regclass);\n\n")


def postgresql_key(table):
    return (postgresql_block(f"{table.name} {table.name}_pkey", "CONSTRAINT") +
            f"ALTER TABLE ONLY public.{table.name}\n"
            f"    ADD CONSTRAINT {table.name}_pkey PRIMARY KEY (id);\n\n")


def postgresql_index(table):
    name = f"{table.name}_{table.index}_idx"
    return (postgresql_block(name, "INDEX") +
            f"CREATE INDEX {name} ON public.{table.name} USING btree ({table.index});\n\n")


def postgresql_foreign_key(table):
    name = f"{table.name}_{table.index}_fkey"
    return (postgresql_block(f"{table.name} {name}", "FK CONSTRAINT") +
            f"ALTER TABLE ONLY public.{table.name}\n    ADD CONSTRAINT {name} FOREIGN KEY "
            f"({table.index}) REFERENCES public.{table.reference}(id);\n\n")


def write_postgresql(out, all_tables, seed, directory):
    """pg_dump gives the defaults, keys, indexes and foreign keys of every table only after all
    tables; they are gathered in files of their own and added at the end."""
    letters = random.Random(seed).choices(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", k=63)
    key = "".join(letters)
    out.write(postgresql_head(key))
    later = [(tempfile.TemporaryFile("w+", dir=directory, encoding="ascii"), make)
             for make in (postgresql_default, postgresql_key, postgresql_index,
                          postgresql_foreign_key)]
    wanted = {postgresql_default: lambda t: t.serial, postgresql_key: lambda t: True,
              postgresql_index: lambda t: t.index, postgresql_foreign_key: lambda t: t.reference}
    table = None
    for table in all_tables:
        out.write(postgresql_table(table))
        for section, make in later:
            if wanted[make](table):
                section.write(make(table))
    for section, _ in later:
        section.seek(0)
        shutil.copyfileobj(section, out)
        section.close()
    out.write(f"\n--\n-- PostgreSQL database dump complete\n--\n\n\\unrestrict {key}\n\n")
    return table


# -------------------------------------------------------------------------------------- SQLite

def sqlite_table(table, first_autoincrement):
    columns = [f"{column.name} {column.type_text}{' ' + column.options if column.options else ''}"
               for column in table.columns]
    if table.reference:
        columns.append(f"FOREIGN KEY ({table.index}) REFERENCES {table.reference}(id)")
    if table.one_line:
        text = f"CREATE TABLE {table.name} ({', '.join(columns)});\n"
    else:
        text = f"CREATE TABLE {table.name} (\n  " + ",\n  ".join(columns) + "\n);\n"
    if table.autoincrement and first_autoincrement:
        # The server makes this table with the first AUTOINCREMENT table; it cannot be loaded.
        text += "CREATE TABLE sqlite_sequence(name,seq);\n"
    if table.index:
        text += f"CREATE INDEX {table.name}_{table.index} ON {table.name}({table.index});\n"
    return text


def write_sqlite(out, all_tables, _seed, _directory):
    table = None
    sequence = False
    for table in all_tables:
        out.write(sqlite_table(table, not sequence))
        sequence = sequence or table.autoincrement
    return table


WRITERS = {"mariadb": write_mariadb, "postgresql": write_postgresql, "sqlite": write_sqlite}


# ----------------------------------------------------------------------- cases of their own

# One ALTER TABLE ... ADD COLUMN as each dialect's dump spells it; {n} is the column's number.
ALTER_ADD = {
    "mariadb": "ALTER TABLE `t` ADD COLUMN `c{n}` int(11) DEFAULT NULL;\n",
    "postgresql": "ALTER TABLE public.t ADD COLUMN c{n} integer;\n",
    "sqlite": "ALTER TABLE t ADD COLUMN c{n} INTEGER;\n",
}
ALTER_CREATE = {
    "mariadb": "CREATE TABLE `t` (\n  `id` int(11) NOT NULL,\n  PRIMARY KEY (`id`)\n);\n",
    "postgresql": "CREATE TABLE public.t (\n    id integer NOT NULL\n);\n",
    "sqlite": "CREATE TABLE t (id INTEGER PRIMARY KEY);\n",
}


def write_alters(out, dialect, count):
    """A dump of one table, t, whose key the CREATE TABLE gives and whose `count` other columns,
    c0 to c{count - 1}, each come from an ALTER TABLE ... ADD COLUMN of their own."""
    out.write(ALTER_CREATE[dialect])
    line = ALTER_ADD[dialect]
    for start in range(0, count, 10000):
        out.write("".join(line.format(n=n) for n in range(start, min(start + 10000, count))))


# The quotes that a name or a body begins with in each dialect, and what would close them.
OPENERS = {"mariadb": ("`",), "postgresql": ('"', "$body$"), "sqlite": ('"', "[")}
CLOSERS = {"`": "`", '"': '"', "$body$": "$body$", "[": "]"}


def write_unclosed(out, dialect, opener, size, seed=1, directory=None):
    """CREATE TABLE and `opener` that nothing closes, then the dialect's dump up to `size`
    bytes in all: the reader reads to the end of the file for the closing quote and fails."""
    head = f"CREATE TABLE {opener}"
    out.write(head)
    left = size - len(head)
    # Each table's text is written whole but the last, which is cut where the size is reached.
    for table in tables(dialect, size, seed):
        text = (mariadb_table(table) if dialect == "mariadb" else
                postgresql_table(table) if dialect == "postgresql" else sqlite_table(table, False))
        text = text.replace(CLOSERS[opener], "")
        out.write(text[:left])
        left -= len(text)
        if left <= 0:
            return


# The starts of dumps that go on in one word without end: a name at the start, and in
# PostgreSQL a "$" that might open a body, followed by name characters.
ENDLESS = {"mariadb": ("CREATE TABLE ",),
           "postgresql": ("CREATE TABLE ", "CREATE TABLE t (x text DEFAULT $"),
           "sqlite": ("CREATE TABLE ",)}


def write_endless(out, head, size):
    """`head` and then name characters without a blank, up to `size` bytes in all."""
    out.write(head)
    left = size - len(head)
    chunk = "a" * (1 << 20)
    while left > 0:
        out.write(chunk[:left])
        left -= len(chunk)


def write_dump(out, dialect, count, seed, directory=None):
    """Writes the dump to `out` and returns its last table; `directory` holds the files a
    PostgreSQL dump's later sections are gathered in (the temporary directory by default)."""
    return WRITERS[dialect](out, tables(dialect, count, seed), seed,
                            directory or tempfile.gettempdir())


def main():
    parser = argparse.ArgumentParser(description="Write a large schema dump of one dialect.")
    parser.add_argument("dialect", choices=DIALECTS)
    parser.add_argument("tables", type=int, help="number of tables")
    parser.add_argument("--seed", type=int, default=1, help="seed of the generator (default 1)")
    parser.add_argument("-o", "--output", help="file to write (default: standard output)")
    arguments = parser.parse_args()
    if arguments.tables < 1:
        parser.error("at least one table")
    if arguments.output:
        with open(arguments.output, "w", encoding="ascii", newline="\n") as out:
            write_dump(out, arguments.dialect, arguments.tables, arguments.seed,
                       os.path.dirname(os.path.abspath(arguments.output)))
    else:
        write_dump(sys.stdout, arguments.dialect, arguments.tables, arguments.seed)


if __name__ == "__main__":
    main()
