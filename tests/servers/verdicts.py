"""Single answers at the edges of what each server takes, judged by the program and by the server.

Every case names a column declaration, an answer and whether the server takes it. The program
must take the answer exactly when the server does: a taken answer's INSERT runs in the server,
and a refused answer, written as a plain string literal (bytes for 0x...), is refused by the
server too.
"""

import os

import program

T, F = True, False
JSON = "longtext CHECK (json_valid(c))"

CASES = {
    "mariadb": [
        # TEXT and BLOB hold bytes; CHAR and VARCHAR characters.
        ("tinytext", "日" * 85, T), ("tinytext", "日" * 86, F), ("tinytext", "x" * 255, T),
        # in a character set of one byte a character, the bytes are the characters
        ("tinytext CHARACTER SET latin1", "é" * 255, T),
        ("tinytext CHARACTER SET latin1", "é" * 256, F),
        ("varchar(3)", "日日日", T), ("varchar(3)", "日日日日", F),
        # TEXT(M) and BLOB(M) are the smallest type that holds M characters (of utf8mb4) or
        # M bytes.
        ("text(100)", "x" * 300, T), ("blob(100)", "0x" + "ab" * 255, T),
        ("blob(100)", "0x" + "ab" * 256, F),
        ("timestamp NULL", "1970-01-01 00:00:01", T), ("timestamp NULL", "1970-01-01 00:00:00", F),
        ("timestamp NULL", "2038-01-19 03:14:07", T), ("timestamp NULL", "2038-01-19 03:14:08", F),
        ("timestamp NULL", "1969-12-31 23:59:59", F), ("timestamp NULL", "0000-00-00 00:00:00", T),
        ("timestamp(6) NULL", "2038-01-19 03:14:07.999999", T),
        ("timestamp(1) NULL", "1970-01-01 00:00:00.5", T),
        ("timestamp NULL", "2020-00-05 00:00:00", F), ("datetime", "2020-00-05 10:00:00", T),
        ("datetime", "0999-12-31 00:00:00", T), ("datetime", "9999-12-31 23:59:59", T),
        ("date", "2020-02-00", T), ("date", "0000-01-01", T), ("time(1)", "838:59:59.5", T),
        ("date", "0000-00-00", T), ("date", "1000-01-01", T), ("date", "2021-02-29", F),
        ("time", "838:59:59", T), ("time", "-838:59:59", T), ("time", "839:00:00", F),
        ("time", "24:00:00", T), ("time", "100:60:00", F), ("time", "-00:00:01", T),
        ("time", "1 02:00:00", T), ("time", "34 22:59:59", T), ("time", "34 23:00:00", F),
        ("time", "2 3", F), ("time", "-2 03:00", T), ("time", "2 03", T), ("time", "1 02:30", T),
        ("time", "123 01:00:00", F),
        (JSON, "{bad", F), (JSON, '{"a": 1,}', F), (JSON, "[1,]", F), (JSON, "01", F),
        (JSON, "1.", T), (JSON, '"\\x"', T), (JSON, '"\\ud800"', F), (JSON, "''", F),
        (JSON, ' {"a": [1, 2.5e3, null, true]} ', T), (JSON, "nul", F), (JSON, "+1", F),
        ("json", "{bad", F), ("json", '{"k": "v"}', T),
        ("int CHECK (c > 0)", "0", F), ("int CHECK (c > 0)", "1", T),
        ("int CHECK (c BETWEEN 1 AND 5)", "6", F), ("int CHECK (c BETWEEN 1 AND 5)", "5", T),
        ("int CHECK (c NOT IN (1, 2))", "2", F), ("int CHECK (c NOT IN (1, 2))", "3", T),
        ("varchar(9) CHECK (c IN ('new', 'paid'))", "gold", F),
        ("varchar(9) CHECK (c IN ('new', 'paid'))", "PAID ", T),
        ("varchar(9) CHECK (char_length(c) >= 2)", "é", F),
        ("varchar(9) CHECK (length(c) >= 2)", "é", T),
        ("varchar(9) CHECK (c <> 'x' OR c IS NULL)", "x", F),
        ("varchar(9) CHECK (c = 'x')", "y", F),
        ("varchar(9) CHECK (c < 'b')", "a", T),  # ordered by a collation: not evaluated
        ("decimal(5,2) CHECK (c >= 1.5)", "1.49", F), ("decimal(5,2) CHECK (c >= 1.5)", "1.50", T),
        ("int CHECK (NOT (c = 3) AND c IS NOT NULL)", "3", F),
        ("enum('new','paid')", "Paid", T),
        ("enum('new','paid') CHECK (c <> 'paid')", "PAID", F),
    ],
    "postgresql": [
        ("json", '{"theme": "dark"', F), ("json", '{"theme": "dark"}', T), ("json", "1.", F),
        ("json", '"\\x"', F), ("json", '"\\ud800"', T), ("jsonb", '"\\ud800"', F),
        ("json", '"\\u0000"', T), ("jsonb", '"\\u0000"', F), ("jsonb", '"\\ud83d\\ude00"', T),
        ("json", " 1 ", T), ("json", "-0", T), ("json", "01", F), ("json", "1e", F),
        ("json", "''", F), ("json", "[[[[[]]]]]", T), ("json", "[1] 2", F),
        ("uuid", "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", T),
        ("uuid", "{a0eebc999c0b4ef8bb6d6bb9bd380a11}", T),
        ("uuid", "a0ee-bc99-9c0b-4ef8-bb6d-6bb9-bd38-0a11", T),
        ("uuid", " a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11", F),
        ("uuid", "a0eebc999c0b4ef8bb6d6bb9bd380a1", F), ("uuid", "a0e-ebc999c0b4ef8bb6d6bb9bd380a11", F),
        ("date", "5874897-12-31", T), ("date", "5874898-01-01", F), ("date", "0000-01-01", F),
        ("date", "4714-11-24 BC", T), ("date", "4714-11-23 BC", F), ("date", "infinity", T),
        ("timestamp", "294276-12-31 23:59:59.999999", T), ("timestamp", "294277-01-01 00:00", F),
        ("timestamp", "4714-11-24 00:00:00 BC", T), ("timestamp", "-infinity", T),
        ("timestamp with time zone", "2000-01-01 00:00:00+02 BC", T),
        ("inet", "192.168.0.1", T), ("inet", "10.1.2.3/24", T), ("inet", "01.2.3.4", T),
        ("inet", "::1", T), ("inet", "::ffff:1.2.3.4/100", T), ("inet", "2001:db8::1:0:0:1", T),
        ("inet", "10", F), ("inet", "10.1", F), ("inet", "256.1.2.3", F),
        ("inet", "10.1.2.3/33", F), ("inet", "1.2.3.4/", F), ("inet", " 1.2.3.4", F),
        ("inet", "1:2:3:4:5:6:7:8:9", F), ("inet", "1::2::3", F), ("inet", "12345::1", F),
        ("inet", "localhost", F),
        ("cidr", "10", T), ("cidr", "10.1/16", T), ("cidr", "1.2.3.0/24", T),
        ("cidr", "1.2.3.4", T), ("cidr", "2001:db8::/32", T), ("cidr", "1.2.3.4/24", F),
        ("cidr", "2001:db8::1/32", F), ("cidr", "1.2.3.0/33", F),
        ("macaddr", "08:00:2b:01:02:03", T), ("macaddr", "8:0:2b:1:2:3", T),
        ("macaddr", " 08-00-2b-01-02-03 ", T), ("macaddr", "0800.2b01.0203", T),
        ("macaddr", "08002b:010203", T), ("macaddr", "08002b010203", T),
        ("macaddr", "08: 00:2b:01:02:03", T), ("macaddr", "08:00:2b:01:02:0g", F),
        ("macaddr", "08:00:2b:01:02", F), ("macaddr", "08:00:2b:01:02:03:04", F),
        ("macaddr", "08:00-2b:01:02:03", F),
        ("macaddr8", "08:00:2b:01:02:03:04:05", T), ("macaddr8", "08:00:2b:01:02:03", T),
        ("macaddr8", "08002b0102030405", T), ("macaddr8", "08-00-2b-01:02:03:04:05", F),
        ("macaddr8", "08:00:2b:01:02:03:04", F), ("macaddr8", "0800:2b01", F),
        ("interval", "1 day 2 hours", T), ("interval", "P1Y2M3DT4H5M6S", T),
        ("interval", "@ 1 minute ago", T), ("interval", "1-2", T), ("interval", "3 4:05:06", T),
        ("interval", "1d", T), ("interval", "1 week, 2 days", T), ("interval", "5", T),
        ("interval", "1.5 hours", T), ("interval", "-1 mons +2 days", T),
        ("interval", "gold", F), ("interval", "1 gold", F), ("interval", "''", F),
        ("interval", "2 fortnights", F),
        ("integer CHECK (c > 0)", "0", F), ("integer CHECK (c > 0)", "1", T),
        ("text CHECK (c IN ('new', 'paid'))", "gold", F),
        ("text CHECK (c IN ('new', 'paid'))", "Paid", F),
        ("text CHECK (c IN ('new', 'paid'))", "paid", T),
        ("character varying(9) CHECK (c IN ('new', 'paid'))", "gold", F),
        ("character varying(9) CHECK (c IN ('new', 'paid'))", "new", T),
        ("text CHECK (length(c) BETWEEN 2 AND 3)", "éé", T),
        ("text CHECK (length(c) BETWEEN 2 AND 3)", "éééé", F),
        ("text CHECK (octet_length(c) <= 3)", "éé", F),
        ("numeric(6,2) CHECK (c <> 0.5)", "0.50", F),
        ("integer CHECK (c IS NULL OR c >= CAST('10' AS integer))", "9", F),
        ("text CHECK (c < 'b')", "a", T),  # ordered by the locale: not evaluated
        ("mood", "Happy", F), ("mood", "happy", T),
        ("mood CHECK (c <> 'sad'::mood)", "sad", F),
    ],
    "sqlite": [
        ("INTEGER CHECK (c > 0)", "0", F), ("INTEGER CHECK (c > 0)", "1", T),
        ("TEXT CHECK (c IN ('new', 'paid'))", "gold", F),
        ("TEXT CHECK (c IN ('new', 'paid'))", "Paid", F),
        ("TEXT CHECK (c IN ('new', 'paid'))", "paid", T),
        ("TEXT COLLATE NOCASE CHECK (c IN ('new', 'paid'))", "Paid", T),
        ("TEXT CHECK (length(c) <= 2)", "ééé", F), ("TEXT CHECK (length(c) <= 2)", "éé", T),
        ("TEXT CHECK (c < 'b')", "a", T), ("TEXT CHECK (c < 'b')", "c", F),
        ("TEXT CHECK (c BETWEEN 'a' AND 'c')", "B", F),
        ("INTEGER CHECK (c IS NOT NULL AND c <> 7)", "7", F),
        ("INTEGER CHECK (NOT c = 2 OR c IS NULL)", "2", F),
    ],
}

PREAMBLE = {"postgresql": "CREATE TYPE mood AS ENUM ('sad', 'happy');\n"}


def literal(dialect, text):
    """The answer as the server reads it in a statement: bytes for 0x..., else a string."""
    if text.startswith("0x"):
        return f"'\\x{text[2:]}'::bytea" if dialect == "postgresql" else f"X'{text[2:]}'"
    text = "" if text == "''" else text
    if dialect == "mariadb":
        return "_utf8mb4 X'" + text.encode().hex() + "'"
    return "'" + text.replace("'", "''") + "'"


def schema_text(dialect):
    declarations = list(dict.fromkeys(declaration for declaration, _, _ in CASES[dialect]))
    tables = {declaration: f"v{index}" for index, declaration in enumerate(declarations)}
    text = PREAMBLE.get(dialect, "") + "".join(
        f"CREATE TABLE {name} (c {declaration});\n" for declaration, name in tables.items())
    return text, tables


def check_verdicts(binary, dialect, server, work):
    problems = []
    text, tables = schema_text(dialect)
    schema = os.path.join(work, "verdicts.sql")
    with open(schema, "w", encoding="utf-8") as handle:
        handle.write(text)
    database = server.database()
    outcome = database.run_file(schema)
    if outcome.status != 0:
        return [f"the verdicts schema does not load: {outcome.stderr.decode(errors='replace')}"]
    for declaration, answer, server_takes in CASES[dialect]:
        table = tables[declaration]
        label = f"{declaration} given {answer!r}"
        output = os.path.join(work, "verdict.sql")
        # A taken answer ends the run at the done question; a refused one is asked again and
        # the run ends short of input.
        result = program.run(binary, dialect, "i", schema, output, [table, answer, "y"])
        reasons = program.reasons(result.stdout)
        if not reasons:
            problems.append(f"{label}: the dialogue did not run: {result.describe()}")
            continue
        tool_takes = reasons[0] == "" and result.status == 0
        if tool_takes:
            ran = database.run_file(output)
        else:
            ran = database.run_sql(f"INSERT INTO {table} (c) VALUES "
                                   f"({literal(dialect, answer)});\n")
        if (ran.status == 0) != server_takes:
            said = ran.stderr.decode(errors="replace").strip()[-200:]
            problems.append(f"{label}: the server {'refuses' if server_takes else 'takes'} it, "
                            f"not as the case says ({said})")
        if tool_takes != server_takes:
            problems.append(f"{label}: the program {'takes' if tool_takes else 'refuses'} it, "
                            f"the server {'takes' if server_takes else 'refuses'} it "
                            f"({reasons[0] or 'taken'})")
    return problems
