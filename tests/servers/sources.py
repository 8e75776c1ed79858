"""Proof against the real servers for tables whose columns come from elsewhere, one dialect a run.

usage: sources.py TABLEWRIGHT DIALECT

Each schema file of sources/ for the dialect is loaded by the server's own client. The program's
listing must be the catalog's tables in file order, but for the server's bookkeeping tables
(SQLite's shadow tables of a virtual table) and those the file marks with a comment
"-- not listed: REASON" on the line before their CREATE, each of which the program names once
on standard error as "FILE:LINE: table NAME is not listed: REASON". Then INSERT statements of
random and hostile answers for every listed table, whose value prompts must be the catalog's
columns, run in the server's client and give back every value as typed. The same again for the
server's own dump of what the file made (pg_dump's INHERITS, OF and ATTACH PARTITION, the
shell's .schema with the bookkeeping tables of each virtual table), in which every table is
listed.

Besides, answers typed for PostgreSQL arrays and domains and for SQLite's rtree tables are
checked one by one: each value stored as the server's text of it, each wrong one asked again,
and an UPDATE and a DELETE with a condition on an array.
"""

import glob
import os
import random
import re
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import check  # noqa: E402
import program  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
NOT_LISTED = re.compile(r"^-- not listed: (.*)$")
CREATE_NAME = re.compile(r"(?i)(?:CREATE\s+(?:VIRTUAL\s+)?TABLE|INTO(?:\s+UNLOGGED)?(?:\s+TABLE)?)"
                         r"\s+[`\"']?([^`\"'\s(]+)")


def schema_files(dialect):
    return sorted(glob.glob(os.path.join(HERE, "sources", f"{dialect}-*.sql")))


def unlisted(path):
    """The tables the file marks as not listed, each with the message the program gives."""
    with open(path, encoding="utf-8") as handle:
        lines = handle.read().split("\n")
    found = {}
    for number, line in enumerate(lines[:-1], start=1):
        marked = NOT_LISTED.match(line)
        if marked:
            name = CREATE_NAME.search(lines[number])[1]
            found[name] = f"{path}:{number + 1}: table {name} is not listed: {marked[1]}\n"
    return found


def shadow_tables(database, dialect):
    if dialect != "sqlite":
        return set()
    return {row[0] for row in database.strings(
        "SELECT name FROM pragma_table_list WHERE type = 'shadow'")}


def in_file_order(path, tables):
    with open(path, encoding="utf-8") as handle:
        text = handle.read()

    def place(name):
        found = re.search(r"(?i)TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?(?:\w+\.)?[`\"']?" +
                          re.escape(name) + r"[`\"']?[\s(;]", text)
        if not found:
            raise AssertionError(f"{os.path.basename(path)}: no CREATE of {name}")
        return found.start()
    return sorted(tables, key=place)


def check_file(binary, dialect, server, path, rng, work, marked=None):
    """The listing, the messages and an INSERT round trip of every listed table of `path`."""
    label = os.path.basename(path)
    database = check.loaded(server, dialect, path)
    marked = unlisted(path) if marked is None else marked
    tables = [t for t in database.tables() if t not in shadow_tables(database, dialect)]
    expected = in_file_order(path, [t for t in tables if t not in marked])
    result = program.run(binary, dialect, "i", path, os.path.join(work, "l.sql"), [])
    problems = []
    found = program.listings(result.stdout)
    if not found or found[0] != expected:
        problems.append(f"{label}: listing {found[:1]}, the catalog's {expected}")
    # The run ends at the table question, the answers having run out.
    told = result.stderr.decode(errors="replace").replace("\nUnexpected end of input.\n", "")
    if sorted(told.splitlines(keepends=True)) != sorted(marked.values()):
        problems.append(f"{label}: standard error {told!r}, expected {sorted(marked.values())}")
    if set(marked) - set(database.tables()):
        problems.append(f"{label}: the server made no {sorted(set(marked) - set(tables))}")
    if problems:
        return problems
    # A table at a time, in a database of its own: the rows put into a parent are read back
    # from it, and those of its children and partitions too.
    for name in expected:
        database = check.loaded(server, dialect, path)
        table = check.Table(database, dialect, name)
        plan = [(table, check.hostile_rows(rng, table) + check.random_rows(rng, table, 3))]
        problems += check.insert_round_trip(binary, dialect, database, path, plan, work,
                                            f"{label} {name}", listing=expected)
    return problems


def check_dump(binary, dialect, server, path, rng, work):
    """As `check_file`, for the server's own dump of what `path` made, which writes every table
    the server made, those of a query too, and the bookkeeping tables of a virtual table."""
    dump = os.path.join(work, "dump-" + os.path.basename(path))
    with open(dump, "wb") as handle:
        # The shell shows its own sequence table, which no file may create.
        handle.write(re.sub(rb"CREATE TABLE sqlite_sequence\(name,seq\);\n", b"",
                            check.loaded(server, dialect, path).dump()))
    return check_file(binary, dialect, server, dump, rng, work, marked={})


# Typed answers for one table, each column's answers in turn (the refused ones first), and the
# text the server then shows of each value (None: NULL).
TYPED = {
    "postgresql": [
        ("CREATE DOMAIN posint AS integer NOT NULL DEFAULT 7 CHECK (VALUE > 0);\n"
         "CREATE TYPE mood AS ENUM ('sad', 'ok');\nCREATE DOMAIN feeling AS mood;\n"
         "CREATE DOMAIN short AS varchar(3);\nCREATE DOMAIN feelings AS feeling[];\n"
         "CREATE TABLE typed (a integer[], b text[], c varchar(3)[], d integer ARRAY, e mood[],"
         " f posint, g feeling, h short, i feelings, j boolean[][], k numeric(4,1)[],"
         " l posint DEFAULT 3 CHECK (l < 100));\n"),
        "typed",
        [(["{1,x}", "1", "{{1},{2,3}}", "{1,2,NULL, 3 }"], "{1,2,NULL,3}"),
         (['{"a,b","say \\"hi\\"",NULL,"NULL", it\'s ,é}'],
          '{"a,b","say \\"hi\\"",NULL,"NULL",it\'s,é}'),
         (["{abcd}", "{abc,\"\"}"], '{abc,""}'),
         (["{{1,2},{3,4}}"], "{{1,2},{3,4}}"),
         (["{happy}", "{sad,OK}", "{sad,ok}"], "{sad,ok}"),
         (["abc", "\\N", "0", ""], "7"),
         (["meh", "ok"], "ok"),
         (["long", "ab"], "ab"),
         (["{x}", "{}"], "{}"),
         (["{{t,f},{yes}}", "{{t,f},{yes,0}}"], "{{t,f},{t,f}}"),
         (["{123.45}", "{-1.5,2}"], "{-1.5,2.0}"),
         # the column's own DEFAULT and CHECK beside the domain's
         (["500", "-1", ""], "3")],
    ],
    "sqlite": [
        ("CREATE VIRTUAL TABLE boxes USING rtree(id, minx, maxx, +label TEXT, +n);\n"
         "CREATE VIRTUAL TABLE int_boxes USING rtree_i32(id, a, b);\n"),
        "boxes",
        [([""], None), (["\\N", "x", "1.1", "1.5"], "1.5"), (["3e38", "2.5"], "2.5"),
         (["it's"], "it's"), (["5"], "5")],
    ],
}


def typed_round_trip(binary, dialect, server, work):
    """The answers of TYPED go in one INSERT; the stored text is read back."""
    if dialect not in TYPED:
        return []
    text, table, columns = TYPED[dialect]
    path = os.path.join(work, "typed.sql")
    with open(path, "w", encoding="utf-8") as handle:
        handle.write(text)
    database = check.loaded(server, dialect, path)
    answers = [table] + [a for answers, _ in columns for a in answers] + ["y"]
    output = os.path.join(work, "typed-out.sql")
    result = program.run(binary, dialect, "i", path, output, answers)
    if result.status != 0 or result.stderr:
        return [f"typed: the dialogue did not end well: {result.describe()}"]
    problems = []
    refused = [bool(said) for said in program.reasons(result.stdout)]
    wanted = [True] * 0
    for answers, _ in columns:
        wanted += [True] * (len(answers) - 1) + [False]
    if refused != wanted:
        problems.append(f"typed: answers refused {refused}, expected {wanted}")
    outcome = database.run_statements(output)
    if outcome.status != 0 or outcome.stderr:
        with open(output, encoding="utf-8") as handle:
            return problems + [f"typed: refused: {outcome.stderr.decode(errors='replace')}\n"
                               f"{handle.read()}"]
    names = [c.name for c in database.columns(table)]
    cast = "::text" if dialect == "postgresql" else ""
    rows = database.select([database.quote(n) + cast for n in names], database.quote(table))
    stored = [None if cell is None else cell.decode() for cell in rows[0]] if rows else None
    expected = [value for _, value in columns]
    if dialect == "sqlite":
        stored, expected = stored[1:] if stored else stored, expected[1:]
    if stored != expected:
        problems.append(f"typed: stored {stored}, expected {expected}")
    return problems + array_conditions(binary, dialect, database, path, work)


def array_conditions(binary, dialect, database, path, work):
    """An UPDATE and a DELETE whose condition is an array, of the row put in before."""
    if dialect != "postgresql":
        return []
    problems = []
    update = ["typed", "b", "R", "{new}", "a", "{1,2,NULL,3}", "y"]
    delete = ["typed", "R", "b", '{"new"}', "y"]
    for mode, answers, count in (("u", update, "1"), ("d", delete, "0")):
        output = os.path.join(work, f"typed-{mode}.sql")
        result = program.run(binary, dialect, mode, path, output, answers)
        outcome = database.run_statements(output)
        if result.status != 0 or outcome.status != 0 or outcome.stderr:
            problems.append(f"typed -{mode}: {result.describe()} "
                            f"{outcome.stderr.decode(errors='replace')}")
        else:
            left = database.strings("SELECT count(*) FROM typed WHERE b = '{new}'")[0][0]
            if left != count:
                problems.append(f"typed -{mode}: {left} rows with b = {{new}}, not {count}")
    return problems


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    binary, dialect = os.path.abspath(argv[1]), argv[2]
    rng = random.Random(check.SEED)

    def check_sources(server, problems):
        with tempfile.TemporaryDirectory(prefix="tablewright-sources-") as work:
            for path in schema_files(dialect):
                problems += check_file(binary, dialect, server, path, rng, work)
                problems += check_dump(binary, dialect, server, path, rng, work)
            problems += typed_round_trip(binary, dialect, server, work)

    return check.run_part(dialect, "sources", check_sources)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
