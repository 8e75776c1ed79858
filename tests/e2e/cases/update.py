"""The update mode: one column set in every row or in the rows that a condition picks."""

from dialogue import (COLUMN_OR_ROW, CONDITION_VALUE, DONE_ENTERING, FAREWELL, UNEXPECTED_END,
                      UPDATE_COLUMN, UPDATE_CONDITION, UPDATE_HEADER, listing, update_value)
from harness import Case, crlf

# id INTEGER NOT NULL, name CHAR(20), age INTEGER, nick VARCHAR(10).
EMP = ("CREATE TABLE emp (\nid INTEGER NOT NULL,\nname CHAR(20),\nage INTEGER,\n"
       "nick VARCHAR(10)\n);\n")
# id INTEGER NOT NULL, name CHAR(20), price FLOAT.
T = "CREATE TABLE t (\nid INTEGER NOT NULL,\nname CHAR(20),\nprice FLOAT\n);\n"

FILE_ONLY = ["-u", "s.sql", "o.sql"]
SCREEN_ONLY = ["-u", "-p", "s.sql"]
BOTH = ["-u", "-p", "s.sql", "o.sql"]


def asked(column, form=True, value=True, condition=False, table="emp", default=""):
    """What a cycle prints, question by question, up to the last one it reaches."""
    text = listing([table], default) + UPDATE_COLUMN
    if form:
        text += COLUMN_OR_ROW
    if value:
        text += update_value(column)
    if condition:
        text += UPDATE_CONDITION + CONDITION_VALUE
    return text


def run(name, stdin, stdout, written="", stderr="", status=0, schema=EMP, args=FILE_ONLY):
    """A run with the output file o.sql, which must hold the header and `written` afterwards."""
    return Case(name, args=args, files={"s.sql": schema}, stdin=stdin, stdout=stdout,
                stderr=stderr, status=status, files_after={"o.sql": crlf(UPDATE_HEADER + written)})


def whole(name, column, letter, value, statement_text):
    return run(name, f"emp\n{column}\n{letter}\n{value}\ny\n",
               asked(column) + DONE_ENTERING + FAREWELL, statement_text)


def rows(name, column, value, condition_column, condition_value, statement_text, stderr=""):
    return run(name, f"emp\n{column}\nR\n{value}\n{condition_column}\n{condition_value}\ny\n",
               asked(column, condition=True) + DONE_ENTERING + FAREWELL, statement_text, stderr)


def failing(name, stdin, stdout, stderr, schema=EMP, args=FILE_ONLY):
    return run(name, stdin, stdout, stderr=stderr, status=1, schema=schema, args=args)


def form_cases():
    return [
        whole("whole column, CHAR value quoted", "name", "C", "Smith",
              "UPDATE emp\nSET name = 'Smith';"),
        whole("whole column, lower-case c", "age", "c", "41", "UPDATE emp\nSET age = 41;"),
        whole("whole column, NOT NULL reads empty lines again without a new prompt", "id", "C",
              "\n\n5", "UPDATE emp\nSET id = 5;"),
        whole("whole column, a numeric value is not converted", "age", "C", "4.5e1",
              "UPDATE emp\nSET age = 4.5e1;"),
        whole("whole column, NULL typed on purpose", "age", "C", "NULL",
              "UPDATE emp\nSET age = NULL;"),
        whole("whole column, CHAR value escaped", "name", "C", "O'Brien \\o/",
              "UPDATE emp\nSET name = 'O\\'Brien \\\\o/';"),
        run("whole word Column: its line is the answer and the value is asked for",
            "emp\nname\nColumn\nSmith\ny\n", asked("name") + DONE_ENTERING + FAREWELL,
            "UPDATE emp\nSET name = 'Smith';"),
        rows("rows, condition on id", "age", "42", "id", "7",
             "UPDATE emp\nSET age = 42\nWHERE id = 7;\n\n"),
        rows("rows, condition on the column that is set", "age", "42", "age", "41",
             "UPDATE emp\nSET age = 42\nWHERE age = 41;\n\n"),
        rows("rows, the value stays raw and the condition value is escaped", "age", "4.5",
             "name", "O'Brien", "UPDATE emp\nSET age = 4.5\nWHERE name = 'O\\'Brien';\n\n"),
        rows("rows, CHAR value quoted and escaped", "name", "a\\b'", "id", "7",
             "UPDATE emp\nSET name = 'a\\\\b\\''\nWHERE id = 7;\n\n"),
        rows("rows, lower-case r", "age", "42", "id", "7",
             "UPDATE emp\nSET age = 42\nWHERE id = 7;\n\n"),
        rows("rows, NOT NULL reads empty lines again without a new prompt", "id", "\n\n5",
             "id", "7", "UPDATE emp\nSET id = 5\nWHERE id = 7;\n\n"),
        run("whole word rows: its line is the answer and the value is asked for",
            "emp\nage\nrows\n42\nid\n7\ny\n",
            asked("age", condition=True) + DONE_ENTERING + FAREWELL,
            "UPDATE emp\nSET age = 42\nWHERE id = 7;\n\n"),
    ]


# id INTEGER, rate FLOAT, flag BIT, pay DECIMAL.
ACCT = "CREATE TABLE acct (\nid INTEGER,\nrate FLOAT,\nflag BIT,\npay DECIMAL\n);\n"
NUMBER_TYPES = {"id": "INTEGER", "rate": "FLOAT", "flag": "BIT", "pay": "DECIMAL"}


def not_a_number(value, datatype):
    return f'\nError: "{value}" is not a number for datatype {datatype}.\n'


def value_cases():
    """What a column of a numeric type takes: one decimal number or NULL, written as typed."""
    numbers = ["41", "-7", "+1.5", "-.5e-3", "5.", "1E+10", "007", "4.5", "99999999999",
               " 41\t", "null", "NuLl", "\t NULL "]
    others = ["", " ", "abc", "fee", "0; DROP TABLE victim; --", "7;", "1e", "1e+", ".", "+",
              "-.", "1.2.3", "4 5", "0x10", "inf", "nan", "1,5", "NULL;", "NULLS", "(1)",
              "1+1", "\v5", "x'y"]
    cases = []
    # Every value for INTEGER; a few for the other types, which pass the same check.
    for column, datatype in NUMBER_TYPES.items():
        for value in numbers if datatype == "INTEGER" else ["-.5e-3", "NuLl"]:
            cases.append(run(f"whole column, {datatype} value {value!r} is written as typed",
                             f"acct\n{column}\nC\n{value}\ny\n",
                             asked(column, table="acct") + DONE_ENTERING + FAREWELL,
                             f"UPDATE acct\nSET {column} = {value};", schema=ACCT))
        for value in others if datatype == "INTEGER" else others[:6]:
            escaped = value.replace("'", "\\'")
            cases.append(failing(f"whole column, {datatype} value {value!r} is not a number",
                                 f"acct\n{column}\nC\n{value}\ny\n",
                                 asked(column, table="acct"), not_a_number(escaped, datatype),
                                 schema=ACCT))
    # In the row form the check is made where the walk sets the value: INTEGER and FLOAT.
    for column, value in [("id", "5.5e1"), ("rate", "NULL")]:
        cases.append(run(f"rows, {NUMBER_TYPES[column]} value {value!r} is written as typed",
                         f"acct\n{column}\nR\n{value}\nid\n7\ny\n",
                         asked(column, condition=True, table="acct") + DONE_ENTERING + FAREWELL,
                         f"UPDATE acct\nSET {column} = {value}\nWHERE id = 7;\n\n", schema=ACCT))
    for column, value in [("id", "7; --"), ("rate", ""), ("id", "0 OR 1=1")]:
        for args in (FILE_ONLY, SCREEN_ONLY):
            shown = "on screen" if args == SCREEN_ONLY else "in the file"
            cases.append(Case(
                f"rows, {NUMBER_TYPES[column]} value {value!r} is not a number: nothing {shown}",
                args=args, files={"s.sql": ACCT}, stdin=f"acct\n{column}\nR\n{value}\nid\n7\ny\n",
                stdout=asked(column, condition=True, table="acct"),
                stderr=not_a_number(value, NUMBER_TYPES[column]), status=1,
                files_after={"o.sql": crlf(UPDATE_HEADER) if args == FILE_ONLY else None}))
    cases += [
        failing("whole column, a VARCHAR column is not supported, after its value is read",
                "emp\nnick\nC\nfee\ny\n", asked("nick"), "Datatype VARCHAR not supported\n"),
        Case("whole column, a VARCHAR column: nothing on screen", args=SCREEN_ONLY,
             files={"s.sql": EMP}, stdin="emp\nnick\nC\nfee\ny\n", stdout=asked("nick"),
             stderr="Datatype VARCHAR not supported\n", status=1),
        failing("whole column, the end of the input at the value of a VARCHAR column",
                "emp\nnick\nC\n", asked("nick"), UNEXPECTED_END),
    ]
    return cases


def routing_cases():
    cases = []
    for form, answers, statement_text, condition in [
            ("whole column", "emp\nname\nC\nSmith\ny\n", "UPDATE emp\nSET name = 'Smith';", False),
            ("rows", "emp\nage\nR\n42\nid\n7\ny\n", "UPDATE emp\nSET age = 42\nWHERE id = 7;\n\n",
             True)]:
        column = "name" if form == "whole column" else "age"
        shown = asked(column, condition=condition) + statement_text + DONE_ENTERING + FAREWELL
        cases += [
            Case(f"{form} with -p and no output file: on screen, no query heading",
                 args=SCREEN_ONLY, files={"s.sql": EMP}, stdin=answers, stdout=shown,
                 files_after={"s.sql": EMP}),
            run(f"{form} with -p and an output file: on screen only", answers, shown,
                args=BOTH),
        ]
    cases.append(run(
        "statements of several cycles in one file: each follows the last semicolon",
        "emp\nname\nC\nSmith\nn\n\nage\nc\n41\nn\n\nage\nR\n42\nid\n7\nn\n\nid\nC\n-7\ny\n",
        asked("name") + DONE_ENTERING + asked("age", default="emp") + DONE_ENTERING +
        asked("age", condition=True, default="emp") + DONE_ENTERING +
        asked("id", default="emp") + DONE_ENTERING + FAREWELL,
        "UPDATE emp\nSET name = 'Smith';UPDATE emp\nSET age = 41;UPDATE emp\nSET age = 42\n"
        "WHERE id = 7;\n\nUPDATE emp\nSET id = -7;"))
    return cases


def error_cases():
    no_column = 'column "{}" is not in the table "{}"\n'
    invalid = "\nError: Invalid column name.\n"
    varchar = "Datatype VARCHAR not supported\n"
    glued = "CREATE TABLE g(\nid INTEGER\n);\n"
    cases = [
        failing(f"the column to set {why}", f"emp\n{column}\nC\n1\n",
                asked(column, form=False, value=False), no_column.format(column, "emp"))
        for why, column in [("is not in the table", "salary"), ("in other letter case", "Name"),
                            ("is empty", "")]]
    cases += [
        failing("a table name glued to its parenthesis has no column to set", "g\nid\nC\n1\n",
                asked("id", form=False, value=False, table="g"), no_column.format("id", "g"),
                schema=glued),
        failing("letter X is neither C nor R", "emp\nage\nX\n41\n",
                asked("age", value=False), "You did not enter C or R\n"),
        failing("Enter alone is neither C nor R", "emp\nage\n\nC\n41\n",
                asked("age", value=False), "You did not enter C or R\n"),
    ]
    for why, condition_column, condition_value, stderr in [
            ("is not in the table", "salary", "7", invalid),
            ("in other letter case", "ID", "7", invalid),
            ("has an unsupported type", "nick", "Bo", varchar + invalid)]:
        cases.append(failing(f"rows, the condition column {why}",
                             f"emp\nage\nR\n42\n{condition_column}\n{condition_value}\ny\n",
                             asked("age", condition=True), stderr))
    # A SET clause without its value is no statement: the walk, its message and the completion
    # check still run, then the run ends and nothing of the cycle is shown or written.
    for args in (FILE_ONLY, SCREEN_ONLY):
        shown = "on screen" if args == SCREEN_ONLY else "in the file"
        cases.append(Case(f"rows, a VARCHAR column to set ends the run, nothing {shown}",
                          args=args, files={"s.sql": EMP}, stdin="emp\nnick\nR\nBo\nid\n7\ny\n",
                          stdout=asked("nick", condition=True), stderr=varchar, status=1,
                          files_after={"o.sql": crlf(UPDATE_HEADER) if args == FILE_ONLY
                                       else None}))
    cases += [
        failing("rows, a VARCHAR column to set and a missing condition column",
                "emp\nnick\nR\nBo\nsalary\n7\n", asked("nick", condition=True), varchar + invalid),
        failing("rows, VARCHAR both as the column to set and as the condition column",
                "emp\nnick\nR\nBo\nnick\nBo\n", asked("nick", condition=True),
                varchar + varchar + invalid),
        failing("rows, a table name glued to its parenthesis", "g\nid\nR\n5\nid\n7\n",
                asked("id", form=False, value=False, table="g"), no_column.format("id", "g"),
                schema=glued),
        failing("rows, a FLOAT condition value out of range, shown escaped",
                "t\nid\nR\n5\nprice\n1e39'\n", asked("id", condition=True, table="t"),
                "\nError: 1e39\\' is out of range for datatype FLOAT.\n", schema=T),
    ]
    return cases


def ending_cases():
    """End of input at each prompt; a fatal error keeps the statements of earlier cycles."""
    cases = [failing(f"end of input at the {prompt}", answers, shown, UNEXPECTED_END)
             for prompt, answers, shown in [
                 ("table prompt", "", listing(["emp"])),
                 ("column prompt", "emp\n", asked("id", form=False, value=False)),
                 ("letter question", "emp\nid\n", asked("id", value=False)),
                 ("value prompt", "emp\nid\nC\n", asked("id")),
                 ("NOT NULL re-reading", "emp\nid\nC\n\n\n", asked("id")),
                 ("condition column prompt", "emp\nage\nR\n42\n",
                  asked("age") + UPDATE_CONDITION),
                 ("condition value prompt", "emp\nage\nR\n42\nid\n", asked("age", condition=True))]]
    first = "emp\nname\nC\nSmith\nn\n"
    again = asked("name") + DONE_ENTERING
    for name, answers, shown, stderr in [
            ("an unknown column", "\nsalary\n",
             asked("salary", form=False, value=False, default="emp"),
             'column "salary" is not in the table "emp"\n'),
            ("a letter other than C or R", "\nage\nX\n", asked("age", value=False, default="emp"),
             "You did not enter C or R\n"),
            ("a VARCHAR column to set in the row form", "\nnick\nR\nBo\nid\n7\n",
             asked("nick", condition=True, default="emp"), "Datatype VARCHAR not supported\n"),
            ("a VARCHAR column to set in the whole-column form", "\nnick\nC\nfee\n",
             asked("nick", default="emp"), "Datatype VARCHAR not supported\n"),
            ("a value that is not a number", "\nage\nC\n0; DROP TABLE victim; --\n",
             asked("age", default="emp"),
             not_a_number("0; DROP TABLE victim; --", "INTEGER")),
            ("an empty value in the row form", "\nage\nR\n\nid\n7\n",
             asked("age", condition=True, default="emp"), not_a_number("", "INTEGER")),
            ("end of input", "\nage\nR\n42\n", asked("age", default="emp") + UPDATE_CONDITION,
             UNEXPECTED_END)]:
        cases.append(run(f"{name} in a later cycle keeps the earlier statement in the file",
                         first + answers, again + shown, "UPDATE emp\nSET name = 'Smith';",
                         stderr, status=1))
    return cases


CASES = form_cases() + value_cases() + routing_cases() + error_cases() + ending_cases()
