"""The dialect mode: schema dumps of three servers, values checked by their declared types and
written as each server's literals, wrong answers asked again."""

from dialogue import (COLUMN_OR_ROW, DELETE_CONDITION, FAREWELL, HEADER, HEADING, TABLE_OR_ROW,
                      UNEXPECTED_END, UPDATE_COLUMN, UPDATE_CONDITION, every_row, listing,
                      several_rows)
from dialogue import DIALECT_DONE_DELETING as DONE_DELETING
from dialogue import DIALECT_DONE_ENTERING as DONE_ENTERING
from harness import Case, crlf

# One table as each server's own dump writes it: an id that the server fills, a NOT NULL
# string of at most 10 characters, a single-precision number and bytes.
MARIADB = """/*!40101 SET NAMES utf8mb4 */;
DROP TABLE IF EXISTS `people`;
CREATE TABLE `people` (
  `id` int(10) unsigned NOT NULL AUTO_INCREMENT,
  `name` varchar(10) NOT NULL COMMENT 'it''s; the name',
  `score` float DEFAULT NULL,
  `photo` blob,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
"""
POSTGRESQL = """SET standard_conforming_strings = on;
CREATE TABLE public.people (
    id integer NOT NULL,
    name character varying(10) NOT NULL,
    score real,
    photo bytea
);
ALTER TABLE public.people OWNER TO postgres;
ALTER TABLE ONLY public.people ALTER COLUMN id SET DEFAULT nextval('public.people_id_seq'::regclass);
"""
SQLITE = ("CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(10) NOT NULL, score REAL,"
          " photo BLOB);\nCREATE TABLE sqlite_sequence(name,seq);\n")

TYPES = {
    "mariadb": ["int(10) unsigned", "varchar(10)", "float", "blob"],  # score: DEFAULT NULL
    "postgresql": ["integer", "character varying(10)", "real", "bytea"],
    "sqlite": ["INTEGER", "VARCHAR(10)", "REAL", "BLOB"],
}
SCHEMAS = {"mariadb": MARIADB, "postgresql": POSTGRESQL, "sqlite": SQLITE}


def value_prompt(name, datatype, gives=None, details=()):
    """The value prompt of a column: its type, the `details` that the dump tells of it, and what
    an empty answer `gives`."""
    told = "".join(", " + detail for detail in details)
    told += ", empty for " + gives if gives else ""
    return f"\nEnter value for {name} (datatype {datatype}{told}) "


# What an empty answer gives for people's id, the server's sequence named as the dump names it.
ID_GIVES = {"mariadb": "DEFAULT",
            "postgresql": "DEFAULT nextval('public.people_id_seq'::regclass)",
            "sqlite": "DEFAULT"}


def people_prompts(dialect, refused_name=""):
    """The value prompts of people; `refused_name` comes between the two name prompts."""
    types = TYPES[dialect]
    score_gives = "DEFAULT NULL" if dialect == "mariadb" else "NULL"
    name_prompt = value_prompt("name", types[1], details=("NOT NULL",))
    return (value_prompt("id", types[0], ID_GIVES[dialect], ("NOT NULL",)) + name_prompt +
            refused_name + (name_prompt if refused_name else "") +
            value_prompt("score", types[2], score_gives) + value_prompt("photo", types[3], "NULL"))


def insert_run(name, dialect, stdin, stdout, written, args=None):
    return Case(name, args=args or [f"--dialect={dialect}", "-i", "s.sql", "o.sql"],
                files={"s.sql": SCHEMAS[dialect]}, stdin=stdin, stdout=stdout,
                files_after={"o.sql": crlf(HEADER + written)})


HOSTILE = "x\\'); DROP"  # ten characters: at the length limit


def insert_cases():
    answers = "people\n\nO'Brien \\x\n0.1\n0xC0FFEE\ny\n"
    statements = {
        "mariadb": "INSERT INTO `people` (`id`, `name`, `score`, `photo`)\n"
                   "VALUES (DEFAULT, _utf8mb4 X'4f27427269656e205c78', 0.1, X'c0ffee');\n",
        "postgresql": "INSERT INTO \"public\".\"people\" (\"id\", \"name\", \"score\", \"photo\")\n"
                      "VALUES (DEFAULT, E'O''Brien \\\\x', 0.1, E'\\\\xc0ffee'::bytea);\n",
        # SQLite has no DEFAULT keyword in VALUES: the column the server fills is left out.
        "sqlite": "INSERT INTO \"people\" (\"name\", \"score\", \"photo\")\n"
                  "VALUES ('O''Brien \\x', 0.1, X'c0ffee');\n",
    }
    cases = [
        insert_run(f"{dialect}: a dump's table, its values as the server's literals", dialect,
                   answers, listing(["people"]) + people_prompts(dialect) + DONE_ENTERING +
                   FAREWELL, statement)
        for dialect, statement in statements.items()
    ]
    hostile = {
        "mariadb": "VALUES (DEFAULT, _utf8mb4 X'785c27293b2044524f50', DEFAULT, NULL);\n",
        "postgresql": "VALUES (DEFAULT, E'x\\\\''); DROP', NULL, NULL);\n",
        "sqlite": "VALUES ('x\\''); DROP', NULL, NULL);\n",
    }
    heads = {dialect: statement.split("\n")[0] for dialect, statement in statements.items()}
    heads["sqlite"] = "INSERT INTO \"people\" (\"name\", \"score\", \"photo\")"
    cases += [
        insert_run(f"{dialect}: a hostile string at the length limit stays one literal", dialect,
                   f"people\n\n{HOSTILE}\n\n\ny\n",
                   listing(["people"]) + people_prompts(dialect) + DONE_ENTERING + FAREWELL,
                   heads[dialect] + "\n" + values)
        for dialect, values in hostile.items()
    ]
    return cases


def no_columns_cases():
    """An INSERT of no columns asks for every default in the form its server runs."""
    runs = {
        "mariadb": ("CREATE TABLE `t` (`a` int AS (1) VIRTUAL);\n", "",
                    "INSERT INTO `t` () VALUES ();\n"),
        "postgresql": ("CREATE TABLE t (a integer GENERATED ALWAYS AS (1) STORED);\n", "",
                       "INSERT INTO \"t\" DEFAULT VALUES;\n"),
        # the one column, filled by the server, is left out
        "sqlite": ("CREATE TABLE t (id INTEGER PRIMARY KEY);\n",
                   value_prompt("id", "INTEGER", "DEFAULT", ("NOT NULL",)),
                   "INSERT INTO \"t\" DEFAULT VALUES;\n"),
    }
    return [
        Case(f"{dialect}: an INSERT of no columns", args=[f"--dialect={dialect}", "-i", "s.sql",
                                                          "o.sql"],
             files={"s.sql": schema}, stdin="t\n" + ("\n" if prompts else "") + "y\n",
             stdout=listing(["t"]) + prompts + DONE_ENTERING + FAREWELL,
             files_after={"o.sql": crlf(HEADER + statement)})
        for dialect, (schema, prompts, statement) in runs.items()
    ]


def asked_again_cases():
    """Every wrong answer says why and asks the same question again."""
    too_long = "\nthe answer has 11 characters; varchar(10) takes at most 10\n"
    not_null = "\nname is NOT NULL and has no default: type a value, or '' for an empty string\n"
    return [
        insert_run("a wrong table name offers the close ones and asks again", "sqlite",
                   "PEOPL\nnosuch\npeople\n\nBob\n\n\ny\n",
                   listing(["people"]) +
                   "\nThere is no table \"PEOPL\" in the file. Did you mean: people?\n" +
                   "\nType in the name of the table you want to make a query for [] " +
                   "\nThere is no table \"nosuch\" in the file.\n" +
                   "\nType in the name of the table you want to make a query for [] " +
                   people_prompts("sqlite") + DONE_ENTERING + FAREWELL,
                   "INSERT INTO \"people\" (\"name\", \"score\", \"photo\")\n"
                   "VALUES ('Bob', NULL, NULL);\n"),
        insert_run("a string over its limit and an empty NOT NULL answer are asked again",
                   "mariadb", "people\n\nabcdefghijk\n\n''\n\n\ny\n",
                   listing(["people"]) + value_prompt("id", "int(10) unsigned", "DEFAULT",
                                                      ("NOT NULL",)) +
                   value_prompt("name", "varchar(10)", details=("NOT NULL",)) + too_long +
                   value_prompt("name", "varchar(10)", details=("NOT NULL",)) + not_null +
                   value_prompt("name", "varchar(10)", details=("NOT NULL",)) +
                   value_prompt("score", "float", "DEFAULT NULL") +
                   value_prompt("photo", "blob", "NULL") + DONE_ENTERING + FAREWELL,
                   "INSERT INTO `people` (`id`, `name`, `score`, `photo`)\n"
                   "VALUES (DEFAULT, '', DEFAULT, NULL);\n"),
        insert_run("numbers and bytes that do not fit are asked again", "postgresql",
                   "people\n1e39\n\nBob\n1e39\n-2.5\n0xABC\n\\xabcd\ny\n",
                   listing(["people"]) + value_prompt("id", "integer", ID_GIVES["postgresql"],
                                                      ("NOT NULL",)) +
                   "\n\"1e39\" is not a whole number: type digits with an optional sign\n" +
                   value_prompt("id", "integer", ID_GIVES["postgresql"], ("NOT NULL",)) +
                   value_prompt("name", "character varying(10)", details=("NOT NULL",)) +
                   value_prompt("score", "real", "NULL") +
                   "\n1e39 is out of range for real: -3.4028235e+38 to 3.4028235e+38\n" +
                   value_prompt("score", "real", "NULL") + value_prompt("photo", "bytea", "NULL") +
                   "\n\"0xABC\" is not bytes in hexadecimal: type 0x or \\x, then two hex "
                   "digits a byte, as 0xdeadbeef\n" +
                   value_prompt("photo", "bytea", "NULL") + DONE_ENTERING + FAREWELL,
                   "INSERT INTO \"public\".\"people\" (\"id\", \"name\", \"score\", \"photo\")\n"
                   "VALUES (DEFAULT, 'Bob', -2.5, E'\\\\xabcd'::bytea);\n"),
    ]


def command_line_cases():
    unknown = ("\nUnknown dialect \"{}\": use mariadb (or mysql), postgresql (or postgres) or "
               "sqlite.\n")
    both = "INSERT INTO \"people\" (\"name\", \"score\", \"photo\")\nVALUES ('Bob', NULL, NULL);\n"
    return [
        Case("an unknown dialect names the known ones", args=["-i", "--dialect=oracle", "s.sql",
                                                              "o.sql"],
             files={"s.sql": SQLITE}, stdout="", stderr=unknown.format("oracle"), status=1,
             files_after={"o.sql": None}),
        Case("an empty dialect name is unknown", args=["--dialect=", "-i", "s.sql", "o.sql"],
             files={"s.sql": SQLITE}, stdout="", stderr=unknown.format(""), status=1,
             files_after={"o.sql": None}),
        # --dialect is not counted: five more arguments are still a classic command line.
        insert_run("every classic option works with it, the alias too", "mariadb",
                   "people\n\nBob\n\n\ny\n",
                   listing(["people"]) + people_prompts("mariadb") + HEADING +
                   "INSERT INTO `people` (`id`, `name`, `score`, `photo`)\n"
                   "VALUES (DEFAULT, 'Bob', DEFAULT, NULL);\n" + DONE_ENTERING + FAREWELL,
                   "INSERT INTO `people` (`id`, `name`, `score`, `photo`)\n"
                   "VALUES (DEFAULT, 'Bob', DEFAULT, NULL);\n",
                   args=["-i", "-a", "-p", "--dialect=mysql", "s.sql", "o.sql"]),
        Case("-p and no output file: on screen only", args=["-ip", "s.sql", "--dialect=sqlite"],
             files={"s.sql": SQLITE}, stdin="people\n\nBob\n\n\ny\n",
             stdout=listing(["people"]) + people_prompts("sqlite") + HEADING + both +
             DONE_ENTERING + FAREWELL),
        # Neither argument counts: "-ip s.sql" alone is left, so there is no output file.
        Case("--dialect NAME as two arguments is --dialect=NAME",
             args=["--dialect", "sqlite", "-ip", "s.sql"],
             files={"s.sql": SQLITE}, stdin="people\n\nBob\n\n\ny\n",
             stdout=listing(["people"]) + people_prompts("sqlite") + HEADING + both +
             DONE_ENTERING + FAREWELL),
        Case("--dialect NAME with an unknown name", args=["-i", "--dialect", "db2", "s.sql",
                                                          "o.sql"],
             files={"s.sql": SQLITE}, stdout="", stderr=unknown.format("db2"), status=1,
             files_after={"o.sql": None}),
        *[Case(f"--dialect without a name, {where}, names the dialects", args=args,
               files={"s.sql": SQLITE}, stdout="", status=1, files_after={"o.sql": None},
               stderr="\nThe option --dialect needs a name: use mariadb (or mysql), postgresql "
                      "(or postgres) or sqlite.\n")
          for where, args in [("at the end", ["-i", "s.sql", "o.sql", "--dialect"]),
                              ("before an option", ["--dialect", "-i", "s.sql", "o.sql"])]],
        Case("a statement the reader cannot read names its place", args=[
            "--dialect=postgresql", "-i", "s.sql", "o.sql"],
             files={"s.sql": "-- dump\nCREATE TABLE t (\n  a integer,,\n  b int\n);\n"},
             stdin="t\n", stdout=listing(["t"]), status=1,
             stderr="s.sql:3:13: expected a column name or a table constraint\n",
             files_after={"o.sql": crlf(HEADER)}),
    ]


# A table for the update and delete dialogues: a name to pick rows by and a number to set.
ITEMS = "CREATE TABLE items (sku integer NOT NULL, label text, qty smallint DEFAULT 0);\n"
ITEMS_TYPES = {"sku": "integer", "label": "text", "qty": "smallint"}


def change_run(name, args, stdin, stdout, written):
    return Case(name, args=args, files={"s.sql": ITEMS}, stdin=stdin, stdout=stdout,
                files_after={"o.sql": crlf(HEADER + written)})


def update_value(column, gives):
    return (f"\nNow type in the information to update \"{column}\" "
            f"(datatype {ITEMS_TYPES[column]}{', empty for ' + gives if gives else ''}): ")


def condition_value(column):
    return (f"\nNow type in the information that is unique in that column "
            f"(datatype {ITEMS_TYPES[column]}): ")


def not_a_key(column):
    return f"\n\"{column}\" is not a key of \"items\": the statement may change several rows.\n"


def change_cases():
    wrong_column = ("\nThere is no column \"{}\" to choose in the table \"items\". "
                    "Its columns: sku, label, qty.\n")
    whole = "UPDATE \"items\"\nSET \"qty\" = DEFAULT;\n"
    rows = "UPDATE \"items\"\nSET \"label\" = 'it''s'\nWHERE \"sku\" = 7;\n"
    null_rows = "DELETE FROM \"items\"\nWHERE \"label\" IS NULL;\n"
    return [
        change_run("update: a whole column back to its default", [
            "--dialect=postgresql", "-u", "s.sql", "o.sql"], "items\nqty\nC\n\ny\n",
            listing(["items"]) + UPDATE_COLUMN + COLUMN_OR_ROW + update_value("qty", "DEFAULT 0") +
            every_row("items") + DONE_ENTERING + FAREWELL, whole),
        change_run("update: wrong column, letter and condition value are asked again, then rows",
                   ["--dialect=postgresql", "-u", "s.sql", "o.sql"],
                   "items\nweight\nlabel\nx\nRows\nit's\nsku\n7.5\n7\ny\n",
                   listing(["items"]) + UPDATE_COLUMN + wrong_column.format("weight") +
                   UPDATE_COLUMN + COLUMN_OR_ROW + "\nPlease answer C or R.\n" + COLUMN_OR_ROW +
                   update_value("label", "NULL") + UPDATE_CONDITION + condition_value("sku") +
                   "\n\"7.5\" is not a whole number: type digits with an optional sign\n" +
                   condition_value("sku") + not_a_key("sku") + several_rows("items") + DONE_ENTERING + FAREWELL, rows),
        change_run("delete: the whole table, then the rows that hold NULL",
                   ["--dialect=postgresql", "-d", "s.sql", "o.sql"],
                   "items\nT\nn\n\nr\nlabel\n\\N\ny\n",
                   listing(["items"]) + TABLE_OR_ROW + every_row("items") + DONE_DELETING +
                   listing(["items"], "items") +
                   TABLE_OR_ROW + DELETE_CONDITION + condition_value("label") +
                   not_a_key("label") + several_rows("items") + DONE_DELETING + FAREWELL,
                   "DELETE FROM \"items\";\n" + null_rows),
        change_run("update and delete with -p and an output file: on screen and in the file",
                   ["--dialect=mariadb", "-p", "-u", "s.sql", "o.sql"], "items\nqty\nc\n-1\ny\n",
                   listing(["items"]) + UPDATE_COLUMN + COLUMN_OR_ROW +
                   "\nNow type in the information to update \"qty\" (datatype smallint, "
                   "empty for DEFAULT 0): " + HEADING + "UPDATE `items`\nSET `qty` = -1;\n" +
                   every_row("items") + DONE_ENTERING + FAREWELL,
                   "UPDATE `items`\nSET `qty` = -1;\n"),
        change_run("delete with -p and an output file: on screen and in the file",
                   ["--dialect=sqlite", "-d", "-p", "s.sql", "o.sql"], "items\nt\ny\n",
                   listing(["items"]) + TABLE_OR_ROW + HEADING + "DELETE FROM \"items\";\n" +
                   every_row("items") + DONE_DELETING + FAREWELL, "DELETE FROM \"items\";\n"),
        Case("the end of the input at a question that is asked again", args=[
            "--dialect=sqlite", "-d", "s.sql", "o.sql"], files={"s.sql": ITEMS},
             stdin="items\nx\n", stdout=listing(["items"]) + TABLE_OR_ROW +
             "\nPlease answer T or R.\n" + TABLE_OR_ROW, stderr=UNEXPECTED_END, status=1,
             files_after={"o.sql": crlf(HEADER)}),
    ]


# A table and a column whose quoted names hold terminal controls: an OSC sequence that would
# retitle the window and a CSI one that would clear the screen.
TRAP = "a\x1b]0;owned\x07b"
TRAP_COLUMN = "c\x1b[2Jd"
TRAP_SHOWN = "a\\x1b]0;owned\\x07b"
TRAP_COLUMN_SHOWN = "c\\x1b[2Jd"


def control_character_cases():
    """Text of a dump that would steer the terminal is shown escaped and written unchanged."""
    dump = f'CREATE TABLE "{TRAP}" ("{TRAP_COLUMN}" integer);\n'
    statement = f'INSERT INTO "{TRAP}" ("{TRAP_COLUMN}")\nVALUES (5);\n'
    shown = f'INSERT INTO "{TRAP_SHOWN}" ("{TRAP_COLUMN_SHOWN}")\nVALUES (5);\n'
    return [Case(
        "control characters in names of a dump are shown escaped and written unchanged",
        args=["--dialect=postgresql", "-i", "-p", "s.sql", "o.sql"], files={"s.sql": dump},
        stdin=f"{TRAP}\n5\ny\n",
        stdout=(listing([TRAP_SHOWN]) + value_prompt(TRAP_COLUMN_SHOWN, "integer", "NULL") +
                HEADING + shown + DONE_ENTERING + FAREWELL),
        files_after={"o.sql": crlf(HEADER + statement)})]


CASES = (control_character_cases() + insert_cases() + no_columns_cases() + asked_again_cases() + command_line_cases() +
         change_cases())
