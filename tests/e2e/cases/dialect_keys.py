"""Rows picked by their key in the dialect mode: the condition question offers the table's key
as each server's dump declares it, an empty answer asks a value for each of its columns, and a
condition on columns that are no key is told before its statement."""

from dialogue import (COLUMN_OR_ROW, DELETE_CONDITION, FAREWELL, HEADER, HEADING, TABLE_OR_ROW,
                      UPDATE_COLUMN, UPDATE_CONDITION, listing, several_rows)
from dialogue import DIALECT_DONE_DELETING as DONE_DELETING
from dialogue import DIALECT_DONE_ENTERING as DONE_ENTERING
from harness import Case, crlf

# order_items with the key (order_id, line_no), declared where each server's dump puts it, and
# customer, whose only key is a unique index of a NOT NULL column.
DUMPS = {
    "mariadb": """CREATE TABLE `order_items` (
  `line_no` int(11) NOT NULL,
  `order_id` int(11) NOT NULL,
  `note` text DEFAULT NULL,
  PRIMARY KEY (`order_id`,`line_no`),
  KEY `line` (`line_no`)
) ENGINE=InnoDB;
CREATE TABLE `customer` (
  `email` varchar(40) NOT NULL,
  `nick` varchar(10) DEFAULT NULL,
  UNIQUE KEY `nick` (`nick`),
  UNIQUE KEY `email` (`email`)
) ENGINE=InnoDB;
""",
    "postgresql": """CREATE TABLE public.order_items (
    line_no integer NOT NULL,
    order_id integer NOT NULL,
    note text
);
CREATE TABLE public.customer (
    email character varying(40) NOT NULL,
    nick character varying(10)
);
ALTER TABLE ONLY public.order_items
    ADD CONSTRAINT order_items_pkey PRIMARY KEY (order_id, line_no);
CREATE UNIQUE INDEX customer_nick ON public.customer USING btree (nick);
CREATE UNIQUE INDEX customer_lower ON public.customer USING btree (lower((email)::text));
CREATE UNIQUE INDEX customer_email ON public.customer USING btree (email);
""",
    "sqlite": """CREATE TABLE order_items (line_no INTEGER NOT NULL, order_id INTEGER NOT NULL,
  note TEXT, PRIMARY KEY (order_id, line_no));
CREATE TABLE customer (email VARCHAR(40) NOT NULL, nick VARCHAR(10) UNIQUE);
CREATE UNIQUE INDEX customer_email ON customer (email);
""",
}
TYPES = {
    "mariadb": {"line_no": "int(11)", "order_id": "int(11)", "note": "text",
                "email": "varchar(40)"},
    "postgresql": {"line_no": "integer", "order_id": "integer", "note": "text",
                   "email": "character varying(40)"},
    "sqlite": {"line_no": "INTEGER", "order_id": "INTEGER", "note": "TEXT",
               "email": "VARCHAR(40)"},
}
TABLES = {"mariadb": "`order_items`", "postgresql": '"public"."order_items"',
          "sqlite": '"order_items"'}
QUOTE = {"mariadb": "`", "postgresql": '"', "sqlite": '"'}
KEY = "[order_id, line_no] "


def named(dialect, column):
    return f"\nNow type in the information in \"{column}\" (datatype {TYPES[dialect][column]}): "


def alone(dialect, column):
    return ("\nNow type in the information that is unique in that column "
            f"(datatype {TYPES[dialect][column]}): ")


def several(columns, table="order_items"):
    are = "is" if len(columns) == 1 else "are"
    names = " and ".join(f'"{column}"' for column in columns)
    return f"\n{names} {are} not a key of \"{table}\": the statement may change several rows.\n"


def run(name, dialect, mode, stdin, stdout, written, printed=False):
    args = [f"--dialect={dialect}", f"-{mode}"] + (["-p"] if printed else []) + ["s.sql",
                                                                               "o.sql"]
    return Case(name, args=args, files={"s.sql": DUMPS[dialect]}, stdin=stdin, stdout=stdout,
                files_after={"o.sql": crlf(HEADER + written)})


def key_cases():
    """In each server: an empty answer takes the key, a value asked for each of its columns in
    the key's order, and the statement names exactly that row; no line is told."""
    cases = []
    for dialect, q in QUOTE.items():
        statement = (f"DELETE FROM {TABLES[dialect]}\n"
                     f"WHERE {q}order_id{q} = 7 AND {q}line_no{q} = 1;\n")
        cases.append(run(
            f"{dialect}: an empty answer takes the composite key", dialect, "d",
            "order_items\nR\n\n7\n1\ny\n",
            listing(["order_items", "customer"]) + TABLE_OR_ROW + DELETE_CONDITION + KEY +
            named(dialect, "order_id") + named(dialect, "line_no") + DONE_DELETING + FAREWELL,
            statement))
    return cases


def not_a_key_cases():
    """A column of the key alone is told as no key, before the statement is shown; a list of
    columns, with \\N for one, is told too; a unique index is offered where there is no primary
    key, and a nullable unique column is not."""
    update = 'UPDATE "public"."order_items"\nSET "note" = \'x\'\nWHERE "line_no" = 1;\n'
    listed = ('DELETE FROM "order_items"\nWHERE "note" IS NULL AND "line_no" = 2;\n')
    customer = "DELETE FROM `customer`\nWHERE `email` = 'a@b';\n"
    return [
        run("postgresql: one column of the key is told before the statement", "postgresql", "u",
            "order_items\nnote\nR\nx\nline_no\n1\ny\n",
            listing(["order_items", "customer"]) + UPDATE_COLUMN + COLUMN_OR_ROW +
            "\nNow type in the information to update \"note\" (datatype text, empty for NULL): "
            + UPDATE_CONDITION + KEY + alone("postgresql", "line_no") + several(["line_no"]) +
            HEADING + update + several_rows("order_items") + DONE_ENTERING + FAREWELL, update,
            printed=True),
        run("sqlite: a list of columns with \\N for one", "sqlite", "d",
            "order_items\nR\nnote, line_no\n\\N\n2\ny\n",
            listing(["order_items", "customer"]) + TABLE_OR_ROW + DELETE_CONDITION + KEY +
            named("sqlite", "note") + named("sqlite", "line_no") +
            several(["note", "line_no"]) + several_rows("order_items") + DONE_DELETING +
            FAREWELL, listed),
        run("mariadb: the unique key of a NOT NULL column is offered", "mariadb", "d",
            "customer\nR\n\na@b\ny\n",
            listing(["order_items", "customer"]) + TABLE_OR_ROW + DELETE_CONDITION +
            "[email] " + alone("mariadb", "email") + DONE_DELETING + FAREWELL, customer),
        run("postgresql: a unique index of a NOT NULL column is offered", "postgresql",
            "d", "customer\nR\n\na@b\ny\n",
            listing(["order_items", "customer"]) + TABLE_OR_ROW + DELETE_CONDITION +
            "[email] " + alone("postgresql", "email") + DONE_DELETING + FAREWELL,
            'DELETE FROM "public"."customer"\nWHERE "email" = \'a@b\';\n'),
    ]


CASES = key_cases() + not_a_key_cases()
