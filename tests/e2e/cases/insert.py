"""The insert mode: one value asked for every column, formatted by its type."""

from dialogue import (DONE_ENTERING, FAREWELL, HEADER, HEADING, UNEXPECTED_END, listing,
                      value_prompt)
from harness import Case, crlf

# id INTEGER NOT NULL, name CHAR(20), price FLOAT.
T = "CREATE TABLE t (\nid INTEGER NOT NULL,\nname CHAR(20),\nprice FLOAT\n);\n"
T_PROMPTS = (value_prompt("id", "INTEGER") + value_prompt("name", "CHAR") +
             value_prompt("price", "FLOAT"))
U = "CREATE TABLE u (\ncode CHAR(3)\n);\n"
V = "CREATE TABLE v (\nnick VARCHAR(10)\n);\n"

FILE_ONLY = ["-i", "s.sql", "o.sql"]
SCREEN_ONLY = ["-i", "-p", "s.sql"]
BOTH = ["-i", "-p", "s.sql", "o.sql"]


def statement(table, columns, items):
    return f"INSERT INTO {table}({', '.join(columns)}) \nVALUES({', '.join(items)}) ;\n\n"


def t_statement(id_item, name_item, price_item):
    return statement("t", ["id", "name", "price"], [id_item, name_item, price_item])


EXAMPLE = t_statement("5", "'O\\'Brien'", "2.500000")


def run(name, schema, stdin, stdout, written="", stderr="", status=0, args=FILE_ONLY):
    """A run with the output file o.sql, which must hold the header and `written` afterwards."""
    return Case(name, args=args, files={"s.sql": schema}, stdin=stdin, stdout=stdout,
                stderr=stderr, status=status, files_after={"o.sql": crlf(HEADER + written)})


def done(statement_text="", shown=False):
    """The end of a finished cycle, then the farewell."""
    return (HEADING + statement_text if shown else "") + DONE_ENTERING + FAREWELL


def example_cases():
    answers = "t\n5\nO'Brien\n2.5\ny\n"
    return [
        run("the example on screen and in the file", T, answers,
            listing(["t"]) + T_PROMPTS + done(EXAMPLE, True), EXAMPLE, args=BOTH),
        run("the example without -p: in the file only", T, answers,
            listing(["t"]) + T_PROMPTS + done(), EXAMPLE),
        Case("the example with -p and no output file: on screen only", args=SCREEN_ONLY,
             files={"s.sql": T}, stdin=answers,
             stdout=listing(["t"]) + T_PROMPTS + done(EXAMPLE, True),
             files_after={"s.sql": T}),
        run("a NOT NULL column reads empty lines again without a new prompt", T,
            "t\n\n\n7\nO'Brien\n2.5\ny\n", listing(["t"]) + T_PROMPTS + done(),
            t_statement("7", "'O\\'Brien'", "2.500000")),
        run("a NOT NULL column takes a line of blanks, which is not empty", T,
            "t\n  \nx\n1\ny\n", listing(["t"]) + T_PROMPTS + done(),
            t_statement("0", "'x'", "1.000000")),
        run("empty answers for nullable columns give '' and 0.000000, never NULL", T,
            "t\n1\n\n\ny\n", listing(["t"]) + T_PROMPTS + done(),
            t_statement("1", "''", "0.000000")),
    ]


def one_column(datatype):
    return f"CREATE TABLE n (\nv {datatype}\n);\n"


def answer_cases():
    """One answer to a single column of each type, as it lands in the values line."""
    table = [
        ("INTEGER", "40000", "40000"), ("INTEGER", "3.9", "3"), ("INTEGER", "12abc", "12"),
        ("INTEGER", "abc", "0"), ("INTEGER", "", "0"), ("INTEGER", "  -17", "-17"),
        ("INTEGER", "+8", "8"), ("INTEGER", "2147483647", "2147483647"),
        ("INTEGER", "-2147483648", "-2147483648"), ("INTEGER", "0x10", "0"),
        ("INTEGER", "1e3", "1"),
        ("FLOAT", "0.1", "0.100000"), ("FLOAT", "1e3", "1000.000000"),
        ("FLOAT", "123456789", "123456792.000000"), ("FLOAT", "8388608.6", "8388609.000000"),
        ("FLOAT", "  -2.5kg", "-2.500000"), ("FLOAT", "abc", "0.000000"),
        ("FLOAT", "inf", "0.000000"), ("FLOAT", "nan", "0.000000"),
        ("FLOAT", "0x10", "0.000000"), ("FLOAT", ".5", "0.500000"), ("FLOAT", "5.", "5.000000"),
        ("FLOAT", "1e", "1.000000"), ("FLOAT", "1e+", "1.000000"), ("FLOAT", "", "0.000000"),
        ("FLOAT", "1e-50", "0.000000"), ("FLOAT", "-0.0", "-0.000000"),
        ("FLOAT", "3.4028235e38", "340282346638528859811704183484516925440.000000"),
        ("CHAR", "O'Brien", "'O\\'Brien'"), ("CHAR", "a\\b", "'a\\\\b'"),
        ("CHAR", "\\'", "'\\\\\\''"), ("CHAR", 'say "hi"', "'say \"hi\"'"),
        ("CHAR", "  two  blanks  ", "'  two  blanks  '"), ("CHAR", "", "''"),
    ]
    cases = [run(f"{datatype} answer {answer!r} gives {item}", one_column(datatype),
                 f"n\n{answer}\ny\n", listing(["n"]) + value_prompt("v", datatype) + done(),
                 statement("n", ["v"], [item]))
             for datatype, answer, item in table]
    # A number that its 32-bit type does not hold is refused; the message shows the escaped
    # answer.
    for datatype, answer, shown in [
            ("FLOAT", "1e39", "1e39"), ("FLOAT", "-1e39", "-1e39"), ("FLOAT", "1e400", "1e400"),
            ("FLOAT", "3.5e38'", "3.5e38\\'"), ("INTEGER", "2147483648", "2147483648"),
            ("INTEGER", "-2147483649", "-2147483649"), ("INTEGER", "4294967297", "4294967297"),
            ("INTEGER", " 99999999999abc'", " 99999999999abc\\'")]:
        cases.append(run(f"{datatype} answer {answer!r} is out of range", one_column(datatype),
                         f"n\n{answer}\ny\n", listing(["n"]) + value_prompt("v", datatype),
                         stderr=f"\nError: {shown} is out of range for datatype {datatype}.\n",
                         status=1, args=BOTH))
    return cases


def type_cases():
    small = "CREATE TABLE s (\na SMALLINT,\nb TINYINT NOT NULL,\nc CHAR(2)\n);\n"
    cases = [
        run("SMALLINT and TINYINT columns are asked and written as INTEGER", small,
            "s\n40000\n\n3.9\nok\ny\n",
            listing(["s"]) + value_prompt("a", "INTEGER") + value_prompt("b", "INTEGER") +
            value_prompt("c", "CHAR") + done(),
            statement("s", ["a", "b", "c"], ["40000", "3", "'ok'"])),
    ]
    for declared, datatype in [("VARCHAR(10)", "VARCHAR"), ("BIT", "BIT"),
                               ("DECIMAL(10,2)", "DECIMAL")]:
        schema = f"CREATE TABLE w (\nid INTEGER,\nx {declared},\nname CHAR(5)\n);\n"
        dialogue = listing(["w"]) + value_prompt("id", "INTEGER") + value_prompt("x", datatype)
        cases.append(
            run(f"a {datatype} column ends the run after its answer: nothing shown or written",
                schema, "w\n5\nBo\nSmith\ny\n",
                dialogue + f"\nData type {datatype} not supported\n", status=1, args=BOTH))
    cases.append(run("the answer for an unsupported column is still awaited", schema, "w\n5\n",
                     dialogue, stderr=UNEXPECTED_END, status=1, args=BOTH))
    return cases


def table_cases():
    """Which table's columns a cycle reads, and cycles without any column."""
    # The name t also stands as a word of its own inside the table a, before its own CREATE.
    referring = ("CREATE TABLE a (\nref INTEGER REFERENCES t (id),\nx CHAR(5)\n);\n"
                 "CREATE TABLE t (\nid INTEGER\n);\n")
    cases = [
        run("the columns are read from the first word equal to the table name", referring,
            "t\nv\ny\n", listing(["a", "t"]) + value_prompt("x", "CHAR") + done(),
            statement("t", ["x"], ["'v'"])),
        run("a second cycle on another table, a third on the default table", T + U,
            "t\n5\nO'Brien\n2.5\nn\nu\nab\nn\n\ncd\ny\n",
            listing(["t", "u"]) + T_PROMPTS + DONE_ENTERING +
            listing(["t", "u"], "t") + value_prompt("code", "CHAR") + DONE_ENTERING +
            listing(["t", "u"], "u") + value_prompt("code", "CHAR") + done(),
            EXAMPLE + statement("u", ["code"], ["'ab'"]) + statement("u", ["code"], ["'cd'"])),
    ]
    for name, schema, names, answer in [
            ("a table name glued to its parenthesis", "CREATE TABLE g(\nid INTEGER\n);\n",
             ["g"], "g"),
            ("a table name that the file does not hold", T, ["t"], "zz"),
            ("a table without column definitions", "CREATE TABLE e (\n);\n" + U, ["e", "u"],
             "e"),
            ("an empty table name", T, ["t"], "")]:
        cases.append(run(f"{name}: no columns found", schema, answer + "\n5\ny\n",
                         listing(names), status=1, args=BOTH,
                         stderr=f'\nError: no columns found for table "{answer}".\n'))
    return cases


def ending_cases():
    """End of input at each prompt, and fatal errors of a later cycle."""
    cases = [run(f"end of input at the {prompt} prompt", T, answers,
                 listing(["t"]) + shown, stderr=UNEXPECTED_END, status=1, args=BOTH)
             for prompt, answers, shown in [
                 ("table", "", ""),
                 ("id", "t\n", value_prompt("id", "INTEGER")),
                 ("NOT NULL id re-reading", "t\n\n\n", value_prompt("id", "INTEGER")),
                 ("name", "t\n5\n", value_prompt("id", "INTEGER") + value_prompt("name", "CHAR")),
                 ("price", "t\n5\nx\n", T_PROMPTS)]]
    first = "t\n5\nO'Brien\n2.5\nn\n"
    before = listing(["t", "v"]) + T_PROMPTS + DONE_ENTERING + listing(["t", "v"], "t")
    for name, answers, shown, stderr in [
            ("an unsupported type", "v\nBo\n",
             value_prompt("nick", "VARCHAR") + "\nData type VARCHAR not supported\n", ""),
            ("a FLOAT out of range", "\n1\nx\n1e39\n", T_PROMPTS,
             "\nError: 1e39 is out of range for datatype FLOAT.\n"),
            ("an INTEGER out of range", "\n2147483648\n", value_prompt("id", "INTEGER"),
             "\nError: 2147483648 is out of range for datatype INTEGER.\n"),
            ("no columns", "T\n", "", '\nError: no columns found for table "T".\n'),
            ("end of input", "\n1\n", value_prompt("id", "INTEGER") + value_prompt("name", "CHAR"),
             UNEXPECTED_END)]:
        cases.append(run(f"{name} in a later cycle keeps the earlier statement in the file",
                         T + V, first + answers, before + shown, EXAMPLE, stderr=stderr,
                         status=1))
    return cases


CASES = example_cases() + answer_cases() + type_cases() + table_cases() + ending_cases()
