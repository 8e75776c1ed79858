"""The dialect mode on migration chains and install scripts: the tables that exist at the end of
the file, as the server lives the statements, listed where each was made and asked for by their
columns then; statements in a DELIMITER block as the server runs them. A later cycle that goes
by the index lists and finds the same."""

from dialect import value_prompt
from dialect_index import settled
from dialogue import FAREWELL, HEADER, listing
from dialogue import DIALECT_DONE_ENTERING as DONE_ENTERING
from harness import Case, crlf

# Past the size that a later cycle's index is made for.
PADDING = "-- " + "x" * 100 + "\n"
PADDED = PADDING * 1400

SQLITE_CHAIN = ("CREATE TABLE t (x INTEGER, old TEXT);\nALTER TABLE t RENAME TO t_old;\n"
                "CREATE TABLE t (x INTEGER, new TEXT);\nDROP TABLE t_old;\n"
                "CREATE TABLE a (x INTEGER);\nDROP TABLE a;\nCREATE TABLE b (y INTEGER);\n")
SQLITE_PROMPTS = value_prompt("x", "INTEGER", "NULL") + value_prompt("new", "TEXT", "NULL")
SQLITE_ROW = 'INSERT INTO "t" ("x", "new")\nVALUES (1, \'n\');\n'

POSTGRESQL_CHAIN = ("CREATE TABLE t (a integer);\nCREATE TABLE IF NOT EXISTS t (b integer);\n"
                    "ALTER TABLE t ADD c integer;\nALTER TABLE t RENAME TO u;\n"
                    "ALTER TABLE u ADD d integer;\nCREATE TABLE v (e integer);\n"
                    "DROP TABLE IF EXISTS v, w CASCADE;\n")
POSTGRESQL_PROMPTS = (value_prompt("a", "integer", "NULL") + value_prompt("c", "integer", "NULL") +
                      value_prompt("d", "integer", "NULL"))
POSTGRESQL_ROW = 'INSERT INTO "u" ("a", "c", "d")\nVALUES (1, 2, 3);\n'

# A dump's DROP before each CREATE, and a rename that swaps two names.
MARIADB_CHAIN = ("DROP TABLE IF EXISTS `a`;\nCREATE TABLE `a` (`x` int);\n"
                 "DROP TABLE IF EXISTS `b`;\nCREATE TABLE `b` (`y` int);\n"
                 "RENAME TABLE a TO tmp, b TO a, tmp TO b;\n")
MARIADB_ROWS = "INSERT INTO `b` (`x`)\nVALUES (1);\nINSERT INTO `a` (`y`)\nVALUES (2);\n"
MARIADB_PROMPTS = (value_prompt("x", "int", "NULL"), value_prompt("y", "int", "NULL"))

# An install script that sets a delimiter for its routine and never sets ";" back.
INSTALL = ("DELIMITER //\nSET @x = 1;\nCREATE TABLE t (a int);\n"
           "CREATE PROCEDURE p() BEGIN CREATE TABLE no (b int); SELECT 1; END;\n"
           "CREATE TABLE u (c int);\n")


def insert(name, dialect, schema, stdin, stdout, written, setup=None):
    return Case(name, args=[f"--dialect={dialect}", "-i", "s.sql", "o.sql"],
                files={"s.sql": schema}, stdin=stdin, stdout=stdout, setup=setup,
                files_after={"o.sql": crlf(HEADER + written)})


def chain_cases():
    cases = []
    for dated, pad, setup in [("", "", None), (", by the index", PADDED, settled("s.sql"))]:
        cases += [
            insert(f"sqlite: a table renamed away and made again, one dropped{dated}", "sqlite",
                   pad + SQLITE_CHAIN, "t\n1\nn\nn\n\n1\nn\ny\n",
                   listing(["t", "b"]) + SQLITE_PROMPTS + DONE_ENTERING +
                   listing(["t", "b"], "t") + SQLITE_PROMPTS + DONE_ENTERING + FAREWELL,
                   SQLITE_ROW * 2, setup),
            insert(f"postgresql: IF NOT EXISTS of a table there, a rename, a drop{dated}",
                   "postgresql", pad + POSTGRESQL_CHAIN, "u\n1\n2\n3\nn\nu\n1\n2\n3\ny\n",
                   listing(["u"]) + POSTGRESQL_PROMPTS + DONE_ENTERING + listing(["u"], "u") +
                   POSTGRESQL_PROMPTS + DONE_ENTERING + FAREWELL, POSTGRESQL_ROW * 2, setup),
            insert(f"mariadb: two tables that swap their names{dated}", "mariadb",
                   pad + MARIADB_CHAIN, "b\n1\nn\na\n2\ny\n",
                   listing(["b", "a"]) + MARIADB_PROMPTS[0] + DONE_ENTERING +
                   listing(["b", "a"], "b") + MARIADB_PROMPTS[1] + DONE_ENTERING + FAREWELL,
                   MARIADB_ROWS, setup),
            insert(f"mariadb: the rest of a file whose DELIMITER is not set back{dated}",
                   "mariadb", pad + INSTALL, "u\n5\ny\n",
                   listing(["t", "u"]) + value_prompt("c", "int", "NULL") + DONE_ENTERING +
                   FAREWELL, "INSERT INTO `u` (`c`)\nVALUES (5);\n", setup),
        ]
    return cases


CASES = chain_cases()
