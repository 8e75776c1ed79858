"""The dialect mode appending to an output file that is there: only to one that ends between
two statements, as the server's own client reads it, and never glued to its last line."""

from dialect import SCHEMAS, people_prompts
from dialogue import FAREWELL, HEADER, listing
from dialogue import DIALECT_DONE_ENTERING as DONE_ENTERING
from harness import Case, crlf

ROWS = {
    "mariadb": "INSERT INTO `people` (`id`, `name`, `score`, `photo`)\n"
               "VALUES (DEFAULT, 'x', DEFAULT, NULL);\n",
    "postgresql": 'INSERT INTO "public"."people" ("id", "name", "score", "photo")\n'
                  "VALUES (DEFAULT, 'x', NULL, NULL);\n",
    "sqlite": 'INSERT INTO "people" ("name", "score", "photo")\nVALUES (\'x\', NULL, NULL);\n',
}

# What an output file may end in, for each dialect: True when more may be added to it.
ENDINGS = {
    "mariadb": [
        ("an open string", b"INSERT INTO t VALUES ('it\\'s", False),
        ("an open quoted name", b"INSERT INTO `t", False),
        ("an open comment", b"SELECT 1;\r\n/* note", False),
        ("a statement without its semicolon", b"INSERT INTO t VALUES (1)\r\n", False),
        ("a delimiter that was never set back", b"DELIMITER //\r\nSELECT 1//\r\n", False),
        ("a statement and its line break", b"SELECT 1;\r\n", True),
        ("a statement without a line break", b"SELECT 1;", True),
        ("a line comment without a line break", b"SELECT 1; -- done", True),
    ],
    "postgresql": [
        ("an open string", b"INSERT INTO t VALUES ('it''s", False),
        ("an open escape string", b"INSERT INTO t VALUES (E'it\\'s", False),
        ("an open body", b"CREATE FUNCTION f() RETURNS int AS $$ SELECT 1;", False),
        ("an open nested comment", b"/* a /* b */ still open", False),
        ("a statement without its semicolon", b"SELECT 1", False),
        ("a statement without a line break", b"SELECT 1;", True),
        ("a backslash line", b"SELECT 1;\n\\set x 1\n", True),
    ],
    "sqlite": [
        ("an open bracket name", b"INSERT INTO [t", False),
        ("an open trigger body",
         b"CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT 1;", False),
        ("a statement without a line break", b"SELECT 1;", True),
        ("nothing at all", b"", True),
    ],
}


def append_cases():
    cases = []
    for dialect, endings in ENDINGS.items():
        for what, existing, takes in endings:
            name = f"{dialect}: -a onto a file that ends in {what}"
            args = [f"--dialect={dialect}", "-i", "-a", "s.sql", "o.sql"]
            files = {"s.sql": SCHEMAS[dialect], "o.sql": existing}
            if not takes:
                cases.append(Case(
                    name + " adds nothing to it", args=args, files=files, stdin="people\n",
                    stdout="", status=2,
                    stderr="\nCouldn't append to file o.sql: it ends inside a statement\n",
                    files_after={"o.sql": existing}))
                continue
            line_break = b"" if not existing or existing.endswith(b"\n") else b"\r\n"
            cases.append(Case(
                name + " adds the header and the statement after it", args=args, files=files,
                stdin="people\n\nx\n\n\ny\n",
                stdout=listing(["people"]) + people_prompts(dialect) + DONE_ENTERING + FAREWELL,
                files_after={"o.sql": existing + line_break + crlf(HEADER + ROWS[dialect])}))
    return cases


CASES = append_cases()
