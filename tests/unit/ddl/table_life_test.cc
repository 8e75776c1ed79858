#include "ddl/table_life.h"

#include "dump_reading.h"
#include "platform/text_file.h"
#include "scratch_directory.h"
#include "servers/mariadb.h"
#include "servers/postgresql.h"
#include "servers/sqlite.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace tablewright {
namespace {

using Names = std::vector<std::string>;

// Gives `path` a modification time a minute back, as a dump has that was not just written.
void settle(const std::string& path) {
  const timespec times[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
  EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

const ddl::DialectRules& my = servers::mariadb_rules();
const ddl::DialectRules& pg = servers::postgresql_rules();
const ddl::DialectRules& lite = servers::sqlite_rules();

struct Life {
  const ddl::DialectRules& dialect;
  std::string dump;
  Names listing;                   // the tables at the end of the file, in the order made
  std::string table;               // one of them
  std::string name;                // its name as the statements write it
  Names columns;                   // its columns' names
};

const std::vector<Life>& lives() {
  static const std::vector<Life> all = {
      {lite, "CREATE TABLE a (x INTEGER);\nDROP TABLE a;\nCREATE TABLE b (y INTEGER);\n", {"b"},
       "b", "b", {"y"}},
      {pg, "CREATE TABLE t (x integer);\nALTER TABLE t RENAME TO u;\n", {"u"}, "u", "u", {"x"}},
      // a name made again after a rename is the new table; the old one goes under its new name
      {lite, "CREATE TABLE t (x INTEGER, old TEXT);\nALTER TABLE t RENAME TO t_old;\n"
             "CREATE TABLE t (x INTEGER, new TEXT);\nDROP TABLE t_old;\n",
       {"t"}, "t", "t", {"x", "new"}},
      {pg, "CREATE TABLE t (a integer);\nCREATE TABLE IF NOT EXISTS t (b integer);\n", {"t"}, "t",
       "t", {"a"}},
      // ALTER TABLE statements follow the table under each of its names
      {pg, "CREATE TABLE t (a integer);\nALTER TABLE t ADD b integer;\nALTER TABLE t RENAME TO u;"
           "\nALTER TABLE t ADD no integer;\nALTER TABLE u ADD c integer;\n"
           "CREATE TABLE t (d integer);\nALTER TABLE t ADD e integer;\n",
       {"u", "t"}, "u", "u", {"a", "b", "c"}},
      {my, "CREATE TABLE a (x int);\nCREATE TABLE b (y int);\nRENAME TABLE a TO c, b TO a;\n"
           "ALTER TABLE a ADD z int;\n",
       {"c", "a"}, "a", "a", {"y", "z"}},
      // a dump's DROP before each CREATE; DROP of several names; OR REPLACE drops the old one
      {my, "DROP TABLE IF EXISTS `t`;\nCREATE TABLE `t` (a int);\n"
           "DROP TABLE IF EXISTS t, u CASCADE;\nCREATE OR REPLACE TABLE v (b int);\n"
           "CREATE OR REPLACE TABLE v (c int);\nDROP TEMPORARY TABLE IF EXISTS w;\n",
       {"v"}, "v", "v", {"c"}},
      {my, "CREATE TABLE t (a int);\nALTER TABLE t ADD b int, RENAME AS u;\n", {"u"}, "u", "u",
       {"a", "b"}},
      {my, "CREATE TABLE t (a int);\nALTER TABLE t RENAME u;\nALTER TABLE u RENAME COLUMN a TO b,"
           " RENAME INDEX i TO j, RENAME `v`;\n",
       {"v"}, "v", "v", {"b"}},
      // a new name without a schema keeps the table in its own
      {pg, "CREATE TABLE other.t (a integer);\nALTER TABLE IF EXISTS ONLY other.t RENAME TO u;\n"
           "CREATE TABLE t (b integer);\nDROP TABLE public.t;\n",
       {"other.u"}, "other.u", "u", {"a"}},
      {lite, "CREATE TABLE T (a);\nDROP TABLE t;\nCREATE TABLE [t] (b);\n", {"t"}, "t", "t",
       {"b"}},
      // a quoted name with a dot is another table than a qualified one
      {pg, "CREATE TABLE \"a.b\" (x int);\nCREATE TABLE a.b (y int);\nDROP TABLE a.b;\n",
       {"a.b"}, "a.b", "a.b", {"x"}},
      // a column renamed is no table renamed, nor is an index
      {pg, "CREATE TABLE t (a int);\nALTER TABLE t RENAME a TO b;\n"
           "ALTER TABLE t RENAME CONSTRAINT c TO d;\nALTER INDEX i RENAME TO j;\n",
       {"t"}, "t", "t", {"b"}},
  };
  return all;
}

Names column_names(const ddl::Table& table) {
  Names names;
  for (const ddl::Column& column : table.columns) names.push_back(column.name);
  return names;
}

TEST(TableLife, ListsAndFindsTheTablesThatLiveAtTheEndOfTheFile) {
  for (const Life& test : lives()) {
    SCOPED_TRACE(test.dump);
    EXPECT_EQ(testing::listed(test.dialect, test.dump), test.listing);
    const ddl::Table table = testing::table_of(test.dialect, test.dump, test.table);
    EXPECT_EQ(table.name, test.name);
    EXPECT_EQ(column_names(table), test.columns);
  }
}

// The same with an index that the listing makes and the search then uses, the file padded past
// the size that the index is made for, read in small chunks.
TEST(TableLife, AnIndexListsAndFindsTheSame) {
  testing::ScratchDirectory dir;
  for (const Life& test : lives()) {
    SCOPED_TRACE(test.dump);
    const std::string padded = std::string(200 * 1024, '\n') + test.dump;
    const std::string path = dir.write("dump.sql", padded);
    settle(path);
    const auto file = TextReader::open(path, 4096);
    ASSERT_NE(file, nullptr);
    ddl::DumpIndex index;
    for (int cycle = 0; cycle < 2; ++cycle) {
      ddl::DumpReader reader(*file, test.dialect, "dump.sql", &index);
      Names names;
      reader.list_tables([&](const std::string& name) { names.push_back(name); });
      EXPECT_EQ(names, test.listing);
      const std::shared_ptr<const ddl::Table> table = reader.find_table(test.table);
      ASSERT_NE(table, nullptr);
      EXPECT_EQ(column_names(*table), test.columns);
    }
  }
}

TEST(TableLife, ADumpThatDropsEachTableBeforeItMakesItKeepsItsIndex) {
  testing::ScratchDirectory dir;
  std::string dump;
  for (int i = 0; i < 20000; ++i) {
    const std::string name = "t" + std::to_string(i);
    dump += "DROP TABLE IF EXISTS `" + name + "`;\nCREATE TABLE `" + name + "` (a int);\n";
  }
  const std::string path = dir.write("dump.sql", dump + "ALTER TABLE t7 ADD b int;\n");
  settle(path);
  const auto file = TextReader::open(path);
  ASSERT_NE(file, nullptr);
  ddl::DumpIndex index;
  ddl::DumpReader reader(*file, my, "dump.sql", &index);
  std::size_t count = 0;
  reader.list_tables([&](const std::string&) { ++count; });
  EXPECT_EQ(count, 20000U);
  EXPECT_TRUE(index.describes(file->stamp()));
  EXPECT_TRUE(index.searches_sure());
  const std::shared_ptr<const ddl::Table> table = reader.find_table("t7");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(column_names(*table), (Names{"a", "b"}));
}

// The hash of a listed name's index key, made without the key, is the hash of the key: in each
// server's letter case, for names short and long, with capitals and bytes above ASCII.
TEST(IndexKey, ItsHashIsTheHashOfTheKeyMade) {
  for (const ddl::DialectRules* rules : {&my, &pg, &lite}) {
    for (const std::string listed : {"", "T", "Orders", "main.Orders_2025_Q1", "s.ÉTÉ",
                                     "A_Name_Of_Twenty_Six_Chars"}) {
      EXPECT_EQ(ddl::index_key_hash(listed, *rules),
                key_text_hash(ddl::index_key(listed, *rules)))
          << listed;
    }
  }
}

TEST(KeyFilter, HoldsEveryKeyAddedAndFewOthers) {
  for (const PageUse use : {PageUse::sparse, PageUse::dense}) {
    ddl::KeyFilter filter(use);
    for (int i = 0; i < 100000; i += 2) filter.add("t" + std::to_string(i));
    int others = 0;
    for (int i = 0; i < 100000; ++i) {
      const bool held = filter.may_hold("t" + std::to_string(i));
      if (i % 2 == 0) {
        EXPECT_TRUE(held) << i;
      }
      others += i % 2 == 1 && held ? 1 : 0;
    }
    EXPECT_LT(others, 50);
  }
}

}  // namespace
}  // namespace tablewright
