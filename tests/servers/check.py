"""Proof against the real servers, one dialect and one part per run.

usage: check.py TABLEWRIGHT DIALECT PART

PART is one of
  catalog  the corpus loads into the server; the server's dump of it loads again into the same
           tables and columns; the catalog shows what the corpus declares
  insert   the program's listing and value prompts for the corpus and for the server's dump are
           the catalog's; its INSERT statements, random and hostile answers, run in the server's
           own client and give back every value as typed; refused answers are asked again
  schemas  each small schema file of schemas/: the listing is the catalog's tables, and INSERT,
           UPDATE and DELETE statements with names typed as the server reads them round-trip
  change   UPDATE statements of rows and of a whole column, DELETE statements of rows and of a
           whole table, with hostile values and a condition on every kind of column (NULL and
           typed approximate numbers too, short decimals such as 0.1 on every approximate
           column), change exactly the rows they name; wrong table and
           column names, letters and values are asked again
  transaction  files written with --transaction, run by the server's own client in every way
           the README names: a complete run commits all of its statements; one with a statement
           that the server refuses, or that ended before its COMMIT, changes nothing; a refused
           statement taken back with u leaves the rest to commit; with -a each run is a
           transaction of its own
  keys     UPDATE and DELETE statements whose condition is the key that the server's dump
           declares (a composite primary key, a one-column one, a unique index) change exactly
           the row named; a condition on columns that are no key is told, and changes every row
           it names
  verdicts single answers at the edges of what the server takes (ranges, JSON, uuid, CHECKs,
           enum labels): the program takes each exactly when the server does

The statements of insert and change run under the server's defaults, then again in sessions
that set what changes how a string literal is read (MariaDB's NO_BACKSLASH_ESCAPES, PostgreSQL's
standard_conforming_strings = off); they must mean the same there, and a canary table that the
hostile answers try to drop must outlive every run.

A server that is not installed skips the run with one line (exit status 77), except where CI=true,
where it fails. TABLEWRIGHT_SEED picks another seed for the answers; TABLEWRIGHT_SHOW=1 names
each UPDATE and DELETE statement as it is checked.
"""

import os
import random
import re
import sys
import tempfile
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import program  # noqa: E402
import schemas  # noqa: E402
import servers  # noqa: E402
import values  # noqa: E402
import verdicts  # noqa: E402
from values import ANY, NULL  # noqa: E402

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
SEED = int(os.environ.get("TABLEWRIGHT_SEED", "15"))

# The corpus's tables in the order its file declares them.
CORPUS_TABLES = {
    "mariadb": ["customer", "integers", "order", "MixedCase", "café", "defaults", "journal"],
    "postgresql": ["customer", "integers", "order", "MixedCase", "café", "defaults", "journal",
                   "other.thing", "after_gexec", "after_gset", "after_semicolon",
                   "after_separator"],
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


def corpus_path(dialect):
    return os.path.join(HERE, "corpus", f"{dialect}.sql")


def loaded(server, dialect, path=None, setting=""):
    """A new database with the corpus, or another schema file, loaded by the server's client;
    the program's statements run there under `setting`."""
    database = server.database()
    database.setting = setting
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
    return problems + check_nul(binary, dialect, server)


# A NUL byte in a word: the MariaDB client refuses it, psql and sqlite3 cut its line there, so
# that the server never gets the text as written, and neither table of the line nor the one
# after it is made.
NUL_DUMP = (b"CREATE TABLE before_nul (a integer);\nCREATE\0 TABLE cut (a integer);\n"
            b"CREATE TABLE after_nul (b integer);\n")


def check_nul(binary, dialect, server):
    """The client does not make the statement of a NUL byte, and the program stops there."""
    problems = []
    database = server.database()
    database.run_bytes(NUL_DUMP)
    if database.tables() != ["before_nul"]:
        problems.append(f"a NUL byte: the client made {database.tables()}, not before_nul alone")
    with tempfile.TemporaryDirectory(prefix="tablewright-nul-") as work:
        path = os.path.join(work, "nul.sql")
        with open(path, "wb") as handle:
            handle.write(NUL_DUMP)
        result = program.run(binary, dialect, "i", path, os.path.join(work, "o.sql"), [])
    refused = f"{path}:2:7: a NUL byte, which the server's client does not pass on\n".encode()
    if result.status != 1 or result.stderr != refused:
        problems.append(f"a NUL byte is not refused at 2:7: {result.describe()}")
    return problems


# -------------------------------------------------------------------------- program helpers

def require_dialect_mode(binary, dialect, mode, schema, work):
    result = program.run(binary, dialect, mode, schema, os.path.join(work, "probe.sql"), [])
    if program.lacks_dialect_mode(result):
        raise AssertionError(f"the program has no --dialect mode for -{mode} "
                             "(it printed its usage screen)")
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


def matched(kinds, expected_rows, actual_rows):
    """The expected rows that no stored row matches, and the stored rows left over, each stored
    row matching one expected row at most (a matching as large as there is)."""
    fits = [[j for j, actual in enumerate(actual_rows)
             if all(values.matches(kind, want, cell)
                    for kind, want, cell in zip(kinds, expected, actual))]
            for expected in expected_rows]
    owner = {}

    def place(i, seen):
        for j in fits[i]:
            if j not in seen:
                seen.add(j)
                if j not in owner or place(owner[j], seen):
                    owner[j] = i
                    return True
        return False

    missing = [row for i, row in enumerate(expected_rows) if not place(i, set())]
    return missing, [row for j, row in enumerate(actual_rows) if j not in owner]


def unmatched(table, expected_rows, actual_rows):
    return matched(table.kinds, expected_rows, actual_rows)


def show(row):
    return tuple("ANY" if cell is ANY else "WILD" if cell is values.WILD else cell
                 for cell in row)


def setting_label(label, database):
    return f"{label} ({database.setting.strip().rstrip(';')})" if database.setting else label


def insert_round_trip(binary, dialect, database, schema, plans, work, label, listing=None):
    """Runs one dialogue of INSERT statements, runs its file in the server under the database's
    setting and reads back; the canary must live through it. The listing must be `listing`, or
    else the catalog's tables in the order the file creates them."""
    problems = []
    label = setting_label(label, database)
    database.make_canary()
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
    if result.status != 0 or (result.stderr and listing is None):
        problems.append(f"{label}: the dialogue did not end well: {result.describe()}")
    if program.prompts(result.stdout) != asked:
        problems.append(f"{label}: value prompts "
                        f"{program.first_difference(asked, program.prompts(result.stdout))}")
    elif any(not said for said, was_refused in zip(program.reasons(result.stdout), refused)
             if was_refused):
        problems.append(f"{label}: an answer was asked again without a reason shown")
    expected_listing = listing or file_order(open(schema, encoding="utf-8").read(), dialect,
                                             tables)
    for found in program.listings(result.stdout):
        if found != expected_listing:
            problems.append(f"{label}: listing {found}, expected {expected_listing}")
            break
    if problems or not os.path.exists(output):
        return problems + ([] if os.path.exists(output) else [f"{label}: no output file"])
    with open(output, "rb") as handle:
        problems += [f"{label}: output file: {p}" for p in program.output_file_problems(
            handle.read())]
    outcome = database.run_statements(output)
    if not database.has_canary():
        problems.append(f"{label}: the table {servers.CANARY} was dropped")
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
        for setting in servers.LITERAL_SETTINGS[dialect]:
            for label, schema in (("corpus", corpus_path(dialect)), ("dump", dump_path)):
                target = loaded(server, dialect, setting=setting)
                shapes = [Table(target, dialect, name) for name in tables]
                plans = [(table, hostile_rows(rng, table) + random_rows(rng, table, 3))
                         for table in shapes]
                problems += insert_round_trip(binary, dialect, target, schema, plans, work,
                                              label)
        target = loaded(server, dialect)
        shapes = [Table(target, dialect, name) for name in tables]
        plans = [(table, invalid_rows(rng, table)) for table in shapes]
        problems += insert_round_trip(binary, dialect, target, corpus_path(dialect),
                                      [(t, rows) for t, rows in plans if rows], work, "refused")
    return problems


# ---------------------------------------------------------------------- UPDATE and DELETE

# The questions of the UPDATE and DELETE dialogues, as the program prints them.
TABLE_PROMPT = b"\nType in the name of the table you want to make a query for ["
SET_PROMPT = b"\nWhat column do you want to update? "
COLUMN_OR_ROWS = b"\nWould you like to update the entire [C]olumn or only specific [R]ow(s)? "
VALUE_PROMPT = b"\nNow type in the information to update \""
UPDATE_WHERE = b"\nWhat column contains the information unique to the row(s) you want to update? "
TABLE_OR_ROWS = b"\nDo you want to delete the whole [T]able or only certain [R]ow(s)? "
DELETE_WHERE = (b"\nWhat column contains unique information about the row(s) that you want to "
                b"delete? ")
CONDITION_PROMPT = b"\nNow type in the information that is unique in that column (datatype "

NO_SUCH_TABLE = ("no such table", b'There is no table "no such table"')
NO_SUCH_COLUMN = ("nope", b'There is no column "nope"')
NO_LETTERS = [("X", b"Please answer "), ("", b"Please answer ")]


class Dialogue:
    """The questions of one statement, each with the answer taken and the answers before it
    that must be refused, each with what the program says about it (None: any reason)."""

    def __init__(self):
        self.questions = []

    def ask(self, prompt, answer, refused=()):
        self.questions.append((prompt, [wrong for wrong, _ in refused] + [answer],
                               [reason for _, reason in refused if reason]))
        return self

    def answers(self):
        return [answer for _, answers, _ in self.questions for answer in answers] + ["y"]

    def problems(self, stdout):
        found = []
        for prompt, answers, reasons in self.questions:
            if stdout.count(prompt) != len(answers):
                found.append(f"{prompt.decode().strip()!r} asked {stdout.count(prompt)} times "
                             f"for the answers {answers!r}")
            found += [f"no {reason.decode()!r} shown" for reason in reasons
                      if reason not in stdout]
        return found


def any_reason(answers):
    return [(answer, None) for answer in answers]


class Full:
    """A table with every column, generated ones too, as UPDATE and DELETE see it."""

    def __init__(self, database, dialect, name):
        self.name, self.dialect = name, dialect
        self.quoted = database.quote(name)
        self.columns = database.columns(name)
        self.kinds = [values.kind_of(dialect, c) for c in self.columns]
        self.readback = [values.readback(dialect, kind, database.quote(column.name))
                         for column, kind in zip(self.columns, self.kinds)]

    def rows(self, database):
        return database.select(self.readback, self.quoted)


def server_compared(table, at):
    """Whether the server's collation decides which text is equal (MariaDB's is case- and
    accent-blind and ignores trailing blanks): the test then asks the server with its own
    literal of the exact bytes."""
    return table.dialect == "mariadb" and table.kinds[at].name in ("string", "enum", "json")


def naming(database, table, at, candidates):
    """The table's rows, and for each candidate condition answer on column `at` which rows it
    names."""
    quoted = database.quote(table.columns[at].name)
    extra = []
    if server_compared(table, at):
        extra = [f"{quoted} = _utf8mb4 X'"
                 f"{values.typed_value(a).encode('utf-8', 'surrogateescape').hex()}'"
                 for a in candidates if a != NULL]
    rows = database.select(table.readback + extra, table.quoted)
    width, named, column = len(table.columns), {}, len(table.columns)
    for answer in candidates:
        if answer == NULL:
            named[answer] = [row[at] is None for row in rows]
        elif extra:
            named[answer] = [row[column] == b"1" for row in rows]
            column += 1
        else:
            want = values.typed_value(answer)
            named[answer] = [row[at] is not None and values.matches(table.kinds[at], want, row[at])
                             for row in rows]
    return [row[:width] for row in rows], named


def condition_candidates(table, at, rows, rng, prefer_null):
    """Answers that name rows of column `at`: NULL, the hostile answers of its kind, which
    were typed into the rows, and stored values read back."""
    kind = table.kinds[at]
    stored = [row[at] for row in rows]
    typed = []
    if kind.name in ("string", "single", "double", "decimal", "enum"):
        typed = [a for a in values.hostile_answers(kind) if a != NULL]
        rng.shuffle(typed)
        # First the numbers that a 4-byte float does not hold exactly as typed.
        typed.sort(key=lambda answer: not inexact_single(kind, answer))
    present = [values.answer_for(kind, value) for value in stored if value is not None]
    found = typed + rng.sample(present, min(4, len(present)))
    if any(value is None for value in stored):
        found = [NULL] + found if prefer_null else found + [NULL]
    return list(dict.fromkeys(found))


def inexact_single(kind, answer):
    """Whether a 4-byte float column holds a value that no short decimal names exactly as a
    double: the row typed is found only when the value is compared as a float."""
    if kind.name != "single":
        return False
    stored = values.single(float(answer))
    shortest = next(float(f"{stored:.{digits}g}") for digits in range(1, 10)
                    if values.single(float(f"{stored:.{digits}g}")) == stored)
    return shortest != stored


def pick_condition(database, table, at, rng, prefer_null, most=None, only=None):
    """A condition answer on column `at` that names some rows but not all of them (all, when
    nothing else does), at most `most`, one of `only` where given; the rows before and which
    ones it names."""
    rows = table.rows(database)
    candidates = only or condition_candidates(table, at, rows, rng, prefer_null)
    rows, named = naming(database, table, at, candidates)
    fitting = [a for a in candidates if 0 < sum(named[a]) and (most is None or
                                                             sum(named[a]) <= most)]
    proper = [a for a in fitting if sum(named[a]) < len(rows)]
    if not (proper or fitting):
        return None, rows, None
    answer = (proper or fitting)[0]
    return answer, rows, named[answer]


def answers_for_value(dialect, column, kind):
    """Valid new values for a column: the edges of its kind, NULL and the empty answer where
    they are taken."""
    found = values.hostile_answers(kind)
    if kind.name == "boolean" and kind.bits:  # MariaDB's tinyint(1)
        found = ["0", "1"]
    found += [NULL] if column.nullable else []
    if dialect != "sqlite" or (column.default is None and not column.filled):
        try:
            empty_means(column)
            found.append("")
        except ValueError:
            pass
    return found


def refused_values(dialect, column, kind):
    """New values the dialogue refuses and asks again."""
    found = values.invalid_answers(kind)[:2]
    if kind.name == "boolean" and kind.bits:
        found = ["maybe", "128"]
    if not column.nullable:
        found.append(NULL)
    if dialect == "sqlite" and column.default is not None:
        found.append("")  # an UPDATE there has no DEFAULT to set
    return found


def new_value(database, table, at, count, rng, step):
    """A new value for column `at` of the `count` rows named that the constraints take: a key
    of the table referred to, a value no other row holds for a unique column; None when there
    is none."""
    column, kind = table.columns[at], table.kinds[at]
    if column.filled:
        return "" if table.dialect != "sqlite" else None
    if column.target:
        keys = [key.decode() for (key,) in database.select(
            [database.quote(column.target[1])], database.quote(column.target[0])) if key]
        choices = ([NULL] if column.nullable else []) + keys
        return choices[step % len(choices)] if choices else None
    if column.unique:
        if count > 1:
            return NULL if column.nullable else None
        taken = {row[at] for row in table.rows(database)}
        for _ in range(50):
            if kind.name == "string":
                answer = f"O'Brien\\ #{step}.{rng.randrange(10 ** 6)}"[:kind.length or 80]
            else:
                answer = values.random_answer(rng, kind)
            if not any(values.matches(kind, answer, cell) for cell in taken if cell):
                return answer
        return None
    found = answers_for_value(table.dialect, column, kind)
    return found[step % len(found)] if step % 4 else values.random_answer(rng, kind)


class Coverage:
    """What the conditions covered, so that the part cannot pass on fewer cases unseen."""

    def __init__(self):
        self.kinds, self.null, self.typed_approximate, self.forms = set(), False, set(), set()
        self.short_decimal = set()  # (table.column, "update" or "delete")

    def prefers_null(self, table, at, step):
        """NULL, every other time, for a kind that was compared with a value already (a typed
        one for an approximate number)."""
        kind = table.kinds[at].name
        if kind in ("single", "double"):
            return step % 2 == 1 and f"{table.name}.{table.columns[at].name}" in \
                self.typed_approximate
        return step % 2 == 1 and kind in self.kinds

    def condition(self, table, at, answer, form):
        if answer == NULL:
            self.null = True
            return
        self.kinds.add(table.kinds[at].name)
        kind = table.kinds[at]
        # A short decimal that proves the comparison: for a 4-byte float, one it does not hold.
        if kind.name in ("single", "double") and answer in values.SHORT_DECIMALS and (
                kind.name == "double" or inexact_single(kind, answer)):
            self.short_decimal.add((f"{table.name}.{table.columns[at].name}", form))
        # A number as a user types it, not as the server shows it.
        if kind.name in ("single", "double") and answer in values.hostile_answers(kind) and (
                kind.name == "double" or inexact_single(kind, answer)):
            self.typed_approximate.add(f"{table.name}.{table.columns[at].name}")

    def problems(self, shapes):
        found = []
        wanted = {kind.name for table in shapes for kind in table.kinds}
        if wanted - self.kinds:
            found.append(f"no condition on a column of kind {sorted(wanted - self.kinds)}")
        if not self.null:
            found.append("no condition with \\N")
        approximate = {f"{t.name}.{c.name}" for t in shapes for c, k in zip(t.columns, t.kinds)
                       if k.name in ("single", "double")}
        if approximate - self.typed_approximate:
            found.append(f"no typed condition on {sorted(approximate - self.typed_approximate)}")
        for form in ("update", "delete"):
            short = {column for column, done in self.short_decimal if done == form}
            if approximate - short:
                found.append(f"no {form} with a short decimal as the condition on "
                             f"{sorted(approximate - short)}")
        for form in ("update rows", "update column", "delete rows", "delete table"):
            if form not in self.forms:
                found.append(f"no {form} statement")
        return found


def expected_after(table, rows, named, at=None, value=None, delete=False):
    """The rows a statement should leave: those it names set or gone, the others as they were.
    Generated and ON UPDATE columns of a changed row may take any value."""
    result = []
    for row, is_named in zip(rows, named):
        if not is_named:
            result.append(list(row))
        elif not delete:
            changed = [values.WILD if c.generated or c.on_update else cell
                       for c, cell in zip(table.columns, row)]
            changed[at] = value
            result.append(changed)
    return result


def change_round_trip(binary, dialect, database, table, mode, dialogue, expected, work, label):
    """Runs one UPDATE or DELETE dialogue, its file in the server under the database's setting;
    the table must then hold exactly the `expected` rows, and the canary must live."""
    label = setting_label(label, database)
    output = os.path.join(work, "change.sql")
    result = program.run(binary, dialect, mode, corpus_path(dialect), output, dialogue.answers())
    if result.status != 0 or result.stderr:
        return [f"{label}: the dialogue did not end well: {result.describe()}"]
    problems = [f"{label}: {p}" for p in dialogue.problems(result.stdout)]
    with open(output, "rb") as handle:
        problems += [f"{label}: output file: {p}" for p in program.output_file_problems(
            handle.read())]
    outcome = database.run_statements(output)
    if not database.has_canary():
        problems.append(f"{label}: the table {servers.CANARY} was dropped")
    if outcome.status != 0 or outcome.stderr:
        with open(output, "rb") as handle:
            written = handle.read().decode(errors="replace")
        return problems + [f"{label}: the server's client refused the file: "
                           f"{outcome.stderr.decode(errors='replace')}\n{written}"]
    if os.environ.get("TABLEWRIGHT_SHOW"):
        print(label)
    missing, extra = matched(table.kinds, expected, table.rows(database))
    problems += [f"{label}: {table.name}: no row left matches {show(row)}" for row in missing]
    problems += [f"{label}: {table.name}: a row not expected: {row}" for row in extra]
    return problems


def update_rows(binary, dialect, database, table, step, set_at, where_at, rng, coverage, work,
                only=None):
    """UPDATE ... SET one column WHERE a condition on a column (this one or another), one of
    `only` where given, the rows it names checked; the first of each table with wrong answers
    asked again before."""
    column, where = table.columns[set_at], table.columns[where_at]
    answer, rows, named = pick_condition(database, table, where_at, rng,
                                         coverage.prefers_null(table, where_at, step),
                                         1 if column.unique and not column.nullable else None,
                                         only)
    if answer is None:
        return []
    value = new_value(database, table, set_at, sum(named), rng, step)
    if value is None:
        return []
    coverage.condition(table, where_at, answer, "update")
    coverage.forms.add("update rows")
    wrong = step == 0
    generated = [(c.name, f'The column "{c.name}" is generated by the server'.encode())
                 for c in table.columns if c.generated]
    dialogue = (Dialogue()
                .ask(TABLE_PROMPT, table.name, [NO_SUCH_TABLE] * wrong)
                .ask(SET_PROMPT, column.name, ([NO_SUCH_COLUMN] + generated[:1]) * wrong)
                .ask(COLUMN_OR_ROWS, "R", NO_LETTERS * wrong)
                .ask(VALUE_PROMPT, value,
                     any_reason(refused_values(dialect, column, table.kinds[set_at])) * wrong)
                .ask(UPDATE_WHERE, where.name, [NO_SUCH_COLUMN] * wrong)
                .ask(CONDITION_PROMPT, answer, any_reason(
                    [""] + values.invalid_answers(table.kinds[where_at])[:1]) * wrong))
    label = f"update {table.name}.{column.name} = {value!r} where {where.name} = {answer!r}"
    return change_round_trip(binary, dialect, database, table, "u", dialogue,
                             expected_after(table, rows, named, set_at,
                                            expectation(column, value)), work, label)


def update_column(binary, dialect, database, table, step, rng, coverage, work):
    """UPDATE ... SET a column of every row."""
    settable = [i for i, c in enumerate(table.columns)
                if not c.generated and not c.filled and not (c.unique and not c.nullable)]
    if not settable:
        return []
    at = settable[step % len(settable)]
    rows = table.rows(database)
    value = new_value(database, table, at, len(rows), rng, step + 1)
    if value is None:
        return []
    coverage.forms.add("update column")
    column = table.columns[at]
    dialogue = (Dialogue().ask(TABLE_PROMPT, table.name).ask(SET_PROMPT, column.name)
                .ask(COLUMN_OR_ROWS, "C").ask(VALUE_PROMPT, value))
    return change_round_trip(binary, dialect, database, table, "u", dialogue,
                             expected_after(table, rows, [True] * len(rows), at,
                                            expectation(column, value)), work,
                             f"update {table.name} set every {column.name} = {value!r}")


def delete_rows(binary, dialect, database, table, step, where_at, rng, coverage, work,
                prefer_null=False, only=None):
    """DELETE ... WHERE a condition, one of `only` where given, the rows it names gone and no
    other."""
    answer, rows, named = pick_condition(database, table, where_at, rng, prefer_null, only=only)
    if answer is None:
        return []
    coverage.condition(table, where_at, answer, "delete")
    coverage.forms.add("delete rows")
    wrong = step == 0
    where = table.columns[where_at]
    dialogue = (Dialogue()
                .ask(TABLE_PROMPT, table.name, [NO_SUCH_TABLE] * wrong)
                .ask(TABLE_OR_ROWS, "R", NO_LETTERS * wrong)
                .ask(DELETE_WHERE, where.name, [NO_SUCH_COLUMN] * wrong)
                .ask(CONDITION_PROMPT, answer, any_reason([""]) * wrong))
    return change_round_trip(binary, dialect, database, table, "d", dialogue,
                             expected_after(table, rows, named, delete=True), work,
                             f"delete from {table.name} where {where.name} = {answer!r}")


def short_decimal_conditions(binary, dialect, database, table, rng, coverage, work):
    """For every approximate column an UPDATE of another column and then a DELETE, each WHERE
    that column equals a short decimal as a user types it (0.1), which the rows typed hold:
    on a single-precision column the rows are found only by a comparison as a float."""
    problems = []
    for at, kind in enumerate(table.kinds):
        if kind.name not in ("single", "double"):
            continue
        settable = [i for i, c in enumerate(table.columns) if i != at and not c.generated and
                    not c.filled and not c.unique and not c.target]
        if settable:
            problems += update_rows(binary, dialect, database, table, 1, settable[0], at, rng,
                                    coverage, work, only=values.SHORT_DECIMALS)
        problems += delete_rows(binary, dialect, database, table, 1, at, rng, coverage, work,
                                only=values.SHORT_DECIMALS)
    return problems


def delete_table(binary, dialect, database, table, coverage, work):
    coverage.forms.add("delete table")
    dialogue = Dialogue().ask(TABLE_PROMPT, table.name).ask(TABLE_OR_ROWS, "T")
    return change_round_trip(binary, dialect, database, table, "d", dialogue, [], work,
                             f"delete every row of {table.name}")


def check_change(binary, dialect, server):
    """The same statements under each of the server's literal settings."""
    problems = []
    for setting in servers.LITERAL_SETTINGS[dialect]:
        problems += check_change_under(binary, dialect, server, setting)
    return problems


def check_change_under(binary, dialect, server, setting):
    """Rows put in by the program; then for each table UPDATEs of each column on the rows that
    a condition on another column names (a hostile value, a stored one, a typed number, NULL),
    one of a whole column; then DELETEs of the rows a condition names and of the whole table.
    After each statement the whole table is read back."""
    problems = []
    rng = random.Random(SEED)
    coverage = Coverage()
    with tempfile.TemporaryDirectory(prefix="tablewright-servers-") as work:
        require_dialect_mode(binary, dialect, "u", corpus_path(dialect), work)
        require_dialect_mode(binary, dialect, "d", corpus_path(dialect), work)
        database = loaded(server, dialect, setting=setting)
        names = database.tables()
        plans = [(table, hostile_rows(rng, table) + random_rows(rng, table, 3))
                 for table in (Table(database, dialect, name) for name in names)]
        problems += insert_round_trip(binary, dialect, database, corpus_path(dialect), plans,
                                      work, "rows")
        if problems:
            return problems
        shapes = [Full(database, dialect, name) for name in names]
        for table in shapes:
            problems += short_decimal_conditions(binary, dialect, database, table, rng, coverage,
                                                 work)
        for table in shapes:
            settable = [i for i, c in enumerate(table.columns) if not c.generated and not (
                c.filled and (c.unique or dialect == "sqlite"))]
            for step in range(max(len(settable), len(table.columns)) if settable else 0):
                problems += update_rows(binary, dialect, database, table, step,
                                        settable[step % len(settable)],
                                        (step + 1) % len(table.columns), rng, coverage, work)
            problems += update_column(binary, dialect, database, table, rng.randrange(99), rng,
                                      coverage, work)
        for table in shapes:
            width = len(table.columns)
            start = rng.randrange(width)
            problems += delete_rows(binary, dialect, database, table, 0, start, rng, coverage,
                                    work)
            nullable = [i for i, c in enumerate(table.columns) if c.nullable]
            if nullable:
                problems += delete_rows(binary, dialect, database, table, 1,
                                        nullable[start % len(nullable)], rng, coverage, work,
                                        prefer_null=True)
            problems += delete_table(binary, dialect, database, table, coverage, work)
        problems += coverage.problems(shapes)
    return problems

# ------------------------------------------------------------------------------- transaction

# A table whose key the server keeps: a row that repeats a key is refused by the server alone,
# which the program does not know of, as a statement that the server refuses in real use.
LEDGER = {
    "mariadb": "CREATE TABLE ledger (id int NOT NULL, note varchar(20), PRIMARY KEY (id)) "
               "ENGINE=InnoDB;\n",
    "postgresql": "CREATE TABLE ledger (id integer NOT NULL PRIMARY KEY, note varchar(20));\n",
    "sqlite": "CREATE TABLE ledger (id INTEGER NOT NULL PRIMARY KEY, note VARCHAR(20));\n",
}
# The row that stands before every run of the program's file.
BEFORE = 100


def ledger_rows(answers):
    """The answers of INSERTs into the ledger, one (id, note) each, with "n" between them."""
    typed = []
    for number, (key, note) in enumerate(answers):
        typed += ["n"] if number else []
        typed += ["ledger", str(key), note]
    return typed


def ledger_ids(database):
    return sorted(int(row[0]) for row in database.strings("SELECT id FROM ledger"))


# What the runs of the program write, and the keys that the ledger then holds: each run is the
# program's options and answers; every run after the first appends to the same file.
TRANSACTION_RUNS = [
    ("a complete transaction commits every statement",
     [(["--transaction"], ledger_rows([(1, "one"), (2, "two")]) + ["y"])], [1, 2]),
    ("a statement that the server refuses leaves everything as it was",
     [(["--transaction"], ledger_rows([(1, "one"), (2, "two"), (1, "again")]) + ["y"])], []),
    ("a run that ended before its COMMIT leaves everything as it was",
     [(["--transaction"], ledger_rows([(1, "one"), (2, "two")]) + ["n", "ledger", "3"])], []),
    ("the refused statement taken back with u: the rest commits",
     [(["--transaction"], ledger_rows([(1, "one"), (1, "again")]) + ["u", "n"] +
       ledger_rows([(3, "three")]) + ["y"])], [1, 3]),
    ("with -a after a run that was never committed: only the later run commits",
     [(["--transaction"], ledger_rows([(1, "one"), (2, "two")]) + ["n", "ledger", "3"]),
      (["--transaction", "-a"], ledger_rows([(4, "four")]) + ["y"])], [4]),
    ("with -a, a refused statement in the second run leaves the first one committed",
     [(["--transaction"], ledger_rows([(1, "one")]) + ["y"]),
      (["--transaction", "-a"], ledger_rows([(2, "two"), (1, "again")]) + ["y"])], [1]),
]


def check_transaction(binary, dialect, server):
    """The program's --transaction files, run by the server's own client in every way the
    README names, leave the table with exactly the rows of the runs that committed."""
    problems = []
    with tempfile.TemporaryDirectory(prefix="tablewright-servers-") as work:
        schema = os.path.join(work, "ledger.sql")
        with open(schema, "w", encoding="utf-8") as handle:
            handle.write(LEDGER[dialect])
        for label, runs, committed in TRANSACTION_RUNS:
            output = os.path.join(work, "ledger-out.sql")
            if os.path.exists(output):
                os.unlink(output)
            for options, answers in runs:
                result = program.run(binary, dialect, "i", schema, output, answers, options)
                ended_early = answers[-1] != "y"
                if result.stderr and not ended_early or result.status != int(ended_early):
                    problems.append(f"{label}: the dialogue did not end as it should: "
                                    f"{result.describe()}")
            with open(output, "rb") as handle:
                written = handle.read()
            clients = len(loaded(server, dialect, schema).readme_clients())
            for index in range(clients):
                # A database of its own for each way of running the file.
                database = loaded(server, dialect, schema)
                database.execute(f"INSERT INTO ledger (id, note) VALUES ({BEFORE}, 'before');")
                client, run_file = database.readme_clients()[index]
                outcome = run_file(output)
                ids = ledger_ids(database)
                if ids != sorted([BEFORE] + committed):
                    problems.append(f"{label}, run as {client}: the ledger holds {ids}, not "
                                    f"{sorted([BEFORE] + committed)}; the client said "
                                    f"{outcome.stderr.decode(errors='replace')}\n"
                                    f"{written.decode(errors='replace')}")
    return problems


# ------------------------------------------------------------------------ rows by their key

# A composite primary key declared out of the table's order, a one-column primary key, and a
# unique index of a NOT NULL column; the program reads them from the server's own dump.
KEY_SCHEMAS = {
    "mariadb": ("CREATE TABLE order_items (line_no int NOT NULL, order_id int NOT NULL, "
                "note varchar(20), PRIMARY KEY (order_id, line_no));\n"
                "CREATE TABLE customer (id int NOT NULL PRIMARY KEY, email varchar(40) NOT NULL);\n"
                "CREATE UNIQUE INDEX customer_email ON customer (email);\n"),
    "postgresql": ("CREATE TABLE order_items (line_no integer NOT NULL, order_id integer NOT NULL, "
                   "note text, PRIMARY KEY (order_id, line_no));\n"
                   "CREATE TABLE customer (id integer PRIMARY KEY, email text NOT NULL);\n"
                   "CREATE UNIQUE INDEX customer_email ON customer (email);\n"),
    "sqlite": ("CREATE TABLE order_items (line_no INTEGER NOT NULL, order_id INTEGER NOT NULL, "
               "note TEXT, PRIMARY KEY (order_id, line_no));\n"
               "CREATE TABLE customer (id INTEGER PRIMARY KEY, email TEXT NOT NULL);\n"
               "CREATE UNIQUE INDEX customer_email ON customer (email);\n"),
}
KEY_ROWS = ("INSERT INTO order_items (order_id, line_no, note) VALUES "
            "(1, 1, 'a'), (1, 2, NULL), (2, 1, 'b'), (2, 2, NULL), (7, 1, 'c');\n"
            "INSERT INTO customer (id, email) VALUES (1, 'a@x'), (2, 'b@x'), (3, 'c@x');\n")
KEY_COLUMNS = {"order_items": ["order_id", "line_no", "note"], "customer": ["id", "email"]}
SEVERAL_ROWS = b": the statement may change several rows.\n"


def key_rows(database, table):
    """The rows of `table` as tuples of text (None for NULL)."""
    cells = database.select([database.quote(c) for c in KEY_COLUMNS[table]],
                            database.quote(table))
    return sorted(tuple(None if cell is None else cell.decode() for cell in row) for row in cells)


def key_dialogue(binary, dialect, server, dump_path, work, label, mode, answers, offered,
                 told, change):
    """Runs one UPDATE or DELETE dialogue on the dump in a new database with the rows; the table
    must then hold its rows as `change` makes them of the rows before, the condition question
    must offer `offered`, and the line on several rows must be told exactly when `told`."""
    database = loaded(server, dialect, path=dump_path)
    database.execute(KEY_ROWS)
    table = answers[0]
    before = key_rows(database, table)
    output = os.path.join(work, "keys.sql")
    result = program.run(binary, dialect, mode, dump_path, output, answers + ["y"])
    if result.status != 0 or result.stderr:
        return [f"{label}: the dialogue did not end well: {result.describe()}"]
    problems = []
    question = UPDATE_WHERE if mode == "u" else DELETE_WHERE
    if question + offered.encode() not in result.stdout:
        problems.append(f"{label}: the condition question does not offer {offered!r}")
    if (SEVERAL_ROWS in result.stdout) != told:
        problems.append(f"{label}: the line on several rows is {'not ' if told else ''}told")
    outcome = database.run_statements(output)
    if outcome.status != 0 or outcome.stderr:
        return problems + [f"{label}: the server refused the file: "
                           f"{outcome.stderr.decode(errors='replace')}"]
    expected = sorted(row for row in (change(row) for row in before) if row is not None)
    after = key_rows(database, table)
    if after != expected:
        problems.append(f"{label}: rows after {after}, expected {expected}")
    return problems


def check_keys(binary, dialect, server):
    """UPDATE and DELETE by the key that the server's dump declares: an empty answer to the
    condition question takes the key, and exactly the row named changes or goes; a column of
    the key alone, and a list of columns with \\N for one, are told and change every row they
    name."""
    problems = []
    with tempfile.TemporaryDirectory(prefix="tablewright-keys-") as work:
        schema_path = os.path.join(work, "schema.sql")
        with open(schema_path, "w", encoding="utf-8") as handle:
            handle.write(KEY_SCHEMAS[dialect])
        dump_path = os.path.join(work, "dump.sql")
        with open(dump_path, "wb") as handle:
            handle.write(loaded(server, dialect, path=schema_path).dump())
        composite = "[order_id, line_no] "
        runs = [
            ("delete by the composite key", "d", ["order_items", "R", "", "2", "1"], composite,
             False, lambda row: None if row[:2] == ("2", "1") else row),
            ("update by the composite key", "u", ["order_items", "note", "R", "z", "", "1", "2"],
             composite, False, lambda row: row[:2] + ("z",) if row[:2] == ("1", "2") else row),
            ("update by a column of the key alone", "u",
             ["order_items", "note", "R", "y", "line_no", "1"], composite, True,
             lambda row: row[:2] + ("y",) if row[1] == "1" else row),
            ("delete by a list with \\N", "d", ["order_items", "R", "note, order_id", "\\N", "2"],
             composite, True, lambda row: None if row[0] == "2" and row[2] is None else row),
            ("delete by the one-column key", "d", ["customer", "R", "", "2"], "[id] ", False,
             lambda row: None if row[0] == "2" else row),
            ("update by the unique index", "u", ["customer", "email", "R", "d@x", "email", "c@x"],
             "[id] ", False, lambda row: (row[0], "d@x") if row[1] == "c@x" else row),
        ]
        for label, mode, answers, offered, told, change in runs:
            problems += key_dialogue(binary, dialect, server, dump_path, work, label, mode,
                                     answers, offered, told, change)
    return problems


def check_verdicts(binary, dialect, server):
    with tempfile.TemporaryDirectory(prefix="tablewright-verdicts-") as work:
        return verdicts.check_verdicts(binary, dialect, server, work)


PARTS = {"catalog": check_catalog, "insert": check_insert, "change": check_change,
         "transaction": check_transaction, "keys": check_keys, "verdicts": check_verdicts,
         "schemas": schemas.check_schemas}


def run_part(dialect, part, check_with):
    """Starts the dialect's server, has `check_with(server, problems)` add what it finds to
    `problems`, and reports: the exit status of the test. A server that is missing skips the
    test, but fails it under CI."""
    problems = []
    try:
        with servers.server(dialect) as server:
            check_with(server, problems)
    except servers.Unavailable as missing:
        if os.environ.get("CI") == "true":
            print(f"FAIL {dialect}: {missing}")
            return 1
        print(f"SKIPPED {dialect}: {missing}")
        return SKIP
    except AssertionError as error:
        problems.append(str(error))
    for problem in problems:
        print("FAIL " + problem.replace("\n", "\n  "))
    print(f"{dialect} {part}: {'ok' if not problems else f'{len(problems)} problems'}")
    return 1 if problems else 0


def main(argv):
    if len(argv) != 4 or argv[3] not in PARTS:
        print(__doc__)
        return 2
    binary, dialect, part = os.path.abspath(argv[1]), argv[2], argv[3]
    return run_part(dialect, part, lambda server, problems:
                    problems.extend(PARTS[part](binary, dialect, server)))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
