"""Throwaway database servers for the round-trip tests, started from the system's own packages.

Each server lives in a fresh temporary directory with its data and a unix socket; none listens on
TCP. A context manager starts it and stops it again when the block ends, also on a failure, on
Ctrl-C and on SIGTERM (a CTest timeout). Its clients run as a user would run them; a SQL file is
run by the server's own client as it is.
"""

import glob
import os
import pwd
import re
import shutil
import signal
import subprocess
import tempfile
import time
from contextlib import contextmanager
from dataclasses import dataclass, field
from typing import Callable, List, Optional, Tuple

INSTALL_HINT = ("run scripts/setup.sh, or install the Debian packages "
                "mariadb-server mariadb-client postgresql sqlite3")

# Clients get a UTF-8 locale, the server's time zone is UTC for both, so that what is typed is
# what is read back.
CLIENT_ENV = {"LC_ALL": "C.UTF-8", "PGTZ": "UTC", "TZ": "UTC"}


# The table that the hostile answers try to drop: made beside the corpus's tables, it must be
# there after every run of the program's statements, and no listing of the corpus names it.
CANARY = "canary"

# What a session may set that changes how a string literal is read: the program's statements
# run under each, the server's defaults first, and must mean the same under all of them.
LITERAL_SETTINGS = {
    "mariadb": ["", "SET SESSION sql_mode = CONCAT(@@sql_mode, ',NO_BACKSLASH_ESCAPES');\n"],
    "postgresql": ["", "SET standard_conforming_strings = off;\n"],
    "sqlite": [""],
}


class Unavailable(Exception):
    """The server's programs are not installed on this machine."""


@dataclass
class Column:
    """A column as the server's catalog describes it."""
    name: str
    type: str  # the type as the catalog spells it
    nullable: bool
    default: Optional[str]  # the default expression as the catalog shows it, None without one
    generated: bool = False  # computed by the server, never asked for
    filled: bool = False  # the server fills it when no value is given (auto-increment, serial)
    always_identity: bool = False  # takes no value at all
    members: List[str] = field(default_factory=list)  # the enum's members
    member_set: bool = False  # a MariaDB SET of the members
    references: bool = False  # part of a foreign key
    target: Optional[Tuple[str, str]] = None  # the table and column a foreign key refers to
    unique: bool = False  # alone in a primary key or unique constraint
    on_update: bool = False  # the server sets it whenever its row changes


@dataclass
class Outcome:
    status: int
    stdout: bytes
    stderr: bytes


def client_env() -> dict:
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin")}
    env.update(CLIENT_ENV)
    return env


def run(command, stdin: bytes = b"", env=None, timeout=60) -> Outcome:
    done = subprocess.run(command, input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          env=env or client_env(), timeout=timeout)
    return Outcome(done.returncode, done.stdout, done.stderr)


def need(*programs):
    missing = [program for program in programs if not (shutil.which(program) or
                                                        os.access(program, os.X_OK))]
    if missing:
        raise Unavailable(f"{', '.join(missing)} not found: {INSTALL_HINT}")


@contextmanager
def stopped_on_signal():
    """Turns SIGTERM into an exception, so that the servers' exits run on a CTest timeout."""
    def handler(signum, frame):
        raise KeyboardInterrupt(f"signal {signum}")
    previous = signal.signal(signal.SIGTERM, handler)
    try:
        yield
    finally:
        signal.signal(signal.SIGTERM, previous)


def scratch_directory(owner: Optional[str] = None) -> str:
    path = tempfile.mkdtemp(prefix="tablewright-server-")
    os.chmod(path, 0o755)
    if owner:
        entry = pwd.getpwnam(owner)
        os.chown(path, entry.pw_uid, entry.pw_gid)
    return path


def hex_rows(outcome: Outcome, what: str) -> List[Tuple[Optional[bytes], ...]]:
    """Rows whose cells were written as 'n' (NULL) or 'v' and the value's bytes in hex."""
    if outcome.status != 0:
        raise RuntimeError(f"{what} failed: {outcome.stderr.decode(errors='replace')}")
    rows = []
    for line in outcome.stdout.decode("ascii").splitlines():
        line = line.rstrip("\r")
        if line:
            rows.append(tuple(None if cell == "n" else bytes.fromhex(cell[1:])
                              for cell in line.split("\t")))
    return rows


class Database:
    """One database on a running server: its client, its catalog and its dump."""

    dialect = ""
    setting = ""  # one of LITERAL_SETTINGS, run before the program's statements

    def run_file(self, path: str) -> Outcome:
        """Runs a SQL file with the server's own client, as a user would."""
        raise NotImplementedError

    def readme_clients(self) -> List[Tuple[str, Callable[[str], Outcome]]]:
        """Every way the README says to run an output file with the server's own client, each
        named as it is typed."""
        raise NotImplementedError

    def run_sql(self, text: str) -> Outcome:
        return self.run_bytes(text.encode())

    def run_bytes(self, data: bytes) -> Outcome:
        with tempfile.NamedTemporaryFile("wb", suffix=".sql", delete=False) as handle:
            handle.write(data)
        try:
            return self.run_file(handle.name)
        finally:
            os.unlink(handle.name)

    def run_statements(self, path: str) -> Outcome:
        """Runs a file of the program's statements as run_file does, in a session that first
        runs the database's setting."""
        if not self.setting:
            return self.run_file(path)
        with open(path, "rb") as handle:
            return self.run_bytes(self.setting.encode() + handle.read())

    def make_canary(self):
        self.execute(f"CREATE TABLE IF NOT EXISTS {CANARY} (alive INTEGER);")

    def has_canary(self) -> bool:
        return CANARY in self.catalog_tables()

    def execute(self, text: str):
        outcome = self.run_sql(text)
        if outcome.status != 0:
            raise RuntimeError(f"{text!r} failed: {outcome.stderr.decode(errors='replace')}")

    def cell(self, expression: str) -> str:
        """A select item that shows NULL as n and any other value as v and its bytes in hex."""
        raise NotImplementedError

    def select(self, expressions: List[str], source: str) -> List[Tuple[Optional[bytes], ...]]:
        """The rows of SELECT expressions FROM source, each cell None or its exact bytes."""
        items = ", ".join(self.cell(expression) for expression in expressions)
        return hex_rows(self.query_text(f"SELECT {items} FROM {source}"), source)

    def query_text(self, sql: str) -> Outcome:
        """The result of one SELECT as tab-separated lines without headings."""
        raise NotImplementedError

    def strings(self, sql: str) -> List[Tuple[Optional[str], ...]]:
        """A catalog query: every item of the SELECT as UTF-8 text or None."""
        outcome = self.query_text(sql)
        if outcome.status != 0:
            raise RuntimeError(f"{sql} failed: {outcome.stderr.decode(errors='replace')}")
        return [tuple(cell for cell in line.split("\t"))
                for line in outcome.stdout.decode().splitlines() if line]

    def dump(self) -> bytes:
        """The server's own dump of the schema."""
        raise NotImplementedError

    def tables(self) -> List[str]:
        """The names of the base tables, as the program lists them, but for the canary."""
        return [name for name in self.catalog_tables() if name != CANARY]

    def catalog_tables(self) -> List[str]:
        """The names of all base tables."""
        raise NotImplementedError

    def columns(self, table: str) -> List[Column]:
        """The table's columns in declared order."""
        raise NotImplementedError

    def quote(self, name: str) -> str:
        """An identifier, or a schema-qualified table name, quoted for this server."""
        parts = name.split(".") if self.dialect == "postgresql" and "." in name else [name]
        mark = "`" if self.dialect == "mariadb" else '"'
        return ".".join(mark + part.replace(mark, mark * 2) + mark for part in parts)


def literal(text: str) -> str:
    """A standard SQL string literal, for catalog queries."""
    return "'" + text.replace("'", "''") + "'"


# ------------------------------------------------------------------------------------ MariaDB

class MariaDatabase(Database):
    dialect = "mariadb"

    def __init__(self, server: "MariaServer", name: str):
        self.server, self.name = server, name

    def client(self, *extra) -> list:
        return ["mariadb", "--no-defaults", "-S", self.server.socket, "-u", "root",
                "--default-character-set=utf8mb4", *extra, self.name]

    def run_file(self, path):
        with open(path, "rb") as handle:
            return run(self.client(), handle.read())

    def readme_clients(self):
        # The client stops at the first statement the server refuses.
        return [("mariadb DB < FILE", self.run_file)]

    def query_text(self, sql):
        return run(self.client("--batch", "--skip-column-names", "--raw"), sql.encode())

    def cell(self, expression):
        return f"IFNULL(CONCAT('v', HEX(CONCAT({expression}))), 'n')"

    def dump(self):
        outcome = run(["mariadb-dump", "--no-defaults", "-S", self.server.socket, "-u", "root",
                       "--no-data", "--triggers", "--routines", self.name])
        if outcome.status != 0:
            raise RuntimeError(f"mariadb-dump failed: {outcome.stderr.decode(errors='replace')}")
        return outcome.stdout

    def catalog_tables(self):
        return [row[0] for row in self.strings(
            "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() "
            "AND table_type = 'BASE TABLE' ORDER BY create_time, table_name")]

    def columns(self, table):
        keyed = {row[0]: (row[1], row[2]) for row in self.strings(
            "SELECT column_name, referenced_table_name, referenced_column_name "
            "FROM information_schema.key_column_usage "
            f"WHERE table_schema = DATABASE() AND table_name = {literal(table)} "
            "AND referenced_table_name IS NOT NULL")}
        indexed = {}
        for index, column in self.strings(
                "SELECT index_name, column_name FROM information_schema.statistics "
                f"WHERE table_schema = DATABASE() AND table_name = {literal(table)} "
                "AND non_unique = 0"):
            indexed.setdefault(index, []).append(column)
        unique = {columns[0] for columns in indexed.values() if len(columns) == 1}
        rows = self.strings(
            "SELECT column_name, column_type, is_nullable, IFNULL(column_default, '\\\\N'), "
            "extra, is_generated FROM information_schema.columns WHERE table_schema = DATABASE()"
            f" AND table_name = {literal(table)} ORDER BY ordinal_position")
        # A JSON column is a long text that the server checks with json_valid().
        checked = " ".join(row[0] for row in self.strings(
            "SELECT check_clause FROM information_schema.check_constraints "
            f"WHERE constraint_schema = DATABASE() AND table_name = {literal(table)}"))
        columns = []
        for name, datatype, nullable, default, extra, generated in rows:
            if f"json_valid(`{name}`)" in checked:
                datatype = "json"
            # Since 10.2 a default NULL shows as the word NULL, a string default in quotes.
            default = None if default in ("\\N", "NULL") else default
            columns.append(Column(
                name=name, type=datatype, nullable=nullable == "YES", default=default,
                generated=generated == "ALWAYS", filled="auto_increment" in extra.lower(),
                members=enum_members(datatype), member_set=datatype.startswith("set("),
                references=name in keyed, target=keyed.get(name), unique=name in unique,
                on_update="on update" in extra.lower()))
        return columns


def enum_members(datatype: str) -> List[str]:
    """The members of a MariaDB enum('a','b') or set('a','b') type, doubled quotes undone."""
    found = re.fullmatch(r"(?:enum|set)\((.*)\)", datatype, re.S)
    if not found:
        return []
    return [member.replace("''", "'") for member in re.findall(r"'((?:[^']|'')*)'", found[1])]


class MariaServer:
    """A MariaDB server on a unix socket in a temporary directory."""

    def __init__(self):
        need("mariadb-install-db", "mariadbd", "mariadb", "mariadb-dump")
        self.root = scratch_directory()
        self.socket = os.path.join(self.root, "sock")
        self.process = None
        self.count = 0

    def start(self):
        data = os.path.join(self.root, "data")
        # Its own directory for temporary files: servers set up side by side clash in /tmp.
        scratch = os.path.join(self.root, "tmp")
        os.mkdir(scratch)
        as_root = ["--user=root"] if os.geteuid() == 0 else []
        # The server's character set and collation are those of the distribution's packaged
        # configuration, which --no-defaults leaves out.
        charset = ["--character-set-server=utf8mb4", "--collation-server=utf8mb4_general_ci"]
        outcome = run(["mariadb-install-db", "--no-defaults", f"--datadir={data}",
                       "--auth-root-authentication-method=normal", "--skip-test-db",
                       f"--tmpdir={scratch}", *as_root, *charset], timeout=120)
        if outcome.status != 0:
            raise RuntimeError(f"mariadb-install-db failed: {outcome.stderr.decode()}")
        log = open(os.path.join(self.root, "server.log"), "wb")
        self.process = subprocess.Popen(
            ["mariadbd", "--no-defaults", f"--datadir={data}", f"--socket={self.socket}",
             "--skip-networking", f"--pid-file={self.root}/pid", f"--tmpdir={scratch}",
             *as_root, *charset,
             "--default-time-zone=+00:00", "--innodb-buffer-pool-size=32M",
             "--skip-log-bin", f"--log-error={self.root}/error.log"],
            stdout=log, stderr=log, start_new_session=True)
        log.close()
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("mariadbd ended at start: " + self.log())
            if os.path.exists(self.socket) and run(
                    ["mariadb", "--no-defaults", "-S", self.socket, "-u", "root", "-e",
                     "SELECT 1"]).status == 0:
                return
            time.sleep(0.1)
        raise RuntimeError("mariadbd did not open its socket: " + self.log())

    def log(self) -> str:
        try:
            with open(os.path.join(self.root, "error.log"), errors="replace") as handle:
                return handle.read()[-2000:]
        except OSError:
            return ""

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.root, ignore_errors=True)

    def database(self, name: Optional[str] = None) -> MariaDatabase:
        """A new empty database."""
        self.count += 1
        name = name or f"t{self.count}"
        outcome = run(["mariadb", "--no-defaults", "-S", self.socket, "-u", "root", "-e",
                       f"CREATE DATABASE `{name}` CHARACTER SET utf8mb4"])
        if outcome.status != 0:
            raise RuntimeError(f"CREATE DATABASE failed: {outcome.stderr.decode()}")
        return MariaDatabase(self, name)


# --------------------------------------------------------------------------------- PostgreSQL

def postgres_bin() -> str:
    """The newest installed PostgreSQL's program directory."""
    found = [path for path in glob.glob("/usr/lib/postgresql/*/bin")
             if os.access(os.path.join(path, "initdb"), os.X_OK)]
    if not found:
        raise Unavailable(f"PostgreSQL's initdb not found: {INSTALL_HINT}")
    return max(found, key=lambda path: [int(part) for part in
                                        re.findall(r"\d+", os.path.basename(os.path.dirname(path)))
                                        or [0]])


class PostgresDatabase(Database):
    dialect = "postgresql"

    def __init__(self, server: "PostgresServer", name: str):
        self.server, self.name = server, name

    def client(self, *extra) -> list:
        return [self.server.program("psql"), "-X", "-h", self.server.root, "-U", "postgres",
                "-d", self.name, "-v", "ON_ERROR_STOP=1", *extra]

    def run_file(self, path):
        return run(self.client("-q", "-f", path))

    def run_file_on_error_going_on(self, path):
        """Runs the file as psql does by default: on past a statement the server refuses."""
        return run([self.server.program("psql"), "-X", "-h", self.server.root, "-U", "postgres",
                    "-d", self.name, "-q", "-f", path])

    def readme_clients(self):
        return [("psql -v ON_ERROR_STOP=1 -f FILE", self.run_file),
                ("psql -f FILE", self.run_file_on_error_going_on)]

    def query_text(self, sql):
        return run(self.client("-q", "-A", "-t", "-F", "\t", "-P", "null=\\N", "-c", sql))

    def cell(self, expression):
        return f"COALESCE('v' || encode(convert_to(({expression})::text, 'UTF8'), 'hex'), 'n')"

    def dump(self):
        outcome = run([self.server.program("pg_dump"), "-h", self.server.root, "-U", "postgres",
                       "--schema-only", self.name])
        if outcome.status != 0:
            raise RuntimeError(f"pg_dump failed: {outcome.stderr.decode(errors='replace')}")
        return outcome.stdout

    def catalog_tables(self):
        return [name if schema == "public" else f"{schema}.{name}" for schema, name in
                self.strings("SELECT n.nspname, c.relname FROM pg_class c JOIN pg_namespace n "
                             "ON n.oid = c.relnamespace WHERE c.relkind IN ('r', 'p') AND "
                             "n.nspname NOT IN ('pg_catalog', 'information_schema') AND "
                             "n.nspname NOT LIKE 'pg\\_toast%' ORDER BY c.oid")]

    def columns(self, table):
        schema, name = table.split(".", 1) if "." in table else ("public", table)
        relation = literal(self.quote(schema) + "." + self.quote(name))
        rows = self.strings(
            "SELECT a.attname, format_type(a.atttypid, a.atttypmod), NOT a.attnotnull, "
            "COALESCE(pg_get_expr(d.adbin, d.adrelid), '\\N'), a.attgenerated, a.attidentity, "
            "COALESCE((SELECT string_agg(e.enumlabel, chr(31) ORDER BY e.enumsortorder) "
            "FROM pg_enum e WHERE e.enumtypid = a.atttypid), ''), "
            "EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conrelid = a.attrelid "
            "AND k.contype = 'f' AND a.attnum = ANY (k.conkey)), "
            "COALESCE((SELECT k.confrelid::regclass::text || chr(31) || r.attname "
            "FROM pg_constraint k JOIN pg_attribute r ON r.attrelid = k.confrelid "
            "AND r.attnum = k.confkey[1] WHERE k.conrelid = a.attrelid AND k.contype = 'f' "
            "AND k.conkey = ARRAY[a.attnum] LIMIT 1), ''), "
            "EXISTS (SELECT 1 FROM pg_index i WHERE i.indrelid = a.attrelid AND i.indisunique "
            "AND i.indnkeyatts = 1 AND i.indkey[0] = a.attnum) "
            "FROM pg_attribute a LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid "
            f"AND d.adnum = a.attnum WHERE a.attrelid = {relation}::regclass "
            "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum")
        columns = []
        for (name, datatype, nullable, default, generated, identity, members, keyed, target,
             unique) in rows:
            default = None if default == "\\N" else default
            generated = generated == "s"
            columns.append(Column(
                name=name, type=datatype, nullable=nullable == "t",
                default=None if generated else default, generated=generated,
                filled=identity in ("a", "d") or (default or "").startswith("nextval("),
                always_identity=identity == "a",
                members=members.split("\x1f") if members else [], references=keyed == "t",
                target=tuple(target.split("\x1f")) if target else None, unique=unique == "t"))
        return columns


class PostgresServer:
    """A PostgreSQL cluster with a unix socket only, run by the postgres user when run as root."""

    def __init__(self):
        self.bin = postgres_bin()
        need("psql", "pg_dump")
        self.owner = "postgres" if os.geteuid() == 0 else None
        if self.owner:
            try:
                pwd.getpwnam(self.owner)
            except KeyError:
                raise Unavailable(f"no postgres system user: {INSTALL_HINT}") from None
            need("runuser")
        self.root = scratch_directory(self.owner)
        self.data = os.path.join(self.root, "data")
        self.started = False
        self.count = 0

    def program(self, name: str) -> str:
        path = os.path.join(self.bin, name)
        return path if os.access(path, os.X_OK) else name

    def as_owner(self, command: list) -> list:
        return ["runuser", "-u", self.owner, "--", *command] if self.owner else command

    def start(self):
        outcome = run(self.as_owner([self.program("initdb"), "-D", self.data, "-A", "trust",
                                     "-U", "postgres", "-E", "UTF8", "--locale=C",
                                     "--no-sync"]), timeout=120)
        if outcome.status != 0:
            raise RuntimeError(f"initdb failed: {outcome.stderr.decode(errors='replace')}")
        options = (f"-c listen_addresses='' -k {self.root} -c fsync=off "
                   "-c full_page_writes=off -c synchronous_commit=off -c TimeZone=UTC")
        outcome = run(self.as_owner([self.program("pg_ctl"), "-D", self.data, "-l",
                                     os.path.join(self.root, "server.log"), "-o", options,
                                     "-w", "-t", "60", "start"]), timeout=90)
        if outcome.status != 0:
            raise RuntimeError(f"pg_ctl start failed: {outcome.stdout.decode()}"
                               f"{outcome.stderr.decode(errors='replace')}")
        self.started = True

    def stop(self):
        if self.started:
            outcome = run(self.as_owner([self.program("pg_ctl"), "-D", self.data, "-m",
                                         "immediate", "-w", "-t", "30", "stop"]), timeout=60)
            if outcome.status != 0:
                self.kill_postmaster()
        shutil.rmtree(self.root, ignore_errors=True)

    def kill_postmaster(self):
        try:
            with open(os.path.join(self.data, "postmaster.pid")) as handle:
                os.kill(int(handle.readline()), signal.SIGKILL)
        except (OSError, ValueError):
            pass

    def database(self, name: Optional[str] = None) -> PostgresDatabase:
        self.count += 1
        name = name or f"t{self.count}"
        outcome = run([self.program("psql"), "-X", "-h", self.root, "-U", "postgres", "-d",
                       "postgres", "-v", "ON_ERROR_STOP=1", "-q", "-c",
                       f'CREATE DATABASE "{name}" TEMPLATE template0 ENCODING \'UTF8\''])
        if outcome.status != 0:
            raise RuntimeError(f"CREATE DATABASE failed: {outcome.stderr.decode()}")
        return PostgresDatabase(self, name)


# ------------------------------------------------------------------------------------- SQLite

class SqliteDatabase(Database):
    dialect = "sqlite"

    def __init__(self, path: str):
        self.path = path

    def run_file(self, path):
        with open(path, "rb") as handle:
            return run(["sqlite3", "-bail", self.path], handle.read())

    def readme_clients(self):
        # Without -bail the shell goes on past a refused statement, which ends only itself.
        return [("sqlite3 -bail DB < FILE", self.run_file)]

    def query_text(self, sql):
        return run(["sqlite3", "-bail", "-batch", "-noheader", "-separator", "\t",
                    "-nullvalue", "\\N", self.path, sql])

    def cell(self, expression):
        # A blob's bytes are shown as they are; hex() of a cast would first read them as text.
        return (f"CASE WHEN ({expression}) IS NULL THEN 'n' "
                f"WHEN typeof({expression}) = 'blob' THEN 'v' || hex({expression}) "
                f"ELSE 'v' || hex(CAST(({expression}) AS TEXT)) END")

    def dump(self):
        outcome = run(["sqlite3", self.path, ".schema"])
        if outcome.status != 0:
            raise RuntimeError(f"sqlite3 .schema failed: {outcome.stderr.decode()}")
        return outcome.stdout

    def catalog_tables(self):
        return [row[0] for row in self.strings(
            "SELECT name FROM sqlite_schema WHERE type = 'table' "
            "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid")]

    def columns(self, table):
        keyed = {row[0]: (row[1], row[2]) for row in self.strings(
            f"SELECT \"from\", \"table\", \"to\" FROM pragma_foreign_key_list({literal(table)})")}
        unique = {row[0] for row in self.strings(
            "SELECT min(i.name) FROM pragma_index_list(" + literal(table) + ") l, "
            "pragma_index_info(l.name) i WHERE l.\"unique\" GROUP BY l.name "
            "HAVING count(*) = 1")}
        rows = self.strings(f"SELECT name, type, \"notnull\", coalesce(dflt_value, '\\N'), pk, "
                            f"hidden FROM pragma_table_xinfo({literal(table)}) ORDER BY cid")
        rowid_table = not self.strings(
            f"SELECT 1 FROM sqlite_schema WHERE name = {literal(table)} "
            "AND sql LIKE '%WITHOUT%ROWID%'")
        key_count = sum(1 for row in rows if row[4] != "0")
        columns = []
        for name, datatype, notnull, default, key, hidden in rows:
            if hidden == "1":
                continue  # a hidden column of a virtual table, which its module keeps for itself
            # An INTEGER PRIMARY KEY of a rowid table is the rowid: a missing value is filled in.
            rowid = (rowid_table and key_count == 1 and key == "1"
                     and datatype.upper() == "INTEGER")
            columns.append(Column(
                name=name, type=datatype, nullable=notnull == "0",
                default=None if default == "\\N" else default, generated=hidden in ("2", "3"),
                filled=rowid, references=name in keyed, target=keyed.get(name),
                unique=rowid or name in unique or (key_count == 1 and key == "1")))
        return columns


class SqliteServer:
    """No server at all: database files in a temporary directory, run by the sqlite3 shell."""

    def __init__(self):
        need("sqlite3")
        self.root = scratch_directory()
        self.count = 0

    def start(self):
        pass

    def stop(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def database(self, name: Optional[str] = None) -> SqliteDatabase:
        self.count += 1
        return SqliteDatabase(os.path.join(self.root, f"{name or 't' + str(self.count)}.db"))


SERVERS = {"mariadb": MariaServer, "postgresql": PostgresServer, "sqlite": SqliteServer}


@contextmanager
def server(dialect: str):
    """A started server of the dialect, stopped when the block ends however it ends."""
    with stopped_on_signal():
        instance = SERVERS[dialect]()
        try:
            instance.start()
            yield instance
        finally:
            instance.stop()
