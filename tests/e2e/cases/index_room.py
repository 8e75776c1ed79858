"""Several cycles on a schema dated back, whose index the program would keep, with the temporary
directory (TMPDIR) a tmpfs of 8 KiB that the index of its 4,000 tables does not fit into: the
write that fails gives the index up for the run, and every cycle reads the file from its start.
The screen and the statements are those of a run with room for the index, in either mode."""

import functools
import os
import subprocess
import tempfile

import dialect
from dialect_index import settled
from dialogue import DIALECT_DONE_ENTERING, DONE_ENTERING, FAREWELL, HEADER, listing, value_prompt
from harness import Case, crlf

# Past one read of the file (128 KiB), in either mode, so that an index is made.
NAMES = [f"t{number:04}" for number in range(4000)]
CLASSIC_SCHEMA = "".join(f"CREATE TABLE {name} (\n  a INTEGER\n);\n" for name in NAMES)
DUMP = "".join(f"CREATE TABLE public.{name} (\n    a integer\n);\n"
               f"ALTER TABLE public.{name} OWNER TO postgres;\n" for name in NAMES)

# The last table, the first, one in the middle; each answer a value of its own.
CHOSEN = [("t3999", "1"), ("t0000", "2"), ("t2000", "3")]
ANSWERS = "".join(f"{name}\n{value}\n{'y' if i == len(CHOSEN) - 1 else 'n'}\n"
                  for i, (name, value) in enumerate(CHOSEN))


def shown(prompt, done):
    defaults = [""] + [name for name, _ in CHOSEN[:-1]]
    return "".join(listing(NAMES, default) + prompt + done for default in defaults) + FAREWELL


assert len(CLASSIC_SCHEMA) > 128 * 1024

MODES = [
    ("classic", [], CLASSIC_SCHEMA, value_prompt("a", "INTEGER"), DONE_ENTERING,
     lambda name, value: f"INSERT INTO {name}(a) \nVALUES({value}) ;\n\n"),
    ("dialect", ["--dialect=postgresql"], DUMP, dialect.value_prompt("a", "integer", "NULL"),
     DIALECT_DONE_ENTERING,
     lambda name, value: f'INSERT INTO "public"."{name}" ("a")\nVALUES ({value});\n'),
]

# The program in a mount namespace of its own, with a tmpfs of 8 KiB on tmp in its directory.
SMALL_TMPDIR = ("exec unshare -m bash -c 'mkdir tmp && mount -t tmpfs -o size=8k tmpfs tmp && "
                "exec \"$0\" \"$@\"' \"$TABLEWRIGHT\" \"$@\"")


@functools.lru_cache(maxsize=None)
def tmpfs_unusable():
    """Why no small tmpfs can be mounted in a mount namespace here, or None when it can."""
    if os.geteuid() != 0:
        return "needs root, to mount a small tmpfs in a mount namespace"
    with tempfile.TemporaryDirectory(prefix="tablewright-e2e-") as work:
        tried = subprocess.run(["bash", "-c", SMALL_TMPDIR, "true"], cwd=work,
                               capture_output=True, env={**os.environ, "TABLEWRIGHT": "true"})
    return None if tried.returncode == 0 else "cannot mount a tmpfs in a mount namespace here"


def cases():
    found = []
    for mode, flags, schema, prompt, done, statement in MODES:
        expected = dict(
            args=[*flags, "-i", "s.sql", "o.sql"], stdin=ANSWERS, setup=settled("s.sql"),
            env={"TMPDIR": "tmp"}, stdout=shown(prompt, done),
            files_after={"o.sql": crlf(HEADER + "".join(statement(name, value)
                                                        for name, value in CHOSEN))})
        found.append(Case(f"{mode}: three cycles with room for the index",
                          files={"s.sql": schema, "tmp/.keep": ""}, **expected))
        found.append(Case(f"{mode}: three cycles with 8 KiB of temporary space read the same",
                          files={"s.sql": schema}, shell=SMALL_TMPDIR, skip=tmpfs_unusable,
                          **expected))
    return found


CASES = cases()
