"""The delete mode and the row condition that picks the rows."""

from dialogue import (CONDITION_VALUE, DELETE_CONDITION, DONE_DELETING, FAREWELL, HEADER,
                      HEADING, TABLE_OR_ROW, UNEXPECTED_END, listing)
from harness import Case, crlf

ORDERS = "CREATE TABLE orders (\nid INTEGER NOT NULL,\nitem CHAR(20)\n);\n"
# id INTEGER NOT NULL, name CHAR(20), price FLOAT.
T = "CREATE TABLE t (\nid INTEGER NOT NULL,\nname CHAR(20),\nprice FLOAT\n);\n"

FILE_ONLY = ["-d", "s.sql", "o.sql"]
SCREEN_ONLY = ["-d", "-p", "s.sql"]
BOTH = ["-d", "-p", "s.sql", "o.sql"]

INVALID = "\nError: Invalid column name.\n"


def asked(table, condition=False, default=""):
    """What a cycle prints up to its last question."""
    return (listing([table], default) + TABLE_OR_ROW +
            (DELETE_CONDITION + CONDITION_VALUE if condition else ""))


def run(name, stdin, stdout, written="", stderr="", status=0, schema=ORDERS, args=FILE_ONLY):
    """A run with the output file o.sql, which must hold the header and `written` afterwards."""
    return Case(name, args=args, files={"s.sql": schema}, stdin=stdin, stdout=stdout,
                stderr=stderr, status=status, files_after={"o.sql": crlf(HEADER + written)})


def failing(name, stdin, stdout, stderr, schema=ORDERS):
    return run(name, stdin, stdout, stderr=stderr, status=1, schema=schema)


def form_cases():
    cases = []
    for form, answers, statement_text, condition in [
            ("whole table", "orders\nT\ny\n", "DELETE FROM orders;\n\n", False),
            ("rows", "orders\nR\nid\n7\ny\n", "DELETE FROM orders\nWHERE id = 7;\n\n", True)]:
        screen = asked("orders", condition) + HEADING + statement_text + DONE_DELETING + FAREWELL
        cases += [
            run(f"{form} without -p: in the file only", answers,
                asked("orders", condition) + DONE_DELETING + FAREWELL, statement_text),
            Case(f"{form} with -p and no output file: on screen after the query heading",
                 args=SCREEN_ONLY, files={"s.sql": ORDERS}, stdin=answers, stdout=screen,
                 files_after={"s.sql": ORDERS}),
            run(f"{form} with -p and an output file: on screen only", answers, screen,
                args=BOTH),
        ]
    done = DONE_DELETING + FAREWELL
    cases += [
        run("lower-case t", "orders\nt\ny\n", asked("orders") + done, "DELETE FROM orders;\n\n"),
        run("lower-case r", "orders\nr\nid\n7\ny\n", asked("orders", True) + done,
            "DELETE FROM orders\nWHERE id = 7;\n\n"),
        run("letter X builds nothing and says nothing", "orders\nX\ny\n", asked("orders") + done),
        run("whole word Table: its line is the answer, nothing of it reaches the done question",
            "orders\nTable\ny\n", asked("orders") + done, "DELETE FROM orders;\n\n"),
        run("whole word Rows: its line is the answer, the condition column is asked for",
            "orders\nRows\nid\n7\ny\n", asked("orders", True) + done,
            "DELETE FROM orders\nWHERE id = 7;\n\n"),
        run("Enter alone builds nothing, and the next line answers the done question",
            "orders\n\ny\n", asked("orders") + done),
    ]
    return cases


# The listing shows customer and orders (cut at its parenthesis), not the table in the comment.
SHOP = ("CREATE TABLE customer (\nid INTEGER\n);\n/* CREATE TABLE victim (id INTEGER); */\n"
        "CREATE TABLE orders(\nid INTEGER\n);\n")
SHOP_TABLES = ["customer", "orders"]


def no_table(name):
    return f'\nError: no table "{name}" in the CREATE TABLE file.\n'


def whole_table_cases():
    """The whole-table form deletes only from a table that the listing shows."""
    def shop(name, stdin, stdout, written="", stderr="", status=0, args=FILE_ONLY):
        return Case(name, args=args, files={"s.sql": SHOP}, stdin=stdin, stdout=stdout,
                    stderr=stderr, status=status,
                    files_after={"o.sql": crlf(HEADER + written) if args != SCREEN_ONLY
                                 else None})

    shown = listing(SHOP_TABLES) + TABLE_OR_ROW
    done = DONE_DELETING + FAREWELL
    cases = [
        shop("whole table of a listed table", "customer\nT\ny\n", shown + done,
             "DELETE FROM customer;\n\n"),
        shop("whole table of a name listed cut at its parenthesis", "orders\nT\ny\n",
             shown + done, "DELETE FROM orders;\n\n"),
    ]
    for why, name in [("not in the file", "nosuch"), ("only inside a comment", "victim"),
                      ("in other letter case", "Customer"),
                      ("followed by a second statement", "customer; DROP TABLE victim; --"),
                      ("empty, with an empty default", "")]:
        cases.append(shop(f"whole table of a name {why}: nothing written",
                          f"{name}\nT\ny\n", shown, stderr=no_table(name), status=1))
    again = listing(SHOP_TABLES, "nosuch") + TABLE_OR_ROW
    cases += [
        shop("whole table of an unlisted name: nothing shown", "nosuch\nT\ny\n", shown,
             stderr=no_table("nosuch"), status=1, args=SCREEN_ONLY),
        shop("whole table of an unlisted default taken from the prompt",
             "nosuch\nX\nn\n\nT\ny\n", shown + DONE_DELETING + again,
             stderr=no_table("nosuch"), status=1),
        shop("whole table of an unlisted name in a later cycle keeps the earlier statement",
             "customer\nT\nn\nnosuch\nT\ny\n",
             shown + DONE_DELETING + listing(SHOP_TABLES, "customer") + TABLE_OR_ROW,
             "DELETE FROM customer;\n\n", no_table("nosuch"), 1),
    ]
    return cases


def condition_cases():
    """The condition built from each value, through a row DELETE on t."""
    table = [
        ("id", "7", "WHERE id = 7"), ("id", "40000", "WHERE id = 40000"),
        ("id", "42abc", "WHERE id = 42"), ("id", "abc", "WHERE id = 0"), ("id", "", "WHERE id = 0"),
        ("id", "3.9", "WHERE id = 3"), ("id", "  -12", "WHERE id = -12"),
        ("id", "2147483647", "WHERE id = 2147483647"),
        ("id", "-2147483648", "WHERE id = -2147483648"),
        ("price", "2.5", "WHERE price = 2.500000"),
        ("price", "123456789", "WHERE price = 123456792.000000"),
        ("price", "abc", "WHERE price = 0.000000"), ("price", "inf", "WHERE price = 0.000000"),
        ("price", "1e3", "WHERE price = 1000.000000"), ("price", "1e-50", "WHERE price = 0.000000"),
        ("name", "O'Brien", "WHERE name = 'O\\'Brien'"), ("name", "", "WHERE name = ''"),
        ("name", "a\\b", "WHERE name = 'a\\\\b'"),
        ("name", 'say "hi"', "WHERE name = 'say \"hi\"'"),
    ]
    cases = [run(f"condition {column} = {value!r}", f"t\nR\n{column}\n{value}\ny\n",
                 asked("t", True) + DONE_DELETING + FAREWELL, f"DELETE FROM t\n{condition};\n\n",
                 schema=T)
             for column, value, condition in table]
    twice = "CREATE TABLE d (\nx CHAR(5),\nx INTEGER\n);\n"
    cases += [
        run("a later column of the same name builds the condition again", "d\nR\nx\n5\ny\n",
            asked("d", True) + DONE_DELETING + FAREWELL, "DELETE FROM d\nWHERE x = 5;\n\n",
            schema=twice),
        failing("a FLOAT condition value out of range, shown escaped", "t\nR\nprice\n-1e39'\n",
                asked("t", True), "\nError: -1e39\\' is out of range for datatype FLOAT.\n",
                schema=T),
        failing("an INTEGER condition value out of range, shown escaped",
                "t\nR\nid\n4294967297'\n", asked("t", True),
                "\nError: 4294967297\\' is out of range for datatype INTEGER.\n", schema=T),
    ]
    for why, schema, table_name, column, stderr in [
            ("not in the table", T, "t", "salary", INVALID),
            ("typed in other letter case", T, "t", "ID", INVALID),
            ("empty", T, "t", "", INVALID),
            ("of an unsupported type", "CREATE TABLE v (\nnick VARCHAR(10)\n);\n", "v", "nick",
             "Datatype VARCHAR not supported\n" + INVALID),
            ("in a table whose name is glued to its parenthesis",
             "CREATE TABLE g(\nid INTEGER\n);\n", "g", "id", INVALID)]:
        cases.append(failing(f"the condition column {why}", f"{table_name}\nR\n{column}\n7\ny\n",
                             asked(table_name, True), stderr, schema=schema))
    return cases


def ending_cases():
    """End of input at each prompt; a fatal error keeps the statements of earlier cycles."""
    cases = [failing(f"end of input at the {prompt}", answers, shown, UNEXPECTED_END)
             for prompt, answers, shown in [
                 ("table prompt", "", listing(["orders"])),
                 ("letter question", "orders\n", asked("orders")),
                 ("condition column prompt", "orders\nR\n",
                  asked("orders") + DELETE_CONDITION),
                 ("condition value prompt", "orders\nR\nid\n", asked("orders", True))]]
    first = "orders\nT\nn\n"
    again = asked("orders") + DONE_DELETING
    for name, answers, stderr in [
            ("a missing condition column", "\nR\nsalary\n7\n", INVALID),
            ("an INTEGER condition value out of range", "\nR\nid\n-2147483649\n",
             "\nError: -2147483649 is out of range for datatype INTEGER.\n"),
            ("end of input", "\nR\nid\n", UNEXPECTED_END)]:
        cases.append(run(f"{name} in a later cycle keeps the earlier statement in the file",
                         first + answers, again + asked("orders", True, default="orders"),
                         "DELETE FROM orders;\n\n", stderr, status=1))
    return cases


CASES = form_cases() + whole_table_cases() + condition_cases() + ending_cases()
