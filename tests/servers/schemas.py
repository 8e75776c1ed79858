"""The `schemas` part of check.py: small schema files of single constructs (tests/servers/schemas/
DIALECT_*.sql), each loaded by the server's own client. The program must list exactly the
tables of the server's catalog and ask for their columns, and its INSERT, UPDATE and DELETE
statements, with table and column names typed as the server reads them (quoted, with the default
schema), must change exactly the rows they name."""

import glob
import os
import random
import tempfile

import program
import values

HERE = os.path.dirname(os.path.abspath(__file__))

# The schema a bare table name lives in, which a typed name may name.
DEFAULT_SCHEMA = {"postgresql": "public", "sqlite": "main"}


def schema_files(dialect):
    return sorted(glob.glob(os.path.join(HERE, "schemas", f"{dialect}_*.sql")))


def typed_table(database, dialect, name):
    """The table's name as a statement could write it: quoted, with the default schema."""
    qualifier = DEFAULT_SCHEMA.get(dialect)
    if qualifier and "." not in name:
        return database.quote(qualifier) + "." + database.quote(name)
    return database.quote(name)


def check_schemas(binary, dialect, server):
    import check  # noqa: E402  (check.py runs this part)
    problems = []
    rng = random.Random(check.SEED)
    for path in schema_files(dialect):
        label = os.path.basename(path)
        database = check.loaded(server, dialect, path)
        with tempfile.TemporaryDirectory(prefix="tablewright-schemas-") as work:
            for name in database.tables():
                problems += [f"{label}: {name}: {problem}" for problem in
                             round_trip(binary, dialect, database, path, name, rng, work)]
            problems += [f"{label}: {problem}" for problem in
                         listing_problems(binary, dialect, database, path, work)]
    if not schema_files(dialect):
        problems.append(f"no schema files for {dialect}")
    return problems


def listing_problems(binary, dialect, database, path, work):
    result = program.run(binary, dialect, "d", path, os.path.join(work, "listing.sql"), [])
    found = program.listings(result.stdout)
    tables = database.tables()
    if not found or sorted(found[0]) != sorted(tables):
        return [f"listing {found[:1]}, the catalog has {sorted(tables)}"]
    if len(set(found[0])) != len(found[0]):
        return [f"a table listed twice: {found[0]}"]
    return []


def round_trip(binary, dialect, database, path, name, rng, work):
    """Two rows inserted, a column of both set, then the rows deleted by it."""
    import check  # noqa: E402
    table = check.Table(database, dialect, name)
    if not table.columns:
        return []
    problems = []
    before = check.snapshot(database, table)
    rows = check.random_rows(rng, table, 2)
    answers = []
    for number, row in enumerate(rows):
        answers.append(typed_table(database, dialect, name))
        for planned in row:
            answers += planned.answers
        answers.append("y" if number == len(rows) - 1 else "n")
    output = os.path.join(work, f"insert-{len(os.listdir(work))}.sql")
    result = program.run(binary, dialect, "i", path, output, answers)
    asked = [column.name for _ in rows for column in table.columns]
    if result.status != 0 or result.stderr:
        return [f"the INSERT dialogue did not end well: {result.describe()}"]
    if program.prompts(result.stdout) != asked:
        return [f"value prompts {program.first_difference(asked, program.prompts(result.stdout))}"]
    problems += run_output(database, output, "INSERT")
    added = list((check.snapshot(database, table) - before).elements())
    missing, extra = check.unmatched(table, [[p.expected for p in row] for row in rows], added)
    problems += [f"no stored row matches {check.show(row)}" for row in missing]
    problems += [f"a stored row not expected: {row}" for row in extra]
    if problems:
        return problems
    return problems + set_and_delete(binary, dialect, database, path, table, rng, work)


def set_and_delete(binary, dialect, database, path, table, rng, work):
    import check  # noqa: E402
    settable = [i for i, c in enumerate(table.columns)
                if not c.filled and not c.references and not c.generated and not c.unique]
    if not settable:
        return []
    at = settable[0]
    column, kind = table.columns[at], table.kinds[at]
    value = values.random_answer(rng, kind)
    typed_column = database.quote(column.name)
    output = os.path.join(work, f"update-{len(os.listdir(work))}.sql")
    result = program.run(binary, dialect, "u", path, output,
                         [typed_table(database, dialect, table.name), typed_column, "C", value,
                          "y"])
    if result.status != 0 or result.stderr:
        return [f"the UPDATE dialogue did not end well: {result.describe()}"]
    problems = run_output(database, output, "UPDATE")
    stored = list(check.snapshot(database, table).elements())
    if not stored or not all(values.matches(kind, values.typed_value(value), row[at])
                             for row in stored):
        problems.append(f"UPDATE of {column.name} to {value!r}: rows {stored}")
    output = os.path.join(work, f"delete-{len(os.listdir(work))}.sql")
    result = program.run(binary, dialect, "d", path, output,
                         [typed_table(database, dialect, table.name), "R", typed_column,
                          value, "y"])
    if result.status != 0 or result.stderr:
        return problems + [f"the DELETE dialogue did not end well: {result.describe()}"]
    problems += run_output(database, output, "DELETE")
    left = list(check.snapshot(database, table).elements())
    if left:
        problems.append(f"DELETE where {column.name} = {value!r} left {left}")
    return problems


def run_output(database, output, what):
    outcome = database.run_statements(output)
    if outcome.status != 0 or outcome.stderr:
        return [f"the server refused the {what}: {outcome.stderr.decode(errors='replace')}"]
    return []
