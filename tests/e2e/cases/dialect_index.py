"""The dialect mode over several cycles of one run: the listing and the table come from the
index that the first cycle made while the dump is unchanged, and from the dump itself once it has
changed, with the same bytes either way, faults included."""

import os
import time

from dialect import value_prompt
from dialogue import FAREWELL, HEADER, listing
from dialogue import DIALECT_DONE_ENTERING as DONE_ENTERING
from harness import Case, crlf

# pg_dump's way: the default of t.a comes at the end of the file, after another table.
DUMP = """SET client_encoding = 'UTF8';
CREATE TABLE public.t (
    a integer NOT NULL,
    b text
);
CREATE TABLE public.u (
    c integer
);
ALTER TABLE public.u OWNER TO postgres;
ALTER TABLE ONLY public.t ALTER COLUMN a SET DEFAULT nextval('public.t_a_seq'::regclass);
"""
# The same dump edited: t gets a column and loses its default, and v comes first.
EDITED = """CREATE TABLE public.v (d integer);
CREATE TABLE public.t (
    a integer NOT NULL,
    b text,
    e date
);
CREATE TABLE public.u (
    c integer
);
"""
FAULTY = DUMP + "CREATE TABLE public.w (x integer,);\n"

T_PROMPTS = (value_prompt("a", "integer", "DEFAULT nextval('public.t_a_seq'::regclass)",
                          ("NOT NULL",)) + value_prompt("b", "text", "NULL"))
U_PROMPTS = value_prompt("c", "integer", "NULL")
T_ROW = 'INSERT INTO "public"."t" ("a", "b")\nVALUES (DEFAULT, \'x\');\n'
U_ROW = 'INSERT INTO "public"."u" ("c")\nVALUES (5);\n'


def settled(path):
    """A setup that dates the dump a minute back, as a dump is that was not written just now."""
    def setup(work):
        then = time.time() - 60
        os.utime(os.path.join(work, path), (then, then))
    return setup


def cycles_cases():
    """Three cycles on a dump dated back (the index is kept) and on a fresh one (it is not):
    the same bytes."""
    cases = []
    for dated, setup in [("a dump dated back", settled("s.sql")), ("a fresh dump", None)]:
        cases.append(Case(
            f"three cycles on {dated} list and read the same", setup=setup,
            args=["--dialect=postgresql", "-i", "s.sql", "o.sql"], files={"s.sql": DUMP},
            stdin="t\n\nx\nn\nu\n5\nn\nt\n\nx\ny\n",
            stdout=(listing(["t", "u"]) + T_PROMPTS + DONE_ENTERING +
                    listing(["t", "u"], "t") + U_PROMPTS + DONE_ENTERING +
                    listing(["t", "u"], "u") + T_PROMPTS + DONE_ENTERING + FAREWELL),
            files_after={"o.sql": crlf(HEADER + T_ROW + U_ROW + T_ROW)}))
        cases.append(Case(
            f"a fault in a column list that a later cycle reads, on {dated}", setup=setup,
            args=["--dialect=postgresql", "-i", "s.sql", "o.sql"], files={"s.sql": FAULTY},
            stdin="u\n5\nn\nw\n",
            stdout=listing(["t", "u", "w"]) + U_PROMPTS + DONE_ENTERING + listing(["t", "u", "w"], "u"),
            stderr="s.sql:11:34: expected a column name or a table constraint\n", status=1,
            files_after={"o.sql": crlf(HEADER + U_ROW)}))
    return cases


# Runs the program with its answers from a FIFO; in the first cycle, once the done question is
# on the screen, the dump is written again (in place, or as a new file renamed onto its path, as
# editors save) and dated back, so that the second cycle finds it changed and the third goes by
# the index made again.
EDIT_BETWEEN = """mkfifo answers
"$TABLEWRIGHT" "$@" <answers >screen &
program=$!
exec 3>answers
printf 't\\n\\nx\\n' >&3
until grep -qs 'Are you done' screen; do sleep 0.01; done
# The file system's clock moves in steps of some milliseconds: the change comes at a later step
# than the dating of the file, so that its change time tells it.
sleep 0.05
%s
touch -d '1 minute ago' s.sql
printf 'n\\nt\\n1\\nx\\n\\nn\\nv\\n4\\ny\\n' >&3
exec 3>&-
wait "$program"
echo "status $?"
"""

E_PROMPTS = (value_prompt("a", "integer", details=("NOT NULL",)) +
             value_prompt("b", "text", "NULL") +
             value_prompt("e", "date", "NULL"))


REPLACED = "\ns.sql was replaced by another file: reading that one.\n"


def edit_cases():
    return [Case(
        f"the dump {how} between two cycles of one run is read afresh",
        args=["--dialect=postgresql", "-i", "s.sql", "o.sql"], setup=settled("s.sql"),
        files={"s.sql": DUMP, "edited.sql": EDITED}, shell=EDIT_BETWEEN % edit,
        stdout="status 0\n", timeout=20,
        files_after={
            "screen": (listing(["t", "u"]) + T_PROMPTS + DONE_ENTERING + said +
                       listing(["v", "t", "u"], "t") + E_PROMPTS + DONE_ENTERING +
                       listing(["v", "t", "u"], "t") + value_prompt("d", "integer", "NULL") +
                       DONE_ENTERING + FAREWELL),
            "o.sql": crlf(HEADER + T_ROW +
                          'INSERT INTO "public"."t" ("a", "b", "e")\nVALUES (1, \'x\', NULL);\n' +
                          'INSERT INTO "public"."v" ("d")\nVALUES (4);\n')})
        for how, edit, said in [
            ("edited in place", "cat edited.sql >s.sql", ""),
            ("replaced by a new file renamed onto it", "cp edited.sql new.sql && mv new.sql s.sql",
             REPLACED),
        ]]


ALTERS = 100000


def write_alters(work):
    """A SQLite dump of one table that 100,000 ALTER TABLE statements give its columns, one
    each, and a rename and a drop among them, dated back."""
    lines = ["CREATE TABLE t (id INTEGER PRIMARY KEY);\n"]
    for number in range(ALTERS):
        lines.append(f"ALTER TABLE t ADD COLUMN c{number} INTEGER;\n")
        if number == ALTERS // 2:
            lines.append("ALTER TABLE T RENAME COLUMN C7 TO r7;\nALTER TABLE t DROP COLUMN c8;\n")
    with open(os.path.join(work, "s.sql"), "w", encoding="ascii") as out:
        out.write("".join(lines))
    settled("s.sql")(work)


def statements_of(names):
    """A check that standard output holds, in order, one DELETE for each column of `names`."""
    wanted = [f'DELETE FROM "t"\nWHERE "{name}" = 1;\n'.encode("ascii") for name in names]

    def check(stdout):
        found = stdout.count(b'DELETE FROM "t"\n')
        at = 0
        for statement in wanted:
            at = stdout.find(statement, at)
            if at < 0:
                return [f"no {statement!r} in order among the {found} statements"]
        return [] if found == len(wanted) else [f"{found} statements, not {len(wanted)}"]
    return check


def many_alters_cases():
    """A table made by 100,000 ALTER TABLE statements costs time in step with them: three
    cycles, the later two by the index, well within the time limit (with a search and a shift of
    the columns for every statement, one cycle took 13 seconds). A dropped column is asked for
    again until a column is named that the table has."""
    names = [f"c{ALTERS - 1}", "r7", "c0"]
    answers = "".join(f"t\nR\n{name}\n1\n{'y' if name == names[-1] else 'n'}\n"
                      for name in names)
    return [Case(
        "three cycles on a table of 100,000 ALTER TABLE statements take a few seconds",
        args=["--dialect=sqlite", "-d", "-p", "s.sql"], setup=write_alters,
        stdin=answers.replace("R\nr7\n", "R\nc8\nC7\nr7\n"),
        stdout_check=statements_of(names), timeout=20)]


# A dump that one read brings in whole gets no index, so every dump goes past one read (with
# white space at its end) for the index to be made and used.
PAST_ONE_READ = "\n" * 140000
INDEXED = cycles_cases() + edit_cases()
for case in INDEXED:
    case.files = {name: text + PAST_ONE_READ if name.endswith(".sql") else text
                  for name, text in case.files.items()}
CASES = INDEXED + many_alters_cases()
