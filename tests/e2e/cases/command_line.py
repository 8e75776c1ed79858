"""The command line: the usage screen, options, which arguments name the two files, and the
help and version texts."""

from dialogue import HEADER, UPDATE_HEADER, USAGE
from frame import OLD, RUNS, SCHEMA
from harness import VERSION, Case, crlf

INSERT = RUNS["insert"]


def inserted(args, files, shown, out=None, before=b""):
    """An insert run on SCHEMA; `out` names the output file that must receive the statement."""
    after = {out: before + crlf(HEADER + INSERT.statement)} if out else {}
    return dict(args=args, files=files, stdin=INSERT.answers + "y\n", stdout=INSERT.screen(shown),
                files_after=after)


def position_cases():
    schema = {"s.sql": SCHEMA}
    kept = {"s.sql": SCHEMA, "A": OLD}
    rows = [
        # name, arguments, files before, statement shown, output file, bytes it held before
        ("two arguments: a file named -i is the CREATE TABLE file", ["-i", "o.sql"],
         {"-i": SCHEMA}, False, "o.sql", b""),
        ("three arguments", ["-i", "s.sql", "o.sql"], schema, False, "o.sql", b""),
        ("four arguments: a lone dash counts as one", ["-i", "-", "s.sql", "o.sql"], schema,
         False, "o.sql", b""),
        ("five arguments: a middle word without a dash is ignored",
         ["-i", "-a", "A", "s.sql", "o.sql"], {"s.sql": SCHEMA, "o.sql": OLD}, False, "o.sql",
         OLD),
        ("two arguments with -p: no output file", ["-ip", "s.sql"], schema, True, None, b""),
        ("three arguments with -p: no output file", ["-i", "-p", "s.sql"], schema, True, None,
         b""),
        ("three arguments with -p: the one before the last is not used", ["-ip", "A", "s.sql"],
         kept, True, None, b""),
        ("four arguments with -p", ["-i", "-p", "s.sql", "o.sql"], schema, True, "o.sql", b""),
        ("five arguments with -p, all in long form",
         ["--insert-query", "--print-stdout", "--append-file", "s.sql", "o.sql"],
         {"s.sql": SCHEMA, "o.sql": OLD}, True, "o.sql", OLD),
    ]
    cases = []
    for name, args, files, shown, out, before in rows:
        case = inserted(args, files, shown, out, before)
        case["files_after"].update({path: content for path, content in files.items()
                                    if path != out})
        case["files_after"].update({"A": files.get("A"), "-p": None})
        cases.append(Case(name, **case))
    cases += [
        Case("-iap is -i -a -p in one word", **inserted(
            ["-iap", "-", "s.sql", "o.sql"], {"s.sql": SCHEMA, "o.sql": OLD}, True, "o.sql", OLD)),
        Case("-i5x: a digit ends the word before the x", **inserted(
            ["-i5x", "s.sql", "o.sql"], {"s.sql": SCHEMA}, False, "o.sql")),
        Case("an option word at the end is the output file", **inserted(
            ["A", "s.sql", "-i"], {"s.sql": SCHEMA}, False, "-i")),
        Case("a long file name is taken whole", **inserted(
            ["-i", "d" * 200 + "/" + "s" * 100, "o.sql"], {"d" * 200 + "/" + "s" * 100: SCHEMA},
            False, "o.sql")),
        Case("-i A: a CREATE TABLE file named -i is missing and A is not touched",
             args=["-i", "A"], files={"A": OLD}, stdin="t\n5\ny\n", stdout="",
             stderr="\nCouldn't open file -i\n", status=1, files_after={"A": OLD}),
    ]
    return cases


def mode_cases():
    update, delete = RUNS["update column"], RUNS["delete table"]
    table = [
        ("-d then -i", ["-d", "-i"], INSERT, HEADER),
        ("-d then --insert-query", ["-d", "--insert-query"], INSERT, HEADER),
        ("-iu", ["-iu"], update, UPDATE_HEADER),
        ("--update-query", ["--update-query"], update, UPDATE_HEADER),
        ("--update-query then -d", ["--update-query", "-d"], delete, HEADER),
        ("--delete-query", ["--delete-query"], delete, HEADER),
    ]
    return [Case(f"the last mode named wins: {name}", args=options + ["s.sql", "o.sql"],
                 files={"s.sql": SCHEMA}, stdin=run.answers + "y\n", stdout=run.screen(False),
                 files_after={"o.sql": crlf(header + run.statement)})
            for name, options, run, header in table]


def rejection_cases():
    table = [
        # name, arguments, "FLAG 2" first
        ("no arguments", [], False),
        ("one argument", ["-i"], False),
        ("one argument: the count comes before the options", ["--bogus"], False),
        ("six arguments, each of them valid", ["-i", "-a", "-p", "-", "s.sql", "o.sql"], False),
        ("six arguments: the count comes before the options",
         ["--bogus", "-i", "-a", "-p", "s.sql", "o.sql"], False),
        ("an unknown letter", ["-x", "s.sql", "o.sql"], False),
        ("an upper-case letter", ["-I", "s.sql", "o.sql"], False),
        ("an unknown letter after known ones", ["-iax", "s.sql", "o.sql"], False),
        ("a file name beginning with a dash and an unknown letter", ["-i", "s.sql", "-out.sql"],
         False),
        ("an unknown letter stops the scan before a bad long option",
         ["-x", "--bogus", "s.sql", "o.sql"], False),
        ("a bad long option stops the scan before an unknown letter",
         ["--bogus", "-x", "s.sql", "o.sql"], True),
        ("a bad long option after the mode", ["-i", "--bogus", "s.sql", "o.sql"], True),
        ("--transaction without --dialect", ["--transaction", "-i", "s.sql", "o.sql"], True),
        ("a bare --", ["-i", "--", "s.sql", "o.sql"], True),
        ("a long option in other letter case", ["--Insert-query", "s.sql", "o.sql"], True),
        ("a long option with a value", ["--insert-query=x", "s.sql", "o.sql"], True),
        ("a long option cut short", ["-i", "--print", "s.sql"], True),
        ("a long option with three dashes", ["---insert-query", "s.sql", "o.sql"], True),
        ("a 300-character long option", ["-i", "--" + "x" * 300, "s.sql"], True),
        ("no mode", ["s.sql", "o.sql"], False),
        ("no mode, options only", ["-a", "--print-stdout", "s.sql", "o.sql"], False),
        ("no mode: a digit ends the word before the i", ["-5i", "s.sql", "o.sql"], False),
        ("no mode: a dash ends the word before the i", ["-a-i", "s.sql", "o.sql"], False),
        # --help and --version are known only as the one argument.
        ("--help after a mode", ["-i", "--help", "s.sql", "o.sql"], True),
        ("--help before the file names", ["--help", "s.sql", "o.sql"], True),
        ("--version with one more argument", ["--version", "s.sql"], True),
        ("--help twice", ["--help", "--help"], True),
        ("-h alone", ["-h"], False),
        ("--help with a value alone", ["--help=x"], False),
        ("--Version alone", ["--Version"], False),
        ("--help cut short, alone", ["--hel"], False),
    ]
    return [Case(f"usage: {name}", args=args, files={"s.sql": SCHEMA}, stdin="t\n5\ny\n",
                 stdout=("FLAG 2\n" if flag else "") + USAGE, status=1,
                 files_after={"s.sql": SCHEMA, "o.sql": None, "-out.sql": None})
            for name, args, flag in table]


# Every option, as the help lists it: the short and the long form, or the long form alone.
HELP_OPTIONS = ["-i, --insert-query", "-u, --update-query", "-d, --delete-query",
                "-a, --append-file", "-p, --print-stdout", "    --dialect=NAME", "    --help",
                "    --version"]


def help_problems(stdout):
    """What is wrong with a help text: a missing part, or a line that will not fit a terminal."""
    text = stdout.decode("ascii", "replace")
    lines = text.split("\n")
    problems = [] if text.endswith("\n") else ["the help does not end with a line feed"]
    if not text.startswith("Usage: tablewright {-i|-u|-d} "):
        problems.append("the help does not begin with the usage line")
    problems += [f"option not listed: {option.strip()}" for option in HELP_OPTIONS
                 if not any(line.startswith(f"  {option} ") for line in lines)]
    problems += [f"exit status {status} not explained" for status in "012"
                 if not any(line.startswith(f"  {status}  ") for line in lines)]
    for part in ("taken from the end", "man tablewright"):
        if part not in text:
            problems.append(f"the help does not say {part!r}")
    problems += [f"line wider than 79 columns or not plain ASCII: {line!r}" for line in lines
                 if len(line) > 79 or not line.isascii() or not line.isprintable()]
    return problems


def about_cases():
    return [
        Case("--help alone: the help on standard output, status 0", args=["--help"],
             files={"s.sql": SCHEMA}, stdin="t\n5\ny\n", stdout_check=help_problems,
             files_after={"s.sql": SCHEMA}),
        Case("--version alone: the name and version, status 0", args=["--version"],
             stdin="t\n5\ny\n", stdout=f"tablewright {VERSION}\n"),
    ] + [Case(f"{args[0] if args else 'usage'} on a standard output that cannot be written",
              args=args, stdout_path="/dev/full", stderr="\nCouldn't write to standard output\n",
              status=2)
         for args in ([], ["--help"], ["--version"])]


CASES = position_cases() + mode_cases() + rejection_cases() + about_cases()
