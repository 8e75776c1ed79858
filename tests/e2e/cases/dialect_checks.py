"""The CHECKs of a column at its value prompt, as the dump writes them, and the values that
surely break one refused with the CHECK named; what the tool cannot be sure of is taken."""

from dialogue import FAREWELL, HEADER, listing
from dialogue import DIALECT_DONE_ENTERING as DONE_ENTERING
from harness import Case, crlf

SCHEMAS = {
    "mariadb": ("CREATE TABLE `orders` (\n  `qty` int(11) DEFAULT NULL CHECK (`qty` > 0),\n"
                "  `status` varchar(9) DEFAULT NULL,\n  `note` varchar(9) DEFAULT NULL,\n"
                "  CONSTRAINT `st` CHECK (`status` in ('new','paid')),\n"
                "  CONSTRAINT `both` CHECK (`note` <> `status`)\n);\n"),
    "postgresql": ("CREATE TABLE public.orders (\n    qty integer,\n"
                   "    status character varying(9),\n    note text,\n"
                   "    CONSTRAINT orders_qty_check CHECK ((qty > 0)),\n"
                   "    CONSTRAINT st CHECK (((status)::text = ANY ((ARRAY['new'::character "
                   "varying, 'paid'::character varying])::text[]))),\n"
                   "    CONSTRAINT both_ CHECK ((note <> (status)::text))\n);\n"),
    "sqlite": ("CREATE TABLE orders (qty INTEGER CHECK (qty > 0), status TEXT, note TEXT,\n"
               "  CHECK (status IN ('new', 'paid')), CHECK (note <> status));\n"),
}

CHECKS = {
    "mariadb": ("`qty` > 0", "`status` in ('new','paid')", "`note` <> `status`"),
    # PostgreSQL's dumps put the whole in parentheses once more: the prompt leaves them out.
    "postgresql": ("qty > 0", "(status)::text = ANY ((ARRAY['new'::character varying, "
                   "'paid'::character varying])::text[])", "note <> (status)::text"),
    "sqlite": ("qty > 0", "status IN ('new', 'paid')", "note <> status"),
}

TYPES = {"mariadb": ("int(11)", "varchar(9)", "varchar(9)"),
         "postgresql": ("integer", "character varying(9)", "text"),
         "sqlite": ("INTEGER", "TEXT", "TEXT")}

# A taken status in each dialect: MariaDB's collation ignores letter case, the others do not.
STATUS = {"mariadb": ("gold", "PAID", "'PAID'"), "postgresql": ("Paid", "paid", "'paid'"),
          "sqlite": ("Paid", "paid", "'paid'")}

QUOTE = {"mariadb": "`", "postgresql": '"', "sqlite": '"'}


def prompt(name, datatype, checks, gives):
    shown = "".join(f", CHECK ({check})" for check in checks)
    return f"\nEnter value for {name} (datatype {datatype}{shown}, empty for {gives}) "


def check_run(dialect):
    qty, status, both = CHECKS[dialect]
    types = TYPES[dialect]
    wrong, right, literal = STATUS[dialect]
    gives = "DEFAULT NULL" if dialect == "mariadb" else "NULL"
    asks = [prompt("qty", types[0], [qty], gives),
            prompt("status", types[1], [status, both], gives),
            prompt("note", types[2], [both], gives)]
    stdout = (listing(["orders"]) + asks[0] + f"\nthe value breaks CHECK ({qty})\n" + asks[0] +
              asks[1] + f"\nthe value breaks CHECK ({status})\n" + asks[1] + asks[2] +
              DONE_ENTERING + FAREWELL)
    q = QUOTE[dialect]
    names = ", ".join(f"{q}{name}{q}" for name in ("qty", "status", "note"))
    table = '"public"."orders"' if dialect == "postgresql" else f"{q}orders{q}"
    statement = f"INSERT INTO {table} ({names})\nVALUES (3, {literal}, 'paid');\n"
    # the CHECK over two columns is shown, not evaluated: the note equal to the status is taken
    return Case(f"{dialect}: CHECKs are shown at the prompt and hold the values they name",
                args=[f"--dialect={dialect}", "-i", "s.sql", "o.sql"],
                files={"s.sql": SCHEMAS[dialect]},
                stdin=f"orders\n0\n3\n{wrong}\n{right}\npaid\ny\n", stdout=stdout,
                files_after={"o.sql": crlf(HEADER + statement)})


CASES = [check_run(dialect) for dialect in SCHEMAS]
