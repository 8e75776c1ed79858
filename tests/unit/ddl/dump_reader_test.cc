/*
 * Checks that a DumpReader, given the text of an SQL dump and the rules of a dialect, lists the
 * tables in file order and works out a table's columns for PostgreSQL, MariaDB and SQLite. An
 * expected column is one line of four parts: name, type as written, the type it is read as, and
 * flags such as not-null, default, filled and key; a table that is not found gives the single line
 * "none". Some tests pass a string to columns_of or listed, while others open a TextReader, put a
 * DumpReader on it, and call list_tables before find_table on the same reader. The first two tests
 * share the expected lists that stand above them.
 */
#include "ddl/dump_reader.h"

#include "dump_reading.h"
#include "platform/text_file.h"
#include "scratch_directory.h"
#include "servers/mariadb.h"
#include "servers/postgresql.h"
#include "servers/sqlite.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <thread>
#include <string>
#include <vector>

namespace tablewright {
namespace {

using testing::columns_of;
using testing::listed;
using Lines = std::vector<std::string>;

// Binary mode keeps the bytes as they are on disk, line ends included. A file that can't be opened
// fails the test here by name, but the test goes on with an empty text, so further mismatches
// after that message are only its consequences.
std::string fixture(const std::string& name) {
  std::ifstream file(std::string(TABLEWRIGHT_DDL_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file.good()) << name;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The name is used twice: as the entry expected in the listing and as the argument that looks the
// table up. It has to be spelled as the reader lists it, with the schema for other.thing but
// without it for tables in public.
struct DumpedTable {
  const char* name;
  Lines columns;
};

struct Dump {
  const char* file;
  // Held by reference, so the rules must outlive the list that holds them, which lasts until the
  // program ends.
  const ddl::DialectRules& dialect;
  std::vector<DumpedTable> tables;  // in file order
};

// The corpus_pg.sql entry takes elements of this list by position, so a column added in the middle
// shifts what that entry expects. The list must also stay above dumps: objects at namespace scope
// in one file are initialised in the order they are defined, and dumps reads these strings while
// it is being built.
const Lines pg_order = {
    "oid | integer | int32 | not-null filled identity key",
    "cust | integer | int32 | null",
    "m | public.mood | enum(sad,ok,happy) | null type=mood",
    "d | double precision | double | null",
    "bits | bit(4) | bit 4 fixed | null",
    "v | bit varying(8) | bit 8 | null",
    "j | jsonb | other | null",
    "arr | integer[] | int32[] | null",
};

// The types are in the server's long spelling, while corpus_pg.sql has the short one: varchar(40)
// there is character varying(40) here, and both must give string 40. The column id shows the other
// difference: it was written as serial and is dumped as integer with a default, yet it is filled
// in both.
const Lines pg_customer = {
    "id | integer | int32 | not-null default filled key",
    "Name | character varying(40) | string 40 | not-null",
    "email | text | string | null",
    "born | date | date | null",
    "score | real | float | null default",
    "balance | numeric(10,2) | decimal(10,2) | not-null default",
    "active | boolean | boolean | null",
    "created | timestamp with time zone | timestamp tz | null default",
    "photo | bytea | binary | null",
    "tiny | smallint | int16 | null",
    "big | bigint | int64 | not-null filled identity-always",
    "twice | integer | int32 | null generated",
    "select | character(3) | string 3 fixed | null",
    "mood_t | time without time zone | time | null",
};

// The dump says more than the hand-written file, and also less. Nullable columns such as email
// gain a default, since the server writes DEFAULT NULL out, and flag comes back as tinyint(1),
// hence int8 where the hand-written boolean gives boolean. Elements 1, 3, 4, 8 and 13 are reused
// by position for corpus_my.sql, so keep the order.
const Lines my_customer = {
    "id | int(10) unsigned | uint32 | not-null filled key",
    "Name | varchar(40) | string 40 | not-null",
    "email | text | string 65535 bytes | null default",
    "born | date | date | null default",
    "score | float | float | null default",
    "balance | decimal(10,2) | decimal(10,2) | not-null default",
    "active | tinyint(1) | int8 | null default",
    "flag | tinyint(1) | int8 | null default",
    "created | timestamp | timestamp | null default",
    "photo | blob | binary 65535 | null default",
    "tiny | tinyint(4) | int8 | null default",
    "twice | int(11) | int32 | null generated",
    "select | char(3) | string 3 fixed | null default",
    "mood | enum('sad','ok','it''s') | enum(sad,ok,it's) | null default",
    "d | double | double | null default",
    "b | bit(4) | bit 4 | null default",
    "m | mediumint(9) | int24 | null default",
};

// One list serves both the dump and the hand-written file, because SQLite keeps the text of a
// column definition as it was typed. The same words mean other things than in PostgreSQL: INTEGER
// is int64, REAL is double, and CHAR(3) is not fixed. A column without a type has an empty second
// part and is read as a string.
const Lines lite_customer = {
    "id | INTEGER | int64 | not-null filled key",
    "Name | VARCHAR(40) | string 40 | not-null",
    "e mail | TEXT | string | null default",
    "born | DATE | date | null",
    "score | REAL | double | null default",
    "balance | NUMERIC(10,2) | decimal(10,2) | not-null default",
    "active | BOOLEAN | boolean | null",
    "photo | BLOB | binary | null",
    "twice | INTEGER | int64 | null generated",
    "select | CHAR(3) | string 3 | null",
    "untyped |  | string | null",
};

// An INTEGER key is not always filled by the server: oid has key without filled, while id in
// lite_customer has both.
const Lines lite_order = {
    "oid | INTEGER | int64 | not-null key",
    "cust | INTEGER | int64 | null",
};

// What the servers' own dump tools wrote, and the hand-written files they were made from.
const std::vector<Dump> dumps = {
    {"dump_pg.sql", servers::postgresql_rules(),
     {{"other.thing", {"x | integer | int32 | null"}}, {"Order", pg_order}, {"customer", pg_customer}}},
    {"corpus_pg.sql", servers::postgresql_rules(),
     {{"customer",
       {"id | serial | int32 | not-null default filled key",
        "Name | varchar(40) | string 40 | not-null", "email | text | string | null",
        "born | date | date | null", "score | real | float | null default",
        "balance | numeric(10,2) | decimal(10,2) | not-null default",
        "active | boolean | boolean | null",
        "created | timestamp with time zone | timestamp tz | null default",
        "photo | bytea | binary | null", "tiny | smallint | int16 | null",
        "big | bigint | int64 | not-null filled identity-always",
        "twice | integer | int32 | null generated", "select | char(3) | string 3 fixed | null",
        "mood_t | time | time | null"}},
      {"Order",
       {pg_order[0], pg_order[1], "m | mood | enum(sad,ok,happy) | null type=mood", pg_order[3],
        pg_order[4], pg_order[5], pg_order[6], pg_order[7]}},
      {"other.thing", {"x | int | int32 | null"}}}},
    {"dump_my.sql", servers::mariadb_rules(),
     {{"Order",
       {"oid | bigint(20) | int64 | not-null key", "cust | int(10) unsigned | uint32 | null default"}},
      {"customer", my_customer}}},
    {"corpus_my.sql", servers::mariadb_rules(),
     {{"customer",
       {"id | int unsigned | uint32 | not-null filled key", my_customer[1],
        "email | text | string 65535 bytes | null", my_customer[3], my_customer[4],
        "balance | decimal(10,2) | decimal(10,2) | not-null default", "active | tinyint(1) | int8 | null",
        "flag | boolean | boolean | null", my_customer[8], "photo | blob | binary 65535 | null",
        "tiny | tinyint | int8 | null", "twice | int | int32 | null generated",
        "select | char(3) | string 3 fixed | null", my_customer[13], "d | double | double | null",
        "b | bit(4) | bit 4 | null", "m | mediumint | int24 | null"}},
      {"Order", {"oid | bigint | int64 | not-null key", "cust | int unsigned | uint32 | null"}}}},
    {"dump_lite.sql", servers::sqlite_rules(), {{"customer", lite_customer}, {"Order", lite_order}}},
    {"corpus_lite.sql", servers::sqlite_rules(), {{"customer", lite_customer}, {"Order", lite_order}}},
};

TEST(DumpReader, ReadsWhatTheServersDumpedAndTheFilesTheyWereMadeFrom) {
  for (const Dump& dump : dumps) {
    SCOPED_TRACE(dump.file);
    const std::string text = fixture(dump.file);
    Lines names;
    for (const DumpedTable& table : dump.tables) names.emplace_back(table.name);
    // Whole lists are compared, so a missing table, an extra one or a different order fails here,
    // before any columns are looked at.
    EXPECT_EQ(listed(dump.dialect, text), names);
    for (const DumpedTable& table : dump.tables) {
      SCOPED_TRACE(table.name);
      EXPECT_EQ(columns_of(dump.dialect, text, table.name), table.columns);
    }
  }
}

// A pipe can be read only once and can't be rewound, yet the reader goes over the text twice,
// first to list and then to find. The test therefore holds only if TextReader keeps what it took
// from the pipe.
TEST(DumpReader, ReadsTheSameThroughAPipeAndInChunksOfAnySize) {
  testing::ScratchDirectory dir;
  const std::string text = fixture("dump_pg.sql");
  const std::string path = dir.write("dump.sql", text);
  const std::string fifo = dir.path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing waits until someone opens it for reading, so the writer needs a
  // thread of its own; in one thread the two opens would wait for each other. The temporary stream
  // closes at the end of the statement, which gives the reading side its end of file.
  std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << text; });
  const auto piped = TextReader::open(fifo);
  // The join comes before the assertion on purpose: a failed ASSERT returns from the test, and
  // destroying a thread that is still joinable ends the whole program. It also comes before text
  // and fifo go away, which the thread uses by reference.
  writer.join();
  ASSERT_NE(piped, nullptr);
  // Lists and then finds with one reader, so the search has to start again from the beginning of
  // the text after the listing has run to its end. EXPECT is used rather than ASSERT because the
  // lambda returns a value, and the fatal assertions of gtest work only in functions that return
  // void.
  const auto read_customer = [](TextReader& file) {
    ddl::DumpReader reader(file, servers::postgresql_rules(), "dump.sql");
    Lines names;
    reader.list_tables([&](const std::string& name) { names.push_back(name); });
    EXPECT_EQ(names, (Lines{"other.thing", "Order", "customer"}));
    const auto table = reader.find_table("customer");
    return table ? testing::describe(*table) : Lines{"none"};
  };
  EXPECT_EQ(read_customer(*piped), pg_customer);
  // Small sizes make keywords, names and quoted strings fall across chunk borders; with 1, nothing
  // longer than a single unit arrives whole. The odd sizes put the borders in other places than 2
  // and 64 do.
  for (const std::size_t chunk : {1, 2, 3, 5, 64, 1000}) {
    SCOPED_TRACE(chunk);
    const auto file = TextReader::open(path, chunk);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(read_customer(*file), pg_customer);
  }
}

// Dumps that scripts/generate_dump.py wrote (25 tables, seed 1) in each server's own form.
TEST(DumpReader, ReadsGeneratedDumpsAlikeInChunksOfAnySize) {
  testing::ScratchDirectory dir;
  struct Generated {
    const char* name;
    const ddl::DialectRules& dialect;
    const char* key;  // the key's description: filled by the server where the dump says so
  };
  // Hides the list of the same name above. Each key begins with two spaces because read_all
  // indents columns so, and the search for it below compares whole strings.
  const std::vector<Generated> dumps = {
      {"generated_mariadb.sql", servers::mariadb_rules(),
       "  id | int(10) unsigned | uint32 | not-null filled key"},
      {"generated_postgresql.sql", servers::postgresql_rules(),
       "  id | integer | int32 | not-null default filled key"},
      {"generated_sqlite.sql", servers::sqlite_rules(), "  id | INTEGER | int64 | not-null filled key"},
  };
  // Flattens a dump into one list: each table's name, then its columns indented by two spaces, so
  // that a column can't pass for a table. The names come from list_tables and go back into
  // find_table as they are; if one of them is not found, an indented "none" takes the place of its
  // columns.
  const auto read_all = [](TextReader& file, const ddl::DialectRules& dialect) {
    ddl::DumpReader reader(file, dialect, "dump.sql");
    Lines names;
    reader.list_tables([&](const std::string& name) { names.push_back(name); });
    Lines read;
    for (const std::string& name : names) {
      const auto table = reader.find_table(name);
      read.push_back(name);
      for (const std::string& column : table ? testing::describe(*table) : Lines{"none"}) {
        read.push_back("  " + column);
      }
    }
    return std::make_pair(names, read);
  };
  for (const auto& [name, dialect, key] : dumps) {
    SCOPED_TRACE(name);
    const std::string text = fixture(name);
    // The reading from memory is the standard that the chunked readings are held to. A fault
    // common to both would not show in that comparison, which is why the number of tables, their
    // names and the key are checked on their own first.
    const auto in_memory = TextReader::from_text(text);
    const auto [names, expected] = read_all(*in_memory, dialect);
    // every table in file order, each named after its number; the key filled by the server
    // where the dump says so
    ASSERT_EQ(names.size(), 25U);
    // The first name must end in _1 and the last in _25, which shows that none is skipped,
    // repeated or out of order. The underscore matters: without it a name ending in _11 would also
    // do for number 1.
    for (std::size_t i = 0; i < names.size(); ++i) {
      EXPECT_TRUE(names[i].ends_with("_" + std::to_string(i + 1))) << names[i];
    }
    EXPECT_NE(std::find(expected.begin(), expected.end(), key), expected.end());
    const std::string path = dir.write(name, text);
    // The last size is 1048576, so a smaller file comes in one piece, while 1 and 3 cut nearly
    // every word.
    for (const std::size_t chunk : {1, 3, 64, 4096, 1 << 20}) {
      SCOPED_TRACE(chunk);
      const auto file = TextReader::open(path, chunk);
      ASSERT_NE(file, nullptr);
      EXPECT_EQ(read_all(*file, dialect).second, expected);
    }
  }
}

TEST(DumpReader, NamesThePlaceOfAFaultFarIntoAFileReadInSmallChunks) {
  testing::ScratchDirectory dir;
  std::string text;
  for (int i = 0; i < 300; ++i) text += "CREATE TABLE t" + std::to_string(i) + " (prénom int);\r\n";
  text += "/* été */ CREATE TABLE u (x int,);\r\n";
  const std::string path = dir.write("dump.sql", text);
  for (const std::size_t chunk : {1, 5, 4096}) {
    SCOPED_TRACE(chunk);
    const auto file = TextReader::open(path, chunk);
    ASSERT_NE(file, nullptr);
    ddl::DumpReader reader(*file, servers::postgresql_rules(), "dump.sql");
    try {
      reader.find_table("u");
      // Reached only if find_table returns normally. Without this line a reader that accepted the
      // trailing comma would pass the test.
      ADD_FAILURE() << "no fault found";
    } catch (const FatalError& error) {
      EXPECT_STREQ(error.what(), "dump.sql:301:33: expected a column name or a table constraint\n");
    }
  }
}

// What a line of columns holds depends on the test: the usual four parts in the first one that
// uses this type, and name, default and reference in the second.
struct Altered {
  const ddl::DialectRules& dialect;
  std::string dump;
  Lines columns;  // of table t
};

// Each dump is a CREATE TABLE with ALTER statements around it, and the result must be the table as
// it stands after the last of them. Actions within one statement take effect from left to right,
// so a later one sees what the earlier ones did.
TEST(DumpReader, AppliesEveryLaterAlterTableToTheTableFound) {
  // The long MariaDB case shows how places are worked out. From a, b, c, adding x FIRST, y AFTER a
  // and the list z1, z2 gives x, a, y, b, c, z1, z2. CHANGE then turns c into C and moves it
  // behind x, and DROP z1 leaves x, C, a, y, b, z2. In the second PostgreSQL case e stays serial
  // in its type but is no longer filled once its default is dropped, and the closing RENAME TO u
  // doesn't stop the table from being found as t.
  const std::vector<Altered> cases = {
      // pg_dump's way: defaults, identities and keys come after the table
      {servers::postgresql_rules(),
       "CREATE TABLE public.t (id integer NOT NULL, n integer, s text);\n"
       "ALTER TABLE public.t OWNER TO postgres;\n"
       "ALTER TABLE ONLY public.t ALTER COLUMN id SET DEFAULT"
       " nextval('public.t_id_seq'::regclass);\n"
       "ALTER TABLE public.t ALTER COLUMN n ADD GENERATED ALWAYS AS IDENTITY (\n"
       "    SEQUENCE NAME public.t_n_seq START WITH 1\n);\n"
       "ALTER TABLE ONLY public.t\n    ADD CONSTRAINT t_pkey PRIMARY KEY (s);\n",
       {"id | integer | int32 | not-null default filled", "n | integer | int32 | not-null filled identity-always",
        "s | text | string | not-null key"}},
      {servers::postgresql_rules(),
       "CREATE TABLE t (a int DEFAULT 1, b int NOT NULL, c text, d int, e serial,"
       " f int GENERATED ALWAYS AS (a) STORED, g int GENERATED BY DEFAULT AS IDENTITY);\n"
       "ALTER TABLE IF EXISTS ONLY t ALTER COLUMN a DROP DEFAULT, ALTER b DROP NOT NULL,\n"
       "  ALTER COLUMN c SET NOT NULL, ALTER COLUMN c SET DATA TYPE varchar(9) USING c::varchar,\n"
       "  ALTER d TYPE numeric(5,1), ALTER COLUMN e DROP DEFAULT;\n"
       "ALTER TABLE t ALTER COLUMN f DROP EXPRESSION, ALTER COLUMN g SET GENERATED ALWAYS;\n"
       "ALTER TABLE t RENAME COLUMN a TO \"A\", ADD COLUMN IF NOT EXISTS h date NOT NULL;\n"
       "ALTER TABLE t DROP COLUMN IF EXISTS d CASCADE, RENAME TO u;\n",
       {"A | int | int32 | null", "b | int | int32 | null", "c | varchar(9) | string 9 | not-null",
        "e | serial | int32 | not-null", "f | int | int32 | null",
        "g | int | int32 | not-null filled identity-always", "h | date | date | not-null"}},
      // an ALTER of another table, or before the table, changes nothing
      {servers::postgresql_rules(),
       "ALTER TABLE t ALTER COLUMN a SET NOT NULL;\nCREATE TABLE other.t (a int);\n"
       "CREATE TABLE t (a int);\nALTER TABLE other.t ALTER COLUMN a SET DEFAULT 1;\n"
       "ALTER TABLE public.t ALTER COLUMN a SET DEFAULT 2;\n",
       {"a | int | int32 | null default"}},
      {servers::mariadb_rules(),
       "CREATE TABLE t (a int, b int, c int);\n"
       "ALTER TABLE t ADD COLUMN x int FIRST, ADD y int AFTER a, ADD (z1 int, z2 text), ADD INDEX i (a),\n"
       "  MODIFY COLUMN b bigint unsigned NOT NULL, CHANGE c `C` varchar(3) DEFAULT 'x' AFTER x,\n"
       "  ALTER COLUMN a SET DEFAULT 4, DROP PRIMARY KEY, DROP FOREIGN KEY f, DROP z1,\n"
       "  ADD PRIMARY KEY (a);\n",
       {"x | int | int32 | null", "C | varchar(3) | string 3 | null default",
        "a | int | int32 | not-null default key", "y | int | int32 | null",
        "b | bigint unsigned | uint64 | not-null", "z2 | text | string 65535 bytes | null"}},
      // a list after ADD COLUMN, as after ADD
      {servers::mariadb_rules(),
       "CREATE TABLE t (a int);\nALTER TABLE t ADD COLUMN IF NOT EXISTS (b int, c text);\n",
       {"a | int | int32 | null", "b | int | int32 | null", "c | text | string 65535 bytes | null"}},
      // column names in MariaDB and SQLite match whatever their case; table names in SQLite too
      {servers::mariadb_rules(), "CREATE TABLE t (Abc int);\nALTER TABLE t ALTER COLUMN aBC SET DEFAULT 1;\n",
       {"Abc | int | int32 | null default"}},
      {servers::sqlite_rules(),
       "CREATE TABLE t (a INTEGER, b TEXT);\nALTER TABLE T ADD COLUMN c REAL DEFAULT 1;\n"
       "ALTER TABLE main.t RENAME COLUMN B TO bb;\nALTER TABLE t DROP COLUMN a;\n",
       {"bb | TEXT | string | null", "c | REAL | double | null default"}},
      // a second table of the same name, which the server refuses, leaves the first as it is
      {servers::sqlite_rules(),
       "CREATE TABLE t (a INT);\nCREATE TABLE t (b INT);\nALTER TABLE t ADD c INT;\n",
       {"a | INT | int64 | null", "c | INT | int64 | null"}},
  };
  for (const Altered& test : cases) {
    // These cases have no names, so the whole dump serves as the label of a failure.
    SCOPED_TRACE(test.dump);
    EXPECT_EQ(columns_of(test.dialect, test.dump, "t"), test.columns);
  }
}

TEST(DumpReader, LaterAlterTableStatementsChangeDefaultsAndAddForeignKeys) {
  // A column with neither a default nor a reference is left out, so a disappears once its default
  // is dropped. Columns of a key pair up by position: (d, c) REFERENCES s.v(x, y) gives d the
  // column x. Since c already refers to u (id) through the earlier key, that reference is the one
  // expected for it. An explicit DEFAULT NULL counts as a default and is shown as NULL, while b in
  // the MariaDB case has none and shows an empty part.
  const std::vector<Altered> cases = {
      // pg_dump's way: the sequence's default and the foreign keys come after every table
      {servers::postgresql_rules(),
       "CREATE TABLE public.t (id integer NOT NULL, a integer DEFAULT 1, b integer DEFAULT 2,"
       " c integer, d integer);\n"
       "ALTER TABLE ONLY public.t ALTER COLUMN id SET DEFAULT"
       " nextval('public.t_id_seq'::regclass);\n"
       "ALTER TABLE t ALTER COLUMN a DROP DEFAULT, ALTER COLUMN b SET DEFAULT 3;\n"
       "ALTER TABLE ONLY public.t\n"
       "    ADD CONSTRAINT t_c_fkey FOREIGN KEY (c) REFERENCES public.u(id);\n"
       "ALTER TABLE ONLY public.t ADD CONSTRAINT t_cd FOREIGN KEY (d, c) REFERENCES s.v(x, y)"
       " ON DELETE CASCADE NOT VALID;\n"
       "ALTER TABLE ONLY public.other ADD CONSTRAINT o FOREIGN KEY (id) REFERENCES public.u(id);\n",
       {"id | nextval('public.t_id_seq'::regclass) | -", "b | 3 | -", "c |  | u (id)",
        "d |  | s.v (x)"}},
      {servers::mariadb_rules(),
       "CREATE TABLE t (a int DEFAULT 1, b int, c int);\n"
       "ALTER TABLE t ADD CONSTRAINT FOREIGN KEY k (b) REFERENCES p (q), ADD FOREIGN KEY (c)"
       " REFERENCES r (s), MODIFY a int DEFAULT NULL;\n"
       // a column redefined stays in the foreign keys of the table
       "ALTER TABLE t MODIFY b bigint NOT NULL, CHANGE c d int DEFAULT 5;\n",
       {"a | NULL | -", "b |  | p (q)", "d | 5 | r (s)"}},
  };
  for (const Altered& test : cases) {
    SCOPED_TRACE(test.dump);
    EXPECT_EQ(testing::defaults_and_references(test.dialect, test.dump), test.columns);
  }
}

// Finding follows the listing: SQLite's own table, a view and a table made by AS SELECT are
// neither listed nor found. The lookup also wants the name exactly as listed, so "A" doesn't find
// a, although an ALTER TABLE in a SQLite dump matches table names whatever their case.
TEST(DumpReader, FindsNoTableThatIsNotListed) {
  const std::string dump =
      "CREATE TABLE sqlite_sequence(name,seq);\nCREATE VIEW t AS SELECT 1;\n"
      "CREATE TABLE u AS SELECT 1 AS x;\nCREATE TABLE a (x);\n";
  EXPECT_EQ(listed(servers::sqlite_rules(), dump), Lines{"a"});
  for (const char* name : {"sqlite_sequence", "t", "u", "A", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(columns_of(servers::sqlite_rules(), dump, name), Lines{"none"});
  }
}

// Quoted names keep their case, so "mood" is not the enum "Mood": f falls back to string and only
// carries the type's name. A composite type such as pair does the same. A domain is replaced by
// its base type and leaves no type= behind, and the schema is dropped from the type's name for
// public but kept for s.
TEST(DumpReader, GivesAColumnOfAnEnumTypeOrADomainWhatItsTypeMakesOfIt) {
  const std::string dump =
      "CREATE TYPE public.\"Mood\" AS ENUM ('a', 'b''c');\nCREATE TYPE s.m AS ENUM ('x');\n"
      "CREATE TYPE pair AS (x int, y int);\nCREATE DOMAIN d AS int;\n"
      "CREATE TABLE t (a \"Mood\", b s.m, c public.\"Mood\"[], d d, e pair, f \"mood\");\n";
  EXPECT_EQ(columns_of(servers::postgresql_rules(), dump, "t"),
            (Lines{"a | \"Mood\" | enum(a,b'c) | null type=Mood", "b | s.m | enum(x) | null type=s.m",
                   "c | public.\"Mood\"[] | enum(a,b'c)[] | null type=Mood", "d | d | int32 | null",
                   "e | pair | string | null type=pair", "f | \"mood\" | string | null type=mood"}));
}

// The column and its domain each add their part: a takes not-null from posint and its default from
// itself, while b takes the default from feeling and not-null from itself. As feeling is made from
// an enum, b gets the enum's values and shows type=mood, not the domain's name.
TEST(DumpReader, GivesADomainsColumnTheBaseTypeAndTheDomainsNotNullAndDefault) {
  const std::string dump =
      "CREATE TYPE mood AS ENUM ('sad', 'ok');\nCREATE DOMAIN feeling mood DEFAULT 'ok';\n"
      "CREATE DOMAIN public.posint AS integer CONSTRAINT c NOT NULL CHECK (VALUE > 0);\n"
      "CREATE DOMAIN short varchar(3) COLLATE \"C\";\nCREATE DOMAIN ints AS integer[];\n"
      "CREATE TABLE t (a posint DEFAULT 5, b feeling NOT NULL, c short, d ints, e posint[]);\n";
  EXPECT_EQ(columns_of(servers::postgresql_rules(), dump, "t"),
            (Lines{"a | posint | int32 | not-null default", "b | feeling | enum(sad,ok) | not-null "
                   "default type=mood", "c | short | string 3 | null", "d | ints | int32[] | null",
                   "e | posint[] | int32[] | not-null"}));
}

// What a table's columns are when they come from another table or a type, as the server makes
// them: the parents' first, merged by name; identity not inherited; LIKE by its options.
TEST(DumpReader, GivesATableTheColumnsOfTheTablesAndTypesItIsMadeFrom) {
  // Put in front of the cases that need parent tables. Both tables have a column note, nullable in
  // p and NOT NULL in q, so that merging the two has something to decide.
  const std::string parents =
      "CREATE TABLE p (id serial, n text NOT NULL DEFAULT 'x', k int GENERATED ALWAYS AS "
      "IDENTITY, g int GENERATED ALWAYS AS (id * 2) STORED, note varchar(5));\n"
      "CREATE TABLE q (note varchar(5) NOT NULL, w numeric(5,2));\n";
  struct Case {
    const char* what;
    const ddl::DialectRules& dialect;
    std::string dump;
    Lines columns;  // of the table "t"
  };
  // In the first case p gives id, n, k, g and note, q adds only w, and the table's own extra comes
  // last. The merged note is not-null because q says so, and n keeps its place and default
  // although t declares it again. A column added to a parent later goes in after the parent's
  // others, so y stands before the table's own x, and a parent that the dump doesn't have is
  // passed over. For the full-text tables, arguments such as tokenize= and prefix= are options,
  // not columns.
  const std::vector<Case> cases = {
      {"inherits", servers::postgresql_rules(),
       parents + "CREATE TABLE t (extra int, n text, w numeric(5,2) DEFAULT 1) INHERITS (p, q);",
       {"id | serial | int32 | not-null default filled", "n | text | string | not-null default",
        "k | int | int32 | not-null", "g | int | int32 | null generated",
        "note | varchar(5) | string 5 | not-null", "w | numeric(5,2) | decimal(5,2) | null default",
        "extra | int | int32 | null"}},
      {"partition", servers::postgresql_rules(),
       parents + "CREATE TABLE t PARTITION OF q (w WITH OPTIONS NOT NULL DEFAULT 2, "
                 "PRIMARY KEY (note)) FOR VALUES IN ('a');",
       {"note | varchar(5) | string 5 | not-null", "w | numeric(5,2) | decimal(5,2) | not-null "
                                                   "default"}},
      {"partition of a table with identity", servers::postgresql_rules(),
       parents + "CREATE TABLE t PARTITION OF p DEFAULT;",
       {"id | serial | int32 | not-null default filled", "n | text | string | not-null default",
        "k | int | int32 | not-null", "g | int | int32 | null generated",
        "note | varchar(5) | string 5 | null"}},
      {"like", servers::postgresql_rules(),
       parents + "CREATE TABLE t (a int, LIKE p INCLUDING ALL EXCLUDING IDENTITY, LIKE q, z int);",
       {"a | int | int32 | null", "id | serial | int32 | not-null default filled",
        "n | text | string | not-null default", "k | int | int32 | not-null",
        "g | int | int32 | null generated", "note | varchar(5) | string 5 | not-null",
        "w | numeric(5,2) | decimal(5,2) | null", "z | int | int32 | null"}},
      {"like without options", servers::postgresql_rules(), parents + "CREATE TABLE t (LIKE p);",
       {"id | serial | int32 | not-null", "n | text | string | not-null",
        "k | int | int32 | not-null", "g | int | int32 | null", "note | varchar(5) | string 5 | null"}},
      {"of a type", servers::postgresql_rules(),
       "CREATE TYPE public.pair AS (l integer, r text COLLATE \"C\");\n"
       "CREATE TABLE t OF pair (l WITH OPTIONS NOT NULL, CHECK (l > 0));",
       {"l | integer | int32 | not-null", "r | text | string | null"}},
      {"a parent altered later, a missing one", servers::postgresql_rules(),
       parents + "CREATE TABLE t (x int) INHERITS (q, none);\nALTER TABLE q ADD COLUMN y int;\n"
                 "ALTER TABLE t ALTER COLUMN w SET NOT NULL;",
       {"note | varchar(5) | string 5 | not-null", "w | numeric(5,2) | decimal(5,2) | not-null",
        "y | int | int32 | null", "x | int | int32 | null"}},
      {"mariadb like", servers::mariadb_rules(),
       "CREATE TABLE s (id int AUTO_INCREMENT PRIMARY KEY, n varchar(5) DEFAULT 'x');\n"
       "CREATE TABLE t LIKE s;\nALTER TABLE t ADD z int;",
       {"id | int | int32 | not-null filled key", "n | varchar(5) | string 5 | null default",
        "z | int | int32 | null"}},
      {"fts", servers::sqlite_rules(),
       "CREATE VIRTUAL TABLE IF NOT EXISTS main.t USING FTS5(body, \"ti tle\" UNINDEXED, "
       "tokenize = 'porter ascii', prefix='2 3');",
       {"body |  | string | null", "ti tle |  | string | null"}},
      {"fts4", servers::sqlite_rules(),
       "CREATE VIRTUAL TABLE t USING fts4(a TEXT, b, tokenize=porter, notindexed=b);",
       {"a |  | string | null", "b |  | string | null"}},
      {"fts3", servers::sqlite_rules(), "CREATE VIRTUAL TABLE t USING fts3(x, tokenize simple);",
       {"x |  | string | null"}},
      {"rtree", servers::sqlite_rules(),
       "CREATE VIRTUAL TABLE t USING rtree(id, x0, x1, +label TEXT);",
       {"id | INT | int64 | not-null filled", "x0 | REAL | float | not-null",
        "x1 | REAL | float | not-null", "label |  | string | null"}},
      {"rtree_i32", servers::sqlite_rules(), "CREATE VIRTUAL TABLE t USING rtree_i32(k, a, b);",
       {"k | INT | int64 | not-null filled", "a | INT | int32 | not-null",
        "b | INT | int32 | not-null"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    EXPECT_EQ(columns_of(test.dialect, test.dump, "t"), test.columns);
  }
}

// The dumps whose tables are written out by hand, read in memory and in chunks of any size:
// the exact listing and columns, so that a fault of every way of reading fails too.
TEST(DumpReader, ReadsKnownTablesInMemoryAndInChunksOfAnySize) {
  // Each dump is written under the same file name, so the file on disk holds the text of the
  // current dump only.
  testing::ScratchDirectory dir;
  for (const testing::KnownDump& dump : testing::known_dumps()) {
    SCOPED_TRACE(dump.what);
    Lines names;
    for (const auto& [name, columns] : dump.tables) names.push_back(name);
    const std::string path = dir.write("dump.sql", dump.text);
    // Zero is not a chunk size here but stands for reading from memory, and it never reaches
    // TextReader::open. That way the in-memory reading goes through the same checks as the chunked
    // ones.
    for (const std::size_t chunk : {0, 1, 3, 64, 4096}) {
      SCOPED_TRACE(chunk);
      const auto file = chunk == 0 ? TextReader::from_text(dump.text) : TextReader::open(path, chunk);
      ASSERT_NE(file, nullptr);
      // One reader serves the listing and then each lookup in turn, so a lookup must not depend on
      // where the one before it stopped.
      ddl::DumpReader reader(*file, dump.dialect, "dump.sql");
      Lines listed_names;
      reader.list_tables([&](const std::string& name) { listed_names.push_back(name); });
      EXPECT_EQ(listed_names, names);
      for (const auto& [name, columns] : dump.tables) {
        SCOPED_TRACE(name);
        const auto table = reader.find_table(name);
        EXPECT_EQ(table ? testing::describe(*table) : Lines{"none"}, columns);
      }
    }
  }
}

}  // namespace
}  // namespace tablewright
