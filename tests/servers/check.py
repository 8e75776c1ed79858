"""Proof against the real servers, one dialect and one part per run.

usage: check.py TABLEWRIGHT DIALECT PART

PART is one of
  catalog  the corpus loads into the server; the server's dump of it loads again into the same
           tables and columns; the catalog shows what the corpus declares
  insert   the program's listing and value prompts for the corpus and for the server's dump are
           the catalog's; its INSERT statements, random and hostile answers, run in the server's
           own client and give back every value as typed; refused answers are asked again
  change   UPDATE and DELETE statements change exactly the rows that their condition names

A server that is not installed skips the run with one line (exit status 77), except where CI=true,
where it fails. While the program has no dialect mode the program-driven parts skip the same way,
unless TABLEWRIGHT_DIALECT_REQUIRED=1. TABLEWRIGHT_SEED picks another seed for the answers.
"""

import os
import random
import re
import sys
import tempfile
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import program  # noqa: E402
import servers  # noqa: E402
import values  # noqa: E402
from values import ANY, NULL  # noqa: E402

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
SEED = int(os.environ.get("TABLEWRIGHT_SEED", "15"))

# The corpus's tables in the order its file declares them.
CORPUS_TABLES = {
    "mariadb": ["customer", "integers", "order", "MixedCase", "café", "defaults", "journal"],
    "postgresql": ["customer", "integers", "order", "MixedCase", "café", "defaults", "journal",
                   "other.thing"],
    "sqlite": ["customer", "integers", "order", "MixedCase", "café", "defaults", "journal"],
}

# What the catalog must show of some columns: the catalog reader's own proof.
CATALOG_FACTS = {
    "mariadb": [("customer", "id", "filled", True), ("customer", "twice", "generated", True),
                ("order", "label", "generated", True), ("order", "customer_id", "references",
                                                        True),
                ("customer", "mood", "members", ["sad", "ok", "it's"]),
                ("café", "doc", "type", "json"), ("customer", "Name", "nullable", False),
                ("MixedCase", "back`tick", "type", "char(5)")],
    "postgresql": [("customer", "id", "filled", True), ("order", "oid", "always_identity", True),
                   ("integers", "by_default", "always_identity", False),
                   ("integers", "by_default", "filled", True),
                   ("customer", "twice", "generated", True),
                   ("customer", "feeling", "members", ["sad", "ok", "it's"]),
                   ("other.thing", "note", "default", "'n/a'::text"),
                   ("MixedCase", 'quote"d', "type", "character(5)")],
    "sqlite": [("customer", "id", "filled", True), ("customer", "twice", "generated", True),
               ("order", "label", "generated", True), ("order", "oid", "filled", False),
               ("journal", "id", "filled", True), ("customer", "untyped", "type", ""),
               ("order", "customer_id", "references", True)],
}


class Skip(Exception):
    pass


def corpus_path(dialect):
    return os.path.join(HERE, "corpus", f"{dialect}.sql")


def loaded(server, dialect, path=None):
    """A new database with the corpus, or another schema file, loaded by the server's client."""
    database = server.database()
    outcome = database.run_file(path or corpus_path(dialect))
    if outcome.status != 0 or outcome.stderr:
        raise AssertionError(f"{path or corpus_path(dialect)} does not load: status "
                             f"{outcome.status}: {outcome.stderr.decode(errors='replace')}")
    return database


def file_order(text: str, dialect: str, tables):
    """The tables in the order the file creates them, each found by its CREATE TABLE."""
    def spelling(name):
        forms = [f"(?i:{re.escape(name)})", re.escape('"' + name.replace('"', '""') + '"')]
        if dialect != "postgresql":
            forms.append(re.escape("`" + name.replace("`", "``") + "`"))
        if dialect == "sqlite":
            forms.append(re.escape(f"[{name}]"))
        return "(?:" + "|".join(forms) + ")"

    positions = {}
    for table in tables:
        schema, name = table.split(".", 1) if "." in table else ("public", table)
        prefix = f"(?:{spelling(schema)}\\s*\\.\\s*)" + ("?" if schema == "public" else "")
        if dialect != "postgresql":
            prefix = ""
        pattern = (r"(?i:CREATE\s+(?:(?:GLOBAL|LOCAL)\s+)?(?:TEMP(?:ORARY)?\s+|UNLOGGED\s+)?"
                   r"TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?)" + prefix + spelling(name) + r"\s*\(")
        found = re.search(pattern, text)
        if not found:
            raise AssertionError(f"no CREATE TABLE for {table} in the file")
        positions[table] = found.start()
    return sorted(tables, key=positions.get)


# ------------------------------------------------------------------------------------ catalog

def check_catalog(binary, dialect, server):
    problems = []
    database = loaded(server, dialect)
    tables = database.tables()
    expected = CORPUS_TABLES[dialect]
    if sorted(tables) != sorted(expected):
        problems.append(f"catalog tables {sorted(tables)}, the corpus declares {sorted(expected)}")
    with open(corpus_path(dialect), encoding="utf-8") as handle:
        if file_order(handle.read(), dialect, expected) != expected:
            problems.append("the corpus's tables are found out of their file order")
    columns = {table: database.columns(table) for table in tables}
    for table, column, attribute, value in CATALOG_FACTS[dialect]:
        found = [c for c in columns.get(table, []) if c.name == column]
        if not found or getattr(found[0], attribute) != value:
            problems.append(f"{table}.{column}: {attribute} should be {value!r}, catalog: "
                            f"{found[0] if found else 'no such column'}")
    dump = database.dump()
    with tempfile.TemporaryDirectory(prefix="tablewright-dump-") as work:
        path = os.path.join(work, "dump.sql")
        with open(path, "wb") as handle:
            # The shell shows its own sequence table, which no file may create.
            handle.write(re.sub(rb"CREATE TABLE sqlite_sequence\(name,seq\);\n", b"", dump))
        again = loaded(server, dialect, path)
        if sorted(again.tables()) != sorted(tables):
            problems.append(f"the dump loads as {sorted(again.tables())}, not {sorted(tables)}")
        for table in tables:
            if again.columns(table) != columns[table]:
                problems.append(f"{table}: the dump's columns differ:\n  {columns[table]}\n  "
                                f"{again.columns(table)}")
    try:
        file_order(dump.decode(), dialect, tables)
    except AssertionError as error:
        problems.append(f"the dump: {error}")
    return problems


# -------------------------------------------------------------------------- program helpers

def require_dialect_mode(binary, dialect, mode, schema, work):
    result = program.run(binary, dialect, mode, schema, os.path.join(work, "probe.sql"), [])
    if program.lacks_dialect_mode(result):
        message = (f"the program has no --dialect mode for -{mode} yet "
                   "(it printed its usage screen)")
        if os.environ.get("TABLEWRIGHT_DIALECT_REQUIRED") == "1":
            raise AssertionError(message)
        raise Skip(message)
    return result


class Planned:
    """One answered column of one statement: the answers given and the value then stored."""

    def __init__(self, answers, expected):
        self.answers, self.expected = answers, expected


def empty_means(column):
    """What an empty answer stores; a ValueError when the column must be asked again."""
    if column.filled:
        return ANY
    if column.default is not None:
        return values.default_value(column)
    if column.nullable:
        return None
    raise ValueError(column.name)


def expectation(column, answer):
    if answer == "":
        return empty_means(column)
    if answer == NULL:
        return None
    return values.typed_value(answer)


class Table:
    """A table of the catalog with what the dialogue asks of it."""

    def __init__(self, database, dialect, name):
        self.name = name
        self.columns = [c for c in database.columns(name) if not c.generated]
        self.kinds = [values.kind_of(dialect, c) for c in self.columns]
        self.readback = [values.readback(dialect, kind, database.quote(column.name))
                         for column, kind in zip(self.columns, self.kinds)]
        self.used = [set() for _ in self.columns]

    def fresh(self, rng, index):
        """A random valid answer for a column, unlike those given before where possible."""
        column, kind = self.columns[index], self.kinds[index]
        if column.filled:
            return ""
        if column.references:
            return NULL if column.nullable else ""
        for _ in range(20):
            answer = values.random_answer(rng, kind)
            if answer not in self.used[index]:
                break
        self.used[index].add(answer)
        return answer

    def hostile(self, index):
        column, kind = self.columns[index], self.kinds[index]
        if column.filled:
            return [""]
        if column.references:
            return [NULL, ""] if column.nullable else []
        found = values.hostile_answers(kind)
        if kind.name == "boolean" and kind.bits:  # MariaDB's tinyint(1)
            found = ["0", "1"]
        found += [NULL] if column.nullable else []
        try:
            empty_means(column)
            found.append("")
        except ValueError:
            pass
        for answer in found:
            self.used[index].add(answer)
        return found

    def invalid(self, index):
        column, kind = self.columns[index], self.kinds[index]
        if column.always_identity:
            return ["5"]
        if column.filled:
            return []
        found = [] if column.references else values.invalid_answers(kind)
        if kind.name == "boolean" and kind.bits:
            found = ["maybe", "128"]
        if not column.nullable:
            found.append(NULL)
            try:
                empty_means(column)
            except ValueError:
                found.append("")
        return found


def random_rows(rng, table, count):
    return [[Planned([answer], expectation(column, answer)) for column, answer in
             ((column, table.fresh(rng, index)) for index, column in enumerate(table.columns))]
            for _ in range(count)]


def hostile_rows(rng, table):
    lists = [table.hostile(index) for index in range(len(table.columns))]
    rows = []
    for row in range(max([len(found) for found in lists] + [1])):
        planned = []
        for index, column in enumerate(table.columns):
            answer = lists[index][row] if row < len(lists[index]) else table.fresh(rng, index)
            planned.append(Planned([answer], expectation(column, answer)))
        rows.append(planned)
    return rows


def invalid_rows(rng, table):
    lists = [table.invalid(index) for index in range(len(table.columns))]
    rows = []
    for row in range(max([len(found) for found in lists] + [0])):
        planned = []
        for index, column in enumerate(table.columns):
            answer = table.fresh(rng, index)
            wrong = [lists[index][row]] if row < len(lists[index]) else []
            planned.append(Planned(wrong + [answer], expectation(column, answer)))
        rows.append(planned)
    return rows


def snapshot(database, table):
    return Counter(database.select(table.readback, database.quote(table.name)))


def unmatched(table, expected_rows, actual_rows):
    """The expected rows that no stored row matches, and the stored rows left over."""
    left = list(actual_rows)
    missing = []
    for expected in expected_rows:
        for at, actual in enumerate(left):
            if all(values.matches(kind, want, cell)
                   for kind, want, cell in zip(table.kinds, expected, actual)):
                del left[at]
                break
        else:
            missing.append(expected)
    return missing, left


def show(row):
    return tuple("ANY" if cell is ANY else cell for cell in row)


def insert_round_trip(binary, dialect, database, schema, plans, work, label):
    """Runs one dialogue of INSERT statements, runs its file in the server and reads back."""
    problems = []
    tables = database.tables()
    before = {table.name: snapshot(database, table) for table, _ in plans}
    answers, asked, refused = [], [], []
    statements = [(table, row) for table, rows in plans for row in rows]
    for number, (table, row) in enumerate(statements):
        answers.append(table.name)
        for column, planned in zip(table.columns, row):
            answers += planned.answers
            asked += [column.name] * len(planned.answers)
            refused += [True] * (len(planned.answers) - 1) + [False]
        answers.append("y" if number == len(statements) - 1 else "n")
    output = os.path.join(work, f"out-{label}.sql")
    result = program.run(binary, dialect, "i", schema, output, answers)
    if result.status != 0 or result.stderr:
        problems.append(f"{label}: the dialogue did not end well: {result.describe()}")
    if program.prompts(result.stdout) != asked:
        problems.append(f"{label}: value prompts "
                        f"{program.first_difference(asked, program.prompts(result.stdout))}")
    elif any(not said for said, was_refused in zip(program.reasons(result.stdout), refused)
             if was_refused):
        problems.append(f"{label}: an answer was asked again without a reason shown")
    expected_listing = file_order(open(schema, encoding="utf-8").read(), dialect, tables)
    for found in program.listings(result.stdout):
        if found != expected_listing:
            problems.append(f"{label}: listing {found}, expected {expected_listing}")
            break
    if problems or not os.path.exists(output):
        return problems + ([] if os.path.exists(output) else [f"{label}: no output file"])
    with open(output, "rb") as handle:
        problems += [f"{label}: output file: {p}" for p in program.output_file_problems(
            handle.read())]
    outcome = database.run_file(output)
    if outcome.status != 0 or outcome.stderr:
        return problems + [f"{label}: the server's client refused the file: status "
                           f"{outcome.status}: {outcome.stderr.decode(errors='replace')}"]
    if database.tables() != tables:
        problems.append(f"{label}: tables after the run {database.tables()}, before {tables}")
    for table, rows in plans:
        added = list((snapshot(database, table) - before[table.name]).elements())
        missing, extra = unmatched(table, [[p.expected for p in row] for row in rows], added)
        for row in missing:
            problems.append(f"{label}: {table.name}: no stored row matches {show(row)}")
        for row in extra:
            problems.append(f"{label}: {table.name}: a stored row not expected: {row}")
    return problems


def check_insert(binary, dialect, server):
    problems = []
    rng = random.Random(SEED)
    with tempfile.TemporaryDirectory(prefix="tablewright-servers-") as work:
        database = loaded(server, dialect)
        dump_path = os.path.join(work, "dump.sql")
        with open(dump_path, "wb") as handle:
            handle.write(database.dump())
        require_dialect_mode(binary, dialect, "i", corpus_path(dialect), work)
        tables = database.tables()
        for schema in (corpus_path(dialect), dump_path):
            with open(schema, encoding="utf-8") as handle:
                expected = file_order(handle.read(), dialect, tables)
            result = program.run(binary, dialect, "i", schema, os.path.join(work, "l.sql"), [])
            found = program.listings(result.stdout)
            if not found or found[0] != expected:
                problems.append(f"{os.path.basename(schema)}: listing {found[:1]}, "
                                f"the catalog's tables in file order {expected}")
        for label, schema in (("corpus", corpus_path(dialect)), ("dump", dump_path)):
            target = loaded(server, dialect)
            shapes = [Table(target, dialect, name) for name in tables]
            plans = [(table, hostile_rows(rng, table) + random_rows(rng, table, 3))
                     for table in shapes]
            problems += insert_round_trip(binary, dialect, target, schema, plans, work, label)
        target = loaded(server, dialect)
        shapes = [Table(target, dialect, name) for name in tables]
        plans = [(table, invalid_rows(rng, table)) for table in shapes]
        problems += insert_round_trip(binary, dialect, target, corpus_path(dialect),
                                      [(t, rows) for t, rows in plans if rows], work, "refused")
    return problems


# ---------------------------------------------------------------------- UPDATE and DELETE

def update_answers(table, column, value, condition=None):
    """The UPDATE dialogue: table, column, C or R, the new value, for R the condition."""
    if condition is None:
        return [table, column, "C", value]
    return [table, column, "R", value, condition[0], condition[1]]


def delete_answers(table, condition=None):
    """The DELETE dialogue: table, T or R, for R the condition column and its value."""
    return [table, "T"] if condition is None else [table, "R", condition[0], condition[1]]


def changed(table, rows, column=None, value=None, condition=None, delete=False):
    """The rows a statement should leave: those its condition names set or deleted."""
    result = []
    for row in rows:
        named = True
        if condition is not None:
            at = [c.name for c in table.columns].index(condition[0])
            want = None if condition[1] == NULL else values.typed_value(condition[1])
            named = values.matches(table.kinds[at], want, row[at])
        if named and delete:
            continue
        if named and column is not None:
            at = [c.name for c in table.columns].index(column)
            row = row[:at] + (value,) + row[at + 1:]
        result.append(row)
    return result


def change_round_trip(binary, dialect, database, table, mode, answers, expected, work, label):
    """One UPDATE or DELETE dialogue run in the server; the table must hold `expected`."""
    output = os.path.join(work, f"out-{label}.sql")
    result = program.run(binary, dialect, mode, corpus_path(dialect), output, answers + ["y"])
    if result.status != 0 or result.stderr:
        return [f"{label}: the dialogue did not end well: {result.describe()}"]
    with open(output, "rb") as handle:
        problems = [f"{label}: output file: {p}" for p in program.output_file_problems(
            handle.read())]
    outcome = database.run_file(output)
    if outcome.status != 0 or outcome.stderr:
        return problems + [f"{label}: the server's client refused the file: "
                           f"{outcome.stderr.decode(errors='replace')}"]
    after = list(snapshot(database, table).elements())
    missing, extra = unmatched(table, expected, after)
    problems += [f"{label}: {table.name}: no row left matches {show(row)}" for row in missing]
    problems += [f"{label}: {table.name}: a row not expected: {row}" for row in extra]
    return problems


def check_change(binary, dialect, server):
    """For each table: rows put in by the program, then an UPDATE of each column on the rows
    that a condition on the next column names (a stored value or NULL), then a DELETE of the
    rows that a condition names; each checked by reading the whole table back."""
    problems = []
    rng = random.Random(SEED)
    with tempfile.TemporaryDirectory(prefix="tablewright-servers-") as work:
        require_dialect_mode(binary, dialect, "u", corpus_path(dialect), work)
        require_dialect_mode(binary, dialect, "d", corpus_path(dialect), work)
        database = loaded(server, dialect)
        shapes = [Table(database, dialect, name) for name in database.tables()]
        plans = [(table, hostile_rows(rng, table)) for table in shapes]
        problems += insert_round_trip(binary, dialect, database, corpus_path(dialect), plans,
                                      work, "rows")
        if problems:
            return problems
        for table in shapes:
            settable = [i for i, c in enumerate(table.columns) if not c.filled]
            if not settable:
                continue
            for step, index in enumerate(settable):
                column, kind = table.columns[index], table.kinds[index]
                rows = [tuple(row) for row in snapshot(database, table).elements()]
                where = table.columns[settable[(step + 1) % len(settable)]]
                at = table.columns.index(where)
                picked = rows[rng.randrange(len(rows))][at] if rows else None
                condition_value = values.answer_for(table.kinds[at], picked)
                value = values.random_answer(rng, kind)
                condition = (where.name, condition_value)
                problems += change_round_trip(
                    binary, dialect, database, table, "u",
                    update_answers(table.name, column.name, value, condition),
                    changed(table, rows, column.name, values.typed_value(value), condition),
                    work, f"update {table.name}.{column.name}")
            rows = [tuple(row) for row in snapshot(database, table).elements()]
            if rows:
                where = table.columns[settable[0]]
                picked = rows[0][table.columns.index(where)]
                condition = (where.name, values.answer_for(table.kinds[settable[0]], picked))
                problems += change_round_trip(
                    binary, dialect, database, table, "d", delete_answers(table.name, condition),
                    changed(table, rows, condition=condition, delete=True), work,
                    f"delete {table.name}")
    return problems


PARTS = {"catalog": check_catalog, "insert": check_insert, "change": check_change}


def main(argv):
    if len(argv) != 4 or argv[3] not in PARTS:
        print(__doc__)
        return 2
    binary, dialect, part = os.path.abspath(argv[1]), argv[2], argv[3]
    try:
        with servers.server(dialect) as server:
            problems = PARTS[part](binary, dialect, server)
    except servers.Unavailable as missing:
        if os.environ.get("CI") == "true":
            print(f"FAIL {dialect}: {missing}")
            return 1
        print(f"SKIPPED {dialect}: {missing}")
        return SKIP
    except Skip as reason:
        print(f"SKIPPED {dialect} {part}: {reason}")
        return SKIP
    except AssertionError as error:
        problems = [str(error)]
    for problem in problems:
        print("FAIL " + problem.replace("\n", "\n  "))
    print(f"{dialect} {part}: {'ok' if not problems else f'{len(problems)} problems'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
