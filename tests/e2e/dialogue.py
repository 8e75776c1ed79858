"""The program's own texts, as builders for the expected standard output of a case."""

from harness import UPDATE_PAGE, VERSION

USAGE = (
    f"\n\nTablewright {VERSION}\t by Brannock\n"
    "\nusage: tablewright {-i -d -u} [OPTIONS] [CREATE TABLE FILE] [OUTPUT FILE]"
    "\n\n\tOperation mode\t\t\tDescription\n"
    "\n\t-i, --insert-query\t\tmake an INSERT INTO query"
    "\n\t-u, --update-query\t\tmake an UPDATE query"
    "\n\t-d, --delete-query\t\tmake a DELETE query"
    "\n\n\n\n\tOption\t\t\t\tDescription\n"
    "\n\t-a, --append-file\t\tappend the output file"
    "\n\t-p, --print-stdout\t\tprint the output to the screen\n\n")

HEADER = (f"/* This file made by Tablewright {VERSION}*/\n"
          f"/* go to {UPDATE_PAGE} for the latest updates */\n\n\n")
UPDATE_HEADER = "\n" + HEADER

FAREWELL = f"\nThank you for using Tablewright {VERSION}.\n"
DONE_ENTERING = "\n\nAre you done entering data?(N/y)"
DONE_DELETING = "\nAre you done making delete queries?(N/y)"
# The dialect mode's done questions, which take u too.
DIALECT_DONE_ENTERING = "\n\nAre you done entering data?(N/y/u)"
DIALECT_DONE_DELETING = "\nAre you done making delete queries?(N/y/u)"


def every_row(table):
    """The line above the dialect mode's done question after a statement without a condition."""
    return f"\nThis statement may touch every row of \"{table}\"; answer u to take it back.\n"


def several_rows(table):
    """The line above the dialect mode's done question after a condition on no key."""
    return f"\nThis statement may touch several rows of \"{table}\"; answer u to take it back.\n"


HEADING = "\nHere is your query:\n\n\n"
UNEXPECTED_END = "\nUnexpected end of input.\n"


def listing(names, default=""):
    """The table listing and the table prompt with its default."""
    return ("\n\nTable name\n\n" + "".join(name + "\n" for name in names) +
            f"\nType in the name of the table you want to make a query for [{default}] ")


def value_prompt(name, datatype):
    return f"\nEnter value for {name} (datatype {datatype}) "


UPDATE_COLUMN = "\nWhat column do you want to update? "
COLUMN_OR_ROW = "\nWould you like to update the entire [C]olumn or only specific [R]ow(s)? "
TABLE_OR_ROW = "\nDo you want to delete the whole [T]able or only certain [R]ow(s)? "
DELETE_CONDITION = ("\nWhat column contains unique information about the row(s) "
                    "that you want to delete? ")
UPDATE_CONDITION = ("\nWhat column contains the information unique to the row(s) "
                    "you want to update? ")
CONDITION_VALUE = "\nNow type in the information that is unique in that column: "


def update_value(column):
    return f"\nNow type in the information to update \"{column}\": "
