"""What the dialect mode refuses or leaves out of a dump, and says so: a NUL byte anywhere, a
control character where a token is read, names that hold a line break; and psql's meta-commands,
which end a statement wherever they stand on a line."""

from dialect import value_prompt
from dialect_index import settled
from dialogue import FAREWELL, HEADER, HEADING, listing
from dialogue import DIALECT_DONE_ENTERING as DONE_ENTERING
from harness import Case, crlf

DIALECTS = ["mariadb", "postgresql", "sqlite"]
TWO = "CREATE TABLE u (a int);\nCREATE TABLE v (b int);\n"
NUL = "a NUL byte, which the server's client does not pass on"


def refused_run(name, dialect, dump, stdout, stderr):
    return Case(name, args=[f"--dialect={dialect}", "-i", "s.sql", "o.sql"],
                files={"s.sql": dump}, stdin="u\n", stdout=stdout, stderr=stderr, status=1,
                files_after={"o.sql": crlf(HEADER)})


def nul_cases():
    """A NUL byte stops the run where it stands, in every dialect: the MariaDB client refuses
    it, and psql and sqlite3 cut the line at it, so the server never gets the text after it."""
    heading = "\n\nTable name\n\n"
    rows = [
        # where the NUL stands, the dump, its place, what the listing showed before it
        ("between statements", "CREATE TABLE u (a int);\n\0\nCREATE TABLE v (b int);\n", "2:1",
         "u\n"),
        ("at the start", "\0" + TWO, "1:1", ""),
        ("inside a word", "CREATE\0 TABLE u (a int);\n", "1:7", ""),
        ("in a string", "CREATE TABLE u (a varchar(3) DEFAULT 'x\0y');\n", "1:40", "u\n"),
        ("in a comment", "-- a\0b\n" + TWO, "1:5", ""),
        ("in a statement passed over", TWO + "CREATE VIEW w AS SELECT 'é\0';\n", "3:27",
         "u\nv\n"),
    ]
    return [refused_run(f"a NUL byte {where} stops a {dialect} run where it stands", dialect,
                        dump, heading + shown, f"s.sql:{place}: {NUL}\n")
            for dialect in DIALECTS for where, dump, place, shown in rows]


def control_cases():
    """A control character where a token is read stops the run, as every server refuses it
    there; in a string it is the string's, and Ctrl-Z no longer ends the dump."""
    ctrl_z = ("the control byte \\x1a, which the server takes only in a string, a quoted name or "
              "a comment")
    cases = [refused_run(f"a Ctrl-Z between statements stops a {dialect} run", dialect,
                         "CREATE TABLE u (a int);\n\x1a\nCREATE TABLE v (b int);\n",
                         "\n\nTable name\n\nu\n", f"s.sql:2:1: {ctrl_z}\n")
             for dialect in DIALECTS]
    dump = "CREATE TABLE u (a varchar(3) DEFAULT 'a\x1ab');\r\nCREATE TABLE v (b int);\r\n"
    cases += [Case(f"a Ctrl-Z in a string of a {dialect} dump with CR LF lines is kept",
                   args=[f"--dialect={dialect}", "-i", "s.sql", "o.sql"], files={"s.sql": dump},
                   stdin="", stdout=listing(["u", "v"]), stderr="\nUnexpected end of input.\n",
                   status=1, files_after={"o.sql": crlf(HEADER)})
              for dialect in DIALECTS]
    return cases


# psql's meta-commands where they stand in a dump, and the tables psql makes of it: t, a, b, c,
# e, g, h, w and y; not k, whose CREATE TABLE is an argument of \echo, nor z, one of \!.
META_DUMP = (
    "SELECT 1 \\gexec\nCREATE TABLE t (x int);\n"
    "CREATE TABLE a (x int) \\; CREATE TABLE b (y int);\n"
    "\\echo hi \\\\ CREATE TABLE c (x int);\n"
    "\\echo 'a \\\\ b' CREATE TABLE k (x int);\n"
    "\\! true \\\\ CREATE TABLE z (x int);\n"
    "SELECT 1 \\g \\gexec\n"
    "CREATE TABLE e (\\echo x\n a int DEFAULT 1\\:\\:int);\n"
    "CREATE VIEW f AS SELECT 1 \\gset\nCREATE TABLE g (x int) \\g\nCREATE TABLE h (y int);\n"
    "COPY t (x) FROM stdin;\r\n1\r\n\\.\r\nCREATE TABLE w (x int);\r\n"
    "SELECT 1 \\r\nCREATE TABLE y (x int);\n")
META_TABLES = ["t", "a", "b", "c", "e", "g", "h", "w", "y"]
# psql puts each ":" after a backslash into the statement alone: the default's tokens stand apart.
GIVES = "DEFAULT 1 : :int"


def meta_command_cases():
    row = 'INSERT INTO "e" ("a")\nVALUES (DEFAULT);\n'
    return [Case(
        f"psql's meta-commands end a statement where they stand, on {dated}",
        args=["--dialect=postgresql", "-i", "-p", "s.sql", "o.sql"], files={"s.sql": META_DUMP},
        setup=setup, stdin="e\n\nn\ne\n\ny\n",
        stdout=(listing(META_TABLES) + value_prompt("a", "int", GIVES) + HEADING + row +
                DONE_ENTERING + listing(META_TABLES, "e") + value_prompt("a", "int", GIVES) +
                HEADING + row + DONE_ENTERING + FAREWELL),
        files_after={"o.sql": crlf(HEADER + row + row)})
        for dated, setup in [("a dump dated back", settled("s.sql")), ("a fresh dump", None)]]


# Per dialect: a table name, a schema and a column name that hold a line break, and a table k.
BROKEN = {
    "mariadb": ("CREATE TABLE `a\nb` (x int);\nCREATE TABLE `c\rd` (x int);\n"
                "CREATE TABLE e (`f\ng` int, h int);\nCREATE TABLE k (x int);\n", "`k` (`x`)"),
    "postgresql": ('CREATE TABLE "a\nb" (x int);\nCREATE TABLE "s\r".c (x int);\n'
                   'CREATE TABLE e ("f\ng" int, h int);\nCREATE TABLE k (x int);\n',
                   '"k" ("x")'),
    "sqlite": ('CREATE TABLE "a\nb" (x int);\nCREATE TABLE [c\rd] (x int);\n'
               'CREATE TABLE e ("f\ng" int, h int);\nCREATE TABLE k (x int);\n', '"k" ("x")'),
}


def line_break_cases():
    """A table whose name holds a line break is not listed, nor, once chosen, one with such a
    column; each is told of once in the run, whether later cycles list from the index or read
    the dump again."""
    cases = []
    for dialect, (dump, into) in BROKEN.items():
        second = "s\\x0d.c" if dialect == "postgresql" else "c\\x0dd"
        told = (f"s.sql:1: table a\\x0ab is not listed: its name holds a line break\n"
                f"s.sql:3: table {second} is not listed: its name holds a line break\n"
                f"s.sql:4: table e is not listed: its column f\\x0ag holds a line break\n")
        row = f"INSERT INTO {into}\nVALUES (5);\n"
        prompt = value_prompt("x", "int", "NULL")
        for dated, setup in [("a dump dated back", settled("s.sql")), ("a fresh dump", None)]:
            cases.append(Case(
                f"{dialect} names with a line break are left out and told of once, on {dated}",
                args=[f"--dialect={dialect}", "-i", "s.sql", "o.sql"], files={"s.sql": dump},
                setup=setup, stdin="e\nk\n5\nn\ne\nk\n5\ny\n",
                stdout=(listing(["e", "k"]) + "\nType in the name of the table you want to make "
                        "a query for [] " + prompt + DONE_ENTERING + listing(["k"], "k") +
                        '\nThere is no table "e" in the file.\n' +
                        "\nType in the name of the table you want to make a query for [k] " +
                        prompt + DONE_ENTERING + FAREWELL),
                stderr=told, files_after={"o.sql": crlf(HEADER + row + row)}))
    return cases


# A dump per dialect whose first tables the server makes but the listing leaves out, and the
# messages that say so; "k" is listed.
UNLISTED = {
    "mariadb": ("CREATE TABLE q AS SELECT 1 AS one;\nCREATE TABLE r SELECT 2;\n"
                "CREATE TABLE k (x int);\n", "`k` (`x`)"),
    "postgresql": ("CREATE TABLE q AS SELECT 1 AS one;\nCREATE TABLE public.r AS\n  SELECT 2;\n"
                   "CREATE TABLE k (x int);\n", '"k" ("x")'),
    # the bookkeeping of a module the reader does not know is left out without a word
    "sqlite": ("CREATE TABLE q AS SELECT 1 AS one;\nCREATE VIRTUAL TABLE r USING geopoly(a);\n"
               "CREATE TABLE r_shape (z);\nCREATE TABLE k (x int);\n", '"k" ("x")'),
}
QUERY = "its columns are those of a query, which the reader does not run"


def unlisted_cases():
    """A table the server makes of a query's columns, or of a virtual table's module that the
    reader does not know, is not listed and cannot be chosen; each is told of once in the
    run, whether later cycles list from the index or read the dump again."""
    cases = []
    for dialect, (dump, into) in UNLISTED.items():
        second = QUERY if dialect != "sqlite" else (
            "it is a virtual table of the module geopoly, whose columns the reader does not know")
        told = (f"s.sql:1: table q is not listed: {QUERY}\n"
                f"s.sql:2: table r is not listed: {second}\n")
        row = f"INSERT INTO {into}\nVALUES (5);\n"
        prompt = value_prompt("x", "int", "NULL")
        again = "\nType in the name of the table you want to make a query for "
        for dated, setup in [("a dump dated back", settled("s.sql")), ("a fresh dump", None)]:
            cases.append(Case(
                f"{dialect} tables of a query or of an unknown module are told of once, on "
                f"{dated}",
                args=[f"--dialect={dialect}", "-i", "s.sql", "o.sql"], files={"s.sql": dump},
                setup=setup, stdin="q\nk\n5\nn\nr\nk\n5\ny\n",
                stdout=(listing(["k"]) + '\nThere is no table "q" in the file.\n' + again +
                        "[] " + prompt + DONE_ENTERING + listing(["k"], "k") +
                        '\nThere is no table "r" in the file.\n' + again + "[k] " + prompt +
                        DONE_ENTERING + FAREWELL),
                stderr=told, files_after={"o.sql": crlf(HEADER + row + row)}))
    return cases


def in_part_cases():
    """A table whose column list a query follows, which gives it more columns or their types, is
    listed, but left out once chosen: told of once, and gone from the later listings."""
    dumps = {"mariadb": ("CREATE TABLE u (PRIMARY KEY (a)) SELECT 1 AS a;\n", "`k` (`x`)"),
             "postgresql": ("CREATE TABLE u (a, b) AS\n  SELECT 1, 2;\n", '"k" ("x")')}
    cases = []
    for dialect, (made, into) in dumps.items():
        row = f"INSERT INTO {into}\nVALUES (5);\n"
        prompt = value_prompt("x", "int", "NULL")
        cases.append(Case(
            f"a {dialect} table of a column list and a query is left out once chosen",
            args=[f"--dialect={dialect}", "-i", "s.sql", "o.sql"],
            files={"s.sql": made + "CREATE TABLE k (x int);\n"}, setup=settled("s.sql"),
            stdin="u\nk\n5\nn\nu\nk\n5\ny\n",
            stdout=(listing(["u", "k"]) + "\nType in the name of the table you want to make a "
                    "query for [] " + prompt + DONE_ENTERING + listing(["k"], "k") +
                    '\nThere is no table "u" in the file.\n' +
                    "\nType in the name of the table you want to make a query for [k] " +
                    prompt + DONE_ENTERING + FAREWELL),
            stderr=f"s.sql:1: table u is not listed: its columns are in part those of a query, "
                   f"which the reader does not run\n",
            files_after={"o.sql": crlf(HEADER + row + row)}))
    return cases


# The peak memory of a run on a dump of $HEAD and 1 MB of "a" after it, and of one with 40 MB;
# the second run's messages.
UNKEPT = """export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0:thread_local_quarantine_size_kb=0
peak() {
  { printf '%s' "$HEAD"; head -c "$1" /dev/zero | tr '\\0' a; } >s.sql
  python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdin=open("answers"), stdout=subprocess.DEVNULL,
               stderr=open("errors", "w"))
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$TABLEWRIGHT" "${@:2}"
}
few=$(peak 1000000 "$@") && many=$(peak 40000000 "$@") || exit
cat errors
if [ $((many - few)) -lt 4096 ]; then echo flat; else echo "grew from $few KiB to $many KiB"; fi
"""


def unkept_cases():
    """What a quote that nothing closes holds, or a word without end, is passed over unkept
    past what a token can use: the memory of the run does not grow with it."""
    word = "expected a word of at most 64 KiB"
    rows = [
        ("mariadb", "CREATE TABLE `", "1:14: expected ` to end the name that begins here"),
        ("postgresql", 'CREATE TABLE "', '1:14: expected " to end the name that begins here'),
        ("postgresql", "CREATE TABLE $body$", "1:14: expected $body$ to end the body that begins here"),
        ("sqlite", "CREATE TABLE [", "1:14: expected ] to end the name that begins here"),
        ("sqlite", "CREATE TABLE '", "1:14: expected ' to end the string that begins here"),
        ("mariadb", "CREATE TABLE ", f"1:14: {word}"),
        ("postgresql", "CREATE TABLE t (x text DEFAULT $", f"1:33: {word}"),
    ]
    return [Case(f"a {dialect} dump of {head!r} and 40 MB after it: memory stays flat",
                 args=[f"--dialect={dialect}", "-d", "s.sql", "o.sql"],
                 files={"answers": "t\nR\nid\n1\ny\n"}, env={"HEAD": head}, shell=UNKEPT,
                 stdout=f"s.sql:{message}\nflat\n", timeout=60)
            for dialect, head, message in rows]


# A dump that one read brings in whole gets no index: those of the cycles that may go by the
# index go past one read (with white space at their end) for it to be made and used.
PAST_ONE_READ = "\n" * 140000
OVER_CYCLES = (meta_command_cases() + line_break_cases() + unlisted_cases() +
               in_part_cases())
for case in OVER_CYCLES:
    case.files = {name: text + PAST_ONE_READ for name, text in case.files.items()}

CASES = nul_cases() + control_cases() + OVER_CYCLES + unkept_cases()
