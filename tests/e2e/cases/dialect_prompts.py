"""The dialect mode's questions tell what the dump knows: near names for a wrong one, and what
a value prompt tells of its column."""

from dialect import value_prompt
from dialect_index import settled
from dialogue import COLUMN_OR_ROW, FAREWELL, HEADER, UPDATE_COLUMN, every_row, listing
from dialogue import DIALECT_DONE_ENTERING as DONE_ENTERING
from harness import Case, crlf

TABLE_PROMPT = "\nType in the name of the table you want to make a query for [] "

SHOP = """CREATE TABLE customers (id integer, email text, name text);
CREATE TABLE orders (id integer, customer integer);
CREATE TABLE order_lines (id integer, line integer);
"""


def no_table(name, told):
    return f'\nThere is no table "{name}" in the file.{told}\n' + TABLE_PROMPT


def near_name_cases():
    """A wrong name offers the names a few edits away, and those it begins, closest first."""
    no_column = '\nThere is no column "{}" to choose in the table "customers".{}\n'
    return [Case(
        "wrong table and column names offer the near ones, closest first",
        args=["--dialect=postgresql", "-u", "s.sql", "o.sql"], files={"s.sql": SHOP},
        stdin="custmers\nORDRES\norder\nzzz\ncustomers\nemial\nadress\nemail\nc\n\\N\ny\n",
        stdout=(listing(["customers", "orders", "order_lines"]) +
                no_table("custmers", " Did you mean: customers?") +
                no_table("ORDRES", " Did you mean: orders?") +
                no_table("order", " Did you mean: orders, order_lines?") +
                no_table("zzz", "") +
                UPDATE_COLUMN + no_column.format("emial", " Did you mean: email?") +
                UPDATE_COLUMN +
                no_column.format("adress", " Its columns: id, email, name.") +
                UPDATE_COLUMN + COLUMN_OR_ROW +
                "\nNow type in the information to update \"email\" "
                "(datatype text, empty for NULL): " + every_row("customers") + DONE_ENTERING +
                FAREWELL),
        files_after={"o.sql": crlf(HEADER + 'UPDATE "customers"\nSET "email" = NULL;\n')},
    )]


# The same orders table as each server's dump writes it: a key the server fills, a foreign key,
# an enum with a default, a default of a function, and a column that takes NULL.
ORDERS = {
    "postgresql": """CREATE TYPE public.status AS ENUM (
    'new',
    'paid',
    'sent',
    'void',
    'held',
    'lost'
);
CREATE TABLE public.orders (
    id integer NOT NULL,
    customer integer NOT NULL,
    state public.status DEFAULT 'new'::public.status NOT NULL,
    placed timestamp with time zone DEFAULT now() NOT NULL,
    note text
);
ALTER TABLE ONLY public.orders ALTER COLUMN id SET DEFAULT nextval('public.orders_id_seq'::regclass);
ALTER TABLE ONLY public.orders
    ADD CONSTRAINT orders_customer_fkey FOREIGN KEY (customer) REFERENCES public.customers(id);
""",
    "mariadb": """CREATE TABLE `orders` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `customer` int(11) NOT NULL,
  `state` enum('new','paid') NOT NULL DEFAULT 'new',
  `placed` datetime NOT NULL DEFAULT current_timestamp(),
  `note` text DEFAULT NULL,
  PRIMARY KEY (`id`),
  KEY `customer` (`customer`),
  CONSTRAINT `orders_ibfk_1` FOREIGN KEY (`customer`) REFERENCES `customers` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;
""",
    "sqlite": """CREATE TABLE orders (
  id INTEGER PRIMARY KEY,
  customer INTEGER NOT NULL REFERENCES customers (id),
  state TEXT NOT NULL DEFAULT 'new',
  placed TEXT DEFAULT CURRENT_TIMESTAMP,
  note TEXT
);
""",
}
NOT_NULL = ("NOT NULL",)
REFERS = ("NOT NULL", "references customers (id)")
ORDERS_PROMPTS = {
    "postgresql": [
        ("id", "integer", "DEFAULT nextval('public.orders_id_seq'::regclass)", NOT_NULL),
        ("customer", "integer", None, REFERS),
        ("state", "public.status", "DEFAULT 'new'::public.status",
         ("NOT NULL", "one of new, paid, sent and 3 more")),
        ("placed", "timestamp with time zone", "DEFAULT now()", NOT_NULL),
        ("note", "text", "NULL", ())],
    # the members stand in the type already
    "mariadb": [
        ("id", "int(11)", "DEFAULT", NOT_NULL),
        ("customer", "int(11)", None, REFERS),
        ("state", "enum('new','paid')", "DEFAULT 'new'", NOT_NULL),
        ("placed", "datetime", "DEFAULT current_timestamp()", NOT_NULL),
        ("note", "text", "DEFAULT NULL", ())],
    "sqlite": [
        ("id", "INTEGER", "DEFAULT", NOT_NULL),
        ("customer", "INTEGER", None, REFERS),
        ("state", "TEXT", "DEFAULT 'new'", NOT_NULL),
        ("placed", "TEXT", "DEFAULT CURRENT_TIMESTAMP", ()),
        ("note", "TEXT", "NULL", ())],
}
ORDERS_ROWS = {
    "postgresql": 'INSERT INTO "public"."orders" ("id", "customer", "state", "placed", "note")\n'
                  "VALUES (DEFAULT, 7, DEFAULT, DEFAULT, NULL);\n",
    "mariadb": "INSERT INTO `orders` (`id`, `customer`, `state`, `placed`, `note`)\n"
               "VALUES (DEFAULT, 7, DEFAULT, DEFAULT, DEFAULT);\n",
    "sqlite": 'INSERT INTO "orders" ("customer", "note")\nVALUES (7, NULL);\n',
}


def prompt_cases():
    """Each value prompt tells NOT NULL, the enum's members, the foreign key's target and the
    default as the dump writes it, in one layout for every server; so does the UPDATE's."""
    cases = [Case(
        f"{dialect}: the value prompts tell what the dump says of each column",
        args=[f"--dialect={dialect}", "-i", "s.sql", "o.sql"], files={"s.sql": dump},
        stdin="orders\n\n7\n\n\n\ny\n",
        stdout=(listing(["orders"]) +
                "".join(value_prompt(name, datatype, gives, details)
                        for name, datatype, gives, details in ORDERS_PROMPTS[dialect]) +
                DONE_ENTERING + FAREWELL),
        files_after={"o.sql": crlf(HEADER + ORDERS_ROWS[dialect])})
        for dialect, dump in ORDERS.items()]
    # A later cycle reads the table through the index that the first one made: the defaults and
    # foreign keys of pg_dump's ALTER TABLE statements come along.
    prompts = "".join(value_prompt(name, datatype, gives, details)
                      for name, datatype, gives, details in ORDERS_PROMPTS["postgresql"])
    cases.append(Case(
        "postgresql: a later cycle on a dump dated back tells the same",
        args=["--dialect=postgresql", "-i", "s.sql", "o.sql"], setup=settled("s.sql"),
        files={"s.sql": ORDERS["postgresql"]},
        stdin="orders\n\n7\n\n\n\nn\n\n\n7\n\n\n\ny\n",
        stdout=(listing(["orders"]) + prompts + DONE_ENTERING + listing(["orders"], "orders") +
                prompts + DONE_ENTERING + FAREWELL),
        files_after={"o.sql": crlf(HEADER + ORDERS_ROWS["postgresql"] * 2)}))
    cases.append(Case(
        "postgresql: the update prompt tells the same of its column",
        args=["--dialect=postgresql", "-u", "s.sql", "o.sql"],
        files={"s.sql": ORDERS["postgresql"]},
        stdin="orders\nstate\nC\npaid\ny\n",
        stdout=(listing(["orders"]) + UPDATE_COLUMN + COLUMN_OR_ROW +
                "\nNow type in the information to update \"state\" (datatype public.status, "
                "NOT NULL, one of new, paid, sent and 3 more, empty for DEFAULT "
                "'new'::public.status): " + every_row("orders") + DONE_ENTERING + FAREWELL),
        files_after={"o.sql": crlf(HEADER + "UPDATE \"public\".\"orders\"\n"
                                            "SET \"state\" = 'paid';\n")}))
    return cases


CASES = near_name_cases() + prompt_cases()
