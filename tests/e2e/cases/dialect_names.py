"""The dialect mode: names typed as the server reads them in a statement, at the table prompt
and where a column is asked; the listing shows them as before."""

from dialogue import HEADER, listing
from harness import Case, crlf

POSTGRESQL = ('CREATE TABLE public.notes (id integer, "Body" text);\n'
              'CREATE TABLE other."Mixed" (a integer);\n')
SQLITE = "CREATE TABLE Notes (Id INTEGER, [the body] TEXT);\n"
MARIADB = "CREATE TABLE `notes` (`Id` int, `body` text);\n"
# A dump of named databases: the one it uses is where a bare name lives.
MARIADB_USE = ("CREATE DATABASE `shop`;\nUSE `shop`;\nCREATE TABLE `orders` (`id` int);\n"
               "CREATE TABLE shop.items (`sku` int);\n")


def delete_rows(name, dialect, schema, table, column, written):
    """Deletes the rows whose `column` holds 1 from `table`, as typed."""
    return Case(name, args=[f"--dialect={dialect}", "-d", "s.sql", "o.sql"],
                files={"s.sql": schema}, stdin=f"{table}\nR\n{column}\n1\ny\n",
                files_after={"o.sql": crlf(HEADER + written)})


def wrong_table(name, dialect, schema, table, shown):
    """`table` names no table of the file: said so, and asked again."""
    def check(stdout):
        told = f'\nThere is no table "{table}" in the file.'.encode()
        return [] if told in stdout else [f"no refusal of {table} in {stdout!r}"]
    return Case(name, args=[f"--dialect={dialect}", "-d", "s.sql", "o.sql"],
                files={"s.sql": schema}, stdin=f"{table}\n", stdout=None,
                stdout_check=lambda out: check(out) + (
                    [] if out.startswith(listing(shown).encode()) else ["listing changed"]),
                stderr="\nUnexpected end of input.\n", status=1)


PG_NOTES = 'DELETE FROM "public"."notes"\nWHERE "id" = 1;\n'
CASES = [
    delete_rows("postgresql: the table qualified by the default schema, quoted, and a column "
                "folded to lower case", "postgresql", POSTGRESQL, '"public"."notes"', "ID",
                PG_NOTES),
    delete_rows("postgresql: unquoted words fold, quoted ones keep their case", "postgresql",
                POSTGRESQL, 'PUBLIC.Notes', '"id"', PG_NOTES),
    delete_rows("postgresql: another schema's table, its quoted name", "postgresql", POSTGRESQL,
                'other."Mixed"', "A", 'DELETE FROM "other"."Mixed"\nWHERE "a" = 1;\n'),
    wrong_table("postgresql: a quoted name keeps its letter case", "postgresql", POSTGRESQL,
                '"Notes"', ["notes", "other.Mixed"]),
    delete_rows("postgresql: the listed name is found as listed", "postgresql", POSTGRESQL,
                "other.Mixed", "a", 'DELETE FROM "other"."Mixed"\nWHERE "a" = 1;\n'),
    wrong_table("postgresql: the folded name of a table of mixed case is none", "postgresql",
                POSTGRESQL, "OTHER.MIXED", ["notes", "other.Mixed"]),
    delete_rows("sqlite: main. and any letter case, for the table and the column", "sqlite",
                SQLITE, "main.NOTES", '"ID"', 'DELETE FROM "Notes"\nWHERE "Id" = 1;\n'),
    delete_rows("sqlite: a bracketed table name", "sqlite", SQLITE, "[notes]", "id",
                'DELETE FROM "Notes"\nWHERE "Id" = 1;\n'),
    delete_rows("mariadb: a quoted table name, a column in another letter case", "mariadb",
                MARIADB, "`notes`", "`ID`", "DELETE FROM `notes`\nWHERE `Id` = 1;\n"),
    wrong_table("mariadb: table names keep their letter case", "mariadb", MARIADB, "NOTES",
                ["notes"]),
    delete_rows("mariadb: the database the file uses, before a bare name", "mariadb",
                MARIADB_USE, "`shop`.`orders`", "id", "DELETE FROM `orders`\nWHERE `id` = 1;\n"),
    delete_rows("mariadb: a bare name for a table qualified with the database the file uses",
                "mariadb", MARIADB_USE, "items", "sku",
                "DELETE FROM `shop`.`items`\nWHERE `sku` = 1;\n"),
    wrong_table("mariadb: another database is no table of the file", "mariadb", MARIADB_USE,
                "other.orders", ["orders", "shop.items"]),
]
