#include "ddl/dump_index.h"
#include "ddl/dump_reader.h"

#include "dump_reading.h"
#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "scratch_directory.h"
#include "servers/mariadb.h"
#include "servers/postgresql.h"
#include "servers/sqlite.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace tablewright {
namespace {

using Lines = std::vector<std::string>;

std::string fixture(const std::string& name) {
  std::ifstream file(std::string(TABLEWRIGHT_DDL_FIXTURES) + "/" + name, std::ios::binary);
  EXPECT_TRUE(file.good()) << name;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Gives `path` a modification time a minute back, as a dump has that was not just written.
void settle(const std::string& path) {
  const timespec times[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
  EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// One cycle's reads: the listing, then every listed table and the names in `also`, each
// described; a failure ends it with its message.
Lines cycle(TextReader& file, const ddl::DialectRules& dialect, ddl::DumpIndex* index, const Lines& also) {
  Lines out;
  try {
    ddl::DumpReader reader(file, dialect, "dump.sql", index);
    Lines names;
    std::string printed;
    reader.print_listing([&](std::string_view piece) { printed += piece; });
    reader.list_tables([&](const std::string& name) {
      names.push_back(name);
      out.push_back("listed " + name);
    });
    std::string joined;
    for (const std::string& name : names) joined += name + "\n";
    EXPECT_EQ(printed, joined);
    names.insert(names.end(), also.begin(), also.end());
    for (const std::string& name : names) {
      out.push_back("table " + name);
      const auto table = reader.find_table(name);
      for (const std::string& column : table ? testing::describe(*table) : Lines{"none"}) {
        out.push_back("  " + column);
      }
    }
  } catch (const FatalError& error) {
    out.push_back(std::string("fails: ") + error.what());
  }
  return out;
}

struct Input {
  const char* what;
  const ddl::DialectRules& dialect;
  std::string text;
  Lines also;             // names searched for besides the listed ones
  bool indexed = true;    // the index is kept for it
};

std::vector<Input> inputs() {
  std::vector<Input> all = {
      {"dump_my.sql", servers::mariadb_rules(), fixture("dump_my.sql"), {"none_such"}},
      {"corpus_my.sql", servers::mariadb_rules(), fixture("corpus_my.sql"), {}},
      {"generated_mariadb.sql", servers::mariadb_rules(), fixture("generated_mariadb.sql"), {}},
      {"dump_pg.sql", servers::postgresql_rules(), fixture("dump_pg.sql"), {"public.customer"}},
      {"corpus_pg.sql", servers::postgresql_rules(), fixture("corpus_pg.sql"), {}},
      {"generated_postgresql.sql", servers::postgresql_rules(), fixture("generated_postgresql.sql"), {}},
      {"dump_lite.sql", servers::sqlite_rules(), fixture("dump_lite.sql"), {"CUSTOMER"}},
      {"corpus_lite.sql", servers::sqlite_rules(), fixture("corpus_lite.sql"), {}},
      {"generated_sqlite.sql", servers::sqlite_rules(), fixture("generated_sqlite.sql"), {}},
      // columns from other tables and types, each found by the index as by the whole file:
      // a parent altered after its child, a child altered, a loop of parents, domains
      {"sources", servers::postgresql_rules(),
       "CREATE DOMAIN d AS integer NOT NULL DEFAULT 1;\nCREATE DOMAIN e AS d;\n"
       "CREATE TYPE p AS (x integer, y text);\nCREATE TYPE p AS ENUM ('no');\n"
       "CREATE TABLE a (id serial, n d);\nCREATE TABLE b (w e) INHERITS (a);\n"
       "ALTER TABLE a ADD COLUMN late text;\nALTER TABLE ONLY b ALTER COLUMN n DROP DEFAULT;\n"
       "CREATE TABLE c PARTITION OF b FOR VALUES IN (1);\nCREATE TABLE f OF p;\n"
       "CREATE TABLE g (LIKE c INCLUDING DEFAULTS, z integer);\n"
       "CREATE TABLE h (u int) INHERITS (i);\nCREATE TABLE i (v int) INHERITS (h);\n",
       {}},
      {"virtual", servers::sqlite_rules(),
       "CREATE VIRTUAL TABLE t USING fts5(body, title UNINDEXED, tokenize='porter');\n"
       "CREATE TABLE IF NOT EXISTS 't_data'(id INTEGER PRIMARY KEY, block BLOB);\n"
       "CREATE VIRTUAL TABLE r USING rtree_i32(id, a, b, +c TEXT);\nCREATE TABLE t_other (x);\n",
       {"t_data"}},
      // a table made twice, ALTERs before, between and after, columns renamed, an enum type
      // made after the table and a composite type of the same name before it
      {"twice", servers::postgresql_rules(),
       "ALTER TABLE t ADD COLUMN before_it int;\nCREATE TYPE m AS (x int);\n"
       "CREATE TABLE t (a int, b m, c text);\nALTER TABLE public.t RENAME COLUMN a TO aa;\n"
       "ALTER TABLE other.t ADD COLUMN elsewhere int;\nCREATE TABLE other.t (z int);\n"
       "CREATE TABLE t (second int);\nALTER TABLE t ADD COLUMN after_second int;\n"
       "CREATE TYPE m AS ENUM ('p', 'q');\nCREATE TYPE m AS ENUM ('late');\n"
       "ALTER TABLE ONLY public.t ALTER COLUMN second SET DEFAULT 1;\n",
       {"T"}, false},  // the second CREATE TABLE t, which the server refuses, ends the index
      // one listed name from a quoted name with a dot and from a qualified one
      {"dotted", servers::postgresql_rules(),
       "CREATE TABLE \"a.b\" (x int);\nCREATE TABLE a.b (y int);\nALTER TABLE a.b ADD z int;\n"
       "ALTER TABLE \"a.b\" ADD w int;\n",
       {"b"}},
      // SQLite matches table names whatever their case, and not the schema "MAIN"
      {"cases", servers::sqlite_rules(),
       "CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT);\nALTER TABLE T RENAME COLUMN B TO c;\n"
       "ALTER TABLE main.t ADD COLUMN d REAL;\nALTER TABLE MAIN.t ADD COLUMN e INT;\n"
       "CREATE TABLE [U] (x);\nALTER TABLE \"u\" ADD y;\n",
       {"T", "u"}},
      // ALTER TABLE starts that the read buffer shows and those only the tokens read
      {"alter shapes", servers::postgresql_rules(),
       "CREATE TABLE s.t (a int, b int);\nALTER TABLE s.t OWNER TO x;\n"
       "ALTER TABLE IF EXISTS ONLY s.T ALTER COLUMN a SET DEFAULT 1;\n"
       "ALTER TABLE s .\"t\" ALTER b SET NOT NULL;\nALTER TABLE s/**/.t ADD c int;\n"
       "ALTER TABLE s.t * ADD d int;\nALTER TABLE \"s\".t OWNER TO x, ADD e int;\n"
       "ALTER TABLE s.t OWNER TO x /* c */;\nAlter Table s.t Add f int;\n",
       {}},
      // added columns, each put into the table after the next statement is read, between
      // other changes of the same columns: a name added twice, dropped, renamed, a key
      {"added in turn", servers::postgresql_rules(),
       "CREATE TABLE t (a int);\nALTER TABLE t ADD COLUMN b int;\n"
       "ALTER TABLE t ADD COLUMN b text;\nALTER TABLE t ADD COLUMN c int;\n"
       "ALTER TABLE t DROP COLUMN c;\n"
       "ALTER TABLE t ADD COLUMN c text;\nALTER TABLE u ADD COLUMN x int;\n"
       "ALTER TABLE t ADD COLUMN d int NOT NULL;\nCREATE UNIQUE INDEX i ON t (d);\n"
       "ALTER TABLE t ADD COLUMN e int;\nALTER TABLE t RENAME COLUMN e TO f;\n"
       "ALTER TABLE t ADD COLUMN e int;\nCREATE TABLE u (y int);\n"
       "ALTER TABLE u ADD COLUMN y int;\n",
       {}},
      // added columns whose statements repeat the one before in part (the start, what follows
      // the column's name, or both), another table's between them, a name the table has
      {"repeated additions", servers::mariadb_rules(),
       "CREATE TABLE t (a int);\nALTER TABLE t ADD COLUMN b int;\nALTER TABLE t ADD COLUMN c int;\n"
       "ALTER TABLE u ADD COLUMN d int;\nALTER TABLE t ADD COLUMN d int;\n"
       "ALTER TABLE t ADD COLUMN `e` int NOT NULL;\nALTER TABLE t ADD COLUMN f int NOT NULL;\n"
       "ALTER TABLE t ADD COLUMN B int NOT NULL;\nALTER TABLE t ADD COLUMN g int AFTER a;\n"
       "ALTER TABLE t ADD COLUMN h int AFTER a;\nALTER TABLE `t` ADD COLUMN i int;\n"
       "ALTER TABLE t ADD COLUMN j text DEFAULT 'x';\n"
       "ALTER TABLE t ADD COLUMN k text DEFAULT 'x';\n"
       "CREATE TABLE u (z int);\nALTER TABLE u ADD COLUMN y int;\n",
       {}},
      // statements under another delimiter are searched for by reading the file
      {"delimiter", servers::mariadb_rules(),
       "CREATE TABLE t (a int);\nDELIMITER ;;\nCREATE TABLE u (b int);;\n"
       "ALTER TABLE t ADD c int;;\nDELIMITER ;\nALTER TABLE u ADD d int;\n",
       {}},
      // a fault in a column list far into the file, with carriage returns and UTF-8
      {"fault", servers::postgresql_rules(),
       [] {
         std::string text;
         for (int i = 0; i < 200; ++i) {
           text += "CREATE TABLE t" + std::to_string(i) + " (prénom int);\r\n";
         }
         return text + "/* été */ CREATE TABLE u (x int,);\r\nALTER TABLE t5 ADD y int;\r\n";
       }(),
       {}},
      // a fault in an ALTER that finishes the table, and one in an ALTER of another table
      {"alter fault", servers::mariadb_rules(),
       "CREATE TABLE t (a int);\nCREATE TABLE u (b int);\nALTER TABLE t ADD COLUMN 5 int;\n", {}},
      {"unreadable target", servers::mariadb_rules(),
       "CREATE TABLE t (a int);\nALTER TABLE 5 ADD x int;\nCREATE TABLE u (b int);\n", {}},
      {"unreadable type", servers::postgresql_rules(),
       "CREATE TABLE t (a m);\nCREATE TYPE 5 AS ENUM ('x');\nCREATE TYPE m AS ENUM ('y');\n", {}},
      // a statement the reader cannot read ends the listing where it stands
      {"listing fault", servers::postgresql_rules(),
       "CREATE TABLE t (a int);\nCREATE TABLE IF u (b int);\nCREATE TABLE v (c int);\n", {},
       false},
      // a name that would break the listing into lines is left out of the index too
      {"line feed", servers::postgresql_rules(), "CREATE TABLE \"a\nb\" (x int);\nCREATE TABLE c (y int);\n",
       {}},
  };
  return all;
}

// Every input, read in memory and from a file in chunks of several sizes: two cycles with an
// index (the first makes it, the second goes by it) read exactly what cycles without one read.
TEST(DumpIndex, SearchesByTheIndexAsByReadingTheWholeFile) {
  testing::ScratchDirectory dir;
  for (const Input& input : inputs()) {
    SCOPED_TRACE(input.what);
    const auto in_memory = TextReader::from_text(input.text);
    const Lines expected = cycle(*in_memory, input.dialect, nullptr, input.also);
    const std::string path = dir.write("dump.sql", input.text);
    settle(path);
    for (const std::size_t chunk : {0, 1, 3, 7, 64, 4096}) {
      SCOPED_TRACE(chunk);
      const auto file = chunk == 0 ? TextReader::from_text(input.text) : TextReader::open(path, chunk);
      ASSERT_NE(file, nullptr);
      ddl::DumpIndex index;
      EXPECT_EQ(cycle(*file, input.dialect, &index, input.also), expected);
      EXPECT_EQ(index.describes(file->stamp()), input.indexed);
      EXPECT_EQ(cycle(*file, input.dialect, &index, input.also), expected);
    }
  }
}

// The index is made again once the file has changed, and a file changed a moment ago keeps
// none, as its next change may leave the same stamp.
TEST(DumpIndex, IsMadeAgainWhenTheFileChanges) {
  testing::ScratchDirectory dir;
  const std::string before = "CREATE TABLE t (a int);\nALTER TABLE t ADD b int;\n";
  const std::string after = "CREATE TABLE u (x int);\nCREATE TABLE t (c int);\n";
  const std::string path = dir.write("dump.sql", before);
  settle(path);
  const auto file = TextReader::open(path);
  ASSERT_NE(file, nullptr);
  ddl::DumpIndex index;
  const auto expected = [](const std::string& text) {
    const auto in_memory = TextReader::from_text(text);
    return cycle(*in_memory, servers::mariadb_rules(), nullptr, {});
  };
  EXPECT_EQ(cycle(*file, servers::mariadb_rules(), &index, {}), expected(before));
  EXPECT_TRUE(index.describes(file->stamp()));
  dir.write("dump.sql", after);  // the same file, written again in place
  EXPECT_FALSE(index.describes(file->stamp()));
  EXPECT_EQ(cycle(*file, servers::mariadb_rules(), &index, {}), expected(after));
  EXPECT_FALSE(index.describes(file->stamp()));
  settle(path);
  EXPECT_EQ(cycle(*file, servers::mariadb_rules(), &index, {}), expected(after));
  EXPECT_TRUE(index.describes(file->stamp()));
}

// A later cycle that searches for the table found last takes that very table from the index
// while the file stays the same; another name, or a change of the file, has it read anew.
TEST(DumpIndex, KeepsTheTableFoundLastWhileTheFileStaysTheSame) {
  testing::ScratchDirectory dir;
  const std::string path =
      dir.write("dump.sql", "CREATE TABLE t (a int);\nCREATE TABLE u (b int);\nALTER TABLE t ADD c int;\n");
  settle(path);
  const auto file = TextReader::open(path);
  ASSERT_NE(file, nullptr);
  ddl::DumpIndex index;
  const auto search = [&](const std::string& name) {
    ddl::DumpReader reader(*file, servers::postgresql_rules(), "dump.sql", &index);
    reader.list_tables([](const std::string&) {});
    return reader.find_table(name);
  };
  const auto first = search("t");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(search("t"), first);
  EXPECT_EQ(search("T"), nullptr);
  EXPECT_EQ(search("t"), first);
  EXPECT_NE(search("u"), nullptr);
  const auto again = search("t");
  EXPECT_NE(again, first);
  EXPECT_EQ(testing::describe(*again), testing::describe(*first));
  dir.write("dump.sql", "CREATE TABLE t (d int);\n");
  settle(path);
  const auto changed = search("t");
  ASSERT_NE(changed, nullptr);
  EXPECT_EQ(testing::describe(*changed), Lines{"d | int | int32 | null"});
  EXPECT_EQ(search("t"), changed);
}

// The dumps whose tables are written out by hand: two cycles through the index (the first
// makes it, the second goes by it) and one without give the exact listing and columns, so that
// a fault shared by the index and the reading of the whole file fails too.
TEST(DumpIndex, GivesKnownTablesThroughTheIndexAndWithout) {
  testing::ScratchDirectory dir;
  for (const testing::KnownDump& dump : testing::known_dumps()) {
    SCOPED_TRACE(dump.what);
    Lines expected;
    for (const auto& [name, columns] : dump.tables) expected.push_back("listed " + name);
    for (const auto& [name, columns] : dump.tables) {
      expected.push_back("table " + name);
      for (const std::string& column : columns) expected.push_back("  " + column);
    }
    const auto in_memory = TextReader::from_text(dump.text);
    EXPECT_EQ(cycle(*in_memory, dump.dialect, nullptr, {}), expected);
    const std::string path = dir.write("dump.sql", dump.text);
    settle(path);
    for (const std::size_t chunk : {1, 64, 4096}) {
      SCOPED_TRACE(chunk);
      const auto file = TextReader::open(path, chunk);
      ASSERT_NE(file, nullptr);
      ddl::DumpIndex index;
      EXPECT_EQ(cycle(*file, dump.dialect, &index, {}), expected);
      EXPECT_TRUE(index.describes(file->stamp()));
      EXPECT_EQ(cycle(*file, dump.dialect, &index, {}), expected);
    }
  }
}

}  // namespace
}  // namespace tablewright
