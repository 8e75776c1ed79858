/*
 * Checks which primary and unique keys are found for a table in a dump, which of them offered_key
 * chooses, and when picks_one_row accepts a condition. Keys are compared as lines of text made by
 * keys_of. Each dump is read once without an index and then twice through one DumpIndex, the first
 * pass filling it and the second starting from what it holds, and the answers must agree. The
 * tests of the choice and of the condition work on small tables, parsed or built by hand.
 */
#include "ddl/table_keys.h"

#include "ddl/dump_index.h"
#include "ddl/dump_reader.h"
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
#include <string>
#include <vector>

namespace tablewright {
namespace {

using Lines = std::vector<std::string>;

// The keys of a table as "primary NAME (a, b)" and "unique NAME (c)", NAME left out when none.
Lines keys_of(const ddl::Table& table) {
  // The lines keep the order of table.keys, and the columns that of the key, so a comparison with
  // expected lines checks both orders. A key named cb on c and then b gives "unique cb (c, b)".
  Lines lines;
  for (const ddl::TableKey& key : table.keys) {
    std::string line = key.primary ? "primary" : "unique";
    if (!key.name.empty()) line += " " + key.name;
    line += " (";
    for (std::size_t i = 0; i < key.columns.size(); ++i) {
      line += (i > 0 ? ", " : "") + key.columns[i];
    }
    lines.push_back(line + ")");
  }
  return lines;
}

// One dump and the keys that its table must end up with, in order. The label goes into the failure
// trace, and rows leave keeps_index out unless they expect false.
struct KeyCase {
  const char* what;
  const ddl::DialectRules& dialect;
  std::string dump;
  std::string table;
  Lines keys;
  bool keeps_index = true;  // a file that drops, renames or makes a table again keeps none
};

// Built once, on the first call, and kept until the program ends, so the returned reference stays
// valid for the loop that walks it.
const std::vector<KeyCase>& key_cases() {
  // Expected columns are spelled as the table declares them: a key on `code` is listed with Code.
  // In the PostgreSQL row with renames, cd becomes ccd and its column c becomes cc, while de goes
  // by name. No key is called t_pkey, so dropping that constraint removes the unnamed keys:
  // primary (a), unique (b) and unique (e, a). That leaves ccd and e_key. In the MariaDB row with
  // ALTER TABLE, KB finds kb despite its case, and dropping z removes both its own key and zb,
  // which also covers b.
  static const std::vector<KeyCase> cases = {
      {"pg_dump: the key in ALTER TABLE, unique indexes after it; one on an expression, a "
       "partial one, a plain one and one of another table are no keys",
       servers::postgresql_rules(),
       "CREATE TABLE public.order_items (\n    order_id integer NOT NULL,\n"
       "    line_no integer NOT NULL,\n    note text\n);\n"
       "CREATE TABLE public.other (note text);\n"
       "ALTER TABLE ONLY public.order_items\n"
       "    ADD CONSTRAINT order_items_pkey PRIMARY KEY (order_id, line_no);\n"
       "CREATE UNIQUE INDEX note_idx ON public.order_items USING btree (note);\n"
       "CREATE UNIQUE INDEX lower_idx ON public.order_items USING btree (lower(note));\n"
       "CREATE UNIQUE INDEX part_idx ON public.order_items USING btree (line_no) "
       "WHERE (note IS NOT NULL);\n"
       "CREATE INDEX plain_idx ON public.order_items USING btree (line_no);\n"
       "CREATE UNIQUE INDEX other_idx ON public.other USING btree (note);\n",
       "order_items",
       {"primary order_items_pkey (order_id, line_no)", "unique note_idx (note)"}},
      {"mariadb-dump: keys in the table, in their own order; a prefix is a key, KEY is none, "
       "and a column's UNIQUE KEY is no primary key",
       servers::mariadb_rules(),
       "CREATE TABLE `t` (\n  `id` int(11) NOT NULL,\n  `Code` varchar(5) NOT NULL,\n"
       "  `b` int(11) DEFAULT NULL,\n  `c` int(11) DEFAULT NULL,\n"
       "  `u` int(11) DEFAULT NULL UNIQUE KEY,\n  PRIMARY KEY (`id`),\n"
       "  UNIQUE KEY `code_k` (`code`),\n  UNIQUE KEY `cb` (`c`,`b`),\n  KEY `bk` (`b`),\n"
       "  UNIQUE KEY `pre` (`Code`(3)) USING BTREE\n) ENGINE=InnoDB;\n",
       "t",
       {"primary (id)", "unique (u)", "unique code_k (Code)", "unique cb (c, b)",
        "unique pre (Code)"}},
      {"sqlite: column keys, a table key with a collation of its own, a unique index",
       servers::sqlite_rules(),
       "CREATE TABLE t (a TEXT PRIMARY KEY, b INTEGER UNIQUE, c TEXT, UNIQUE (c COLLATE NOCASE));\n"
       "CREATE UNIQUE INDEX IF NOT EXISTS main.ci ON t (c);\n"
       "CREATE UNIQUE INDEX cx ON t (c || b);\n",
       "t", {"primary (a)", "unique (b)", "unique ci (c)"}},
      {"postgresql: keys follow renames; a dropped or "
       "renamed constraint is found by name, an unknown name takes the unnamed keys",
       servers::postgresql_rules(),
       "CREATE TABLE t (a int PRIMARY KEY, b int UNIQUE, c int, d int, e int,\n"
       "  CONSTRAINT cd UNIQUE (c, d), CONSTRAINT de UNIQUE NULLS NOT DISTINCT (d, e));\n"
       "ALTER TABLE t RENAME COLUMN c TO cc;\nALTER TABLE t RENAME CONSTRAINT cd TO ccd;\n"
       "ALTER TABLE t ADD CONSTRAINT e_key UNIQUE (e), ADD UNIQUE (e, a);\n"
       "ALTER TABLE t DROP CONSTRAINT de;\nALTER TABLE t DROP CONSTRAINT t_pkey;\n",
       "t", {"unique ccd (cc, d)", "unique e_key (e)"}},
      {"mariadb: keys added, renamed and dropped by ALTER TABLE; a dropped column takes its "
       "keys", servers::mariadb_rules(),
       "CREATE TABLE t (id int NOT NULL, a int, b int, PRIMARY KEY (id), UNIQUE KEY ka (a));\n"
       "ALTER TABLE t DROP PRIMARY KEY, ADD PRIMARY KEY (b, id);\n"
       "ALTER TABLE t CHANGE a aa int, RENAME INDEX ka TO kaa;\n"
       "ALTER TABLE t ADD UNIQUE INDEX kb (b), MODIFY aa int UNIQUE;\nALTER TABLE t DROP KEY KB;\n"
       "ALTER TABLE t ADD COLUMN z int UNIQUE, ADD UNIQUE KEY zb (z, b);\n"
       "ALTER TABLE t DROP COLUMN z;\nCREATE UNIQUE INDEX ki ON t (id);\n",
       "t", {"primary (b, id)", "unique kaa (aa)", "unique (aa)", "unique ki (id)"}},
      // DROP INDEX: by its name alone, any table's; MariaDB's names the table
      {"a dropped unique index is no key; one of the name on no key drops nothing",
       servers::postgresql_rules(),
       "CREATE TABLE t (a integer NOT NULL, b integer NOT NULL, c integer NOT NULL UNIQUE);\n"
       "CREATE UNIQUE INDEX ta ON t (a);\nCREATE UNIQUE INDEX tb ON public.t (b);\n"
       "DROP INDEX IF EXISTS public.tb, other_idx CASCADE;\nDROP INDEX CONCURRENTLY ta;\n",
       "t", {"unique (c)"}},
      {"sqlite: DROP INDEX of the table's index", servers::sqlite_rules(),
       "CREATE TABLE t (a INTEGER NOT NULL, b INTEGER NOT NULL);\n"
       "CREATE UNIQUE INDEX ta ON t (a);\nCREATE UNIQUE INDEX tb ON t (b);\nDROP INDEX ta;\n",
       "t", {"unique tb (b)"}},
      {"mariadb: DROP INDEX ... ON another table leaves the keys", servers::mariadb_rules(),
       "CREATE TABLE t (a int NOT NULL, b int NOT NULL, UNIQUE KEY ka (a), UNIQUE KEY kb (b));\n"
       "CREATE TABLE u (a int NOT NULL, UNIQUE KEY ka (a));\n"
       "DROP INDEX ka ON u;\nDROP INDEX `KB` ON `t`;\n",
       "t", {"unique ka (a)"}},
      {"a second table of the name makes nothing: the first keeps its keys", servers::sqlite_rules(),
       "CREATE TABLE t (a INTEGER PRIMARY KEY);\nCREATE TABLE t (b TEXT);\n"
       "CREATE UNIQUE INDEX tb ON t (b);\n",
       "t", {"primary (a)"}, false},
  };
  return cases;
}

// Gives `path` a modification time a minute back, so that the index is kept.
void settle(const std::string& path) {
  // The first entry is the access time and the second the modification time; utimensat takes both.
  const timespec times[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
  EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A cycle with the index: the listing, then the table.
Lines keys_by_index(TextReader& file, const KeyCase& key_case, ddl::DumpIndex& index) {
  // One reader does both steps, and the listing has to come first because it is what fills an
  // empty index.
  ddl::DumpReader reader(file, key_case.dialect, "dump.sql", &index);
  reader.list_tables([](const std::string&) {});
  const auto table = reader.find_table(key_case.table);
  // A missing table gives "none", which no key line can equal, so it is not mistaken for a table
  // without keys, which gives an empty list.
  return table ? keys_of(*table) : Lines{"none"};
}

// Every case read from the start of the file and through the index the listing makes.
TEST(TableKeys, AreReadFromEveryPlaceTheDumpsDeclareThem) {
  testing::ScratchDirectory dir;
  for (const KeyCase& key_case : key_cases()) {
    SCOPED_TRACE(key_case.what);
    EXPECT_EQ(keys_of(testing::table_of(key_case.dialect, key_case.dump, key_case.table)),
              key_case.keys);
    const std::string path = dir.write("dump.sql", key_case.dump);
    // Has to follow the write, which sets the modification time to the present again.
    settle(path);
    // With a chunk of 1 every read ends after a single byte, so each word of a statement is cut;
    // 4096 takes far more at a time.
    for (const std::size_t chunk : {1, 4096}) {
      SCOPED_TRACE(chunk);
      const auto file = TextReader::open(path, chunk);
      ASSERT_NE(file, nullptr);
      // A fresh index for each chunk size, so the first pass below never profits from an earlier
      // one.
      ddl::DumpIndex index;
      EXPECT_EQ(keys_by_index(*file, key_case, index), key_case.keys);
      // Asked between the two passes: it tells whether the listing left an index that fits this
      // file. Where it did not, as for the table made twice, the second pass must still find the
      // same keys.
      EXPECT_EQ(index.describes(file->stamp()), key_case.keeps_index);
      EXPECT_EQ(keys_by_index(*file, key_case, index), key_case.keys);
    }
  }
}

TEST(TableKeys, AColumnsUniqueKeyIsNoPrimaryKey) {
  // In a MariaDB column definition KEY alone means PRIMARY KEY, while UNIQUE KEY makes a unique
  // key and leaves the column nullable.
  const ddl::Table table = testing::table_of(
      servers::mariadb_rules(), "CREATE TABLE t (a int UNIQUE KEY, b int KEY);", "t");
  ASSERT_EQ(table.columns.size(), 2U);
  EXPECT_FALSE(table.columns[0].primary_key);
  EXPECT_TRUE(table.columns[0].nullable);
  EXPECT_TRUE(table.columns[1].primary_key);
  // The primary key is listed first although its column is declared second.
  EXPECT_EQ(keys_of(table), (Lines{"primary (b)", "unique (a)"}));
}

// The primary key names its columns in the opposite order to the table, so a result in table order
// shows up as wrong. The nullable unique tag gives a second key, which the tests of conditions
// use.
ddl::Table order_items() {
  return testing::table_of(
      servers::postgresql_rules(),
      "CREATE TABLE order_items (line_no int NOT NULL, order_id int NOT NULL, note text,\n"
      "  code text NOT NULL, tag text UNIQUE, PRIMARY KEY (order_id, line_no));",
      "order_items");
}

TEST(TableKeys, OfferThePrimaryKeyElseAUniqueKeyOfNotNullColumns) {
  const ddl::Table items = order_items();
  const ddl::TableKey* offered = ddl::offered_key(items);
  ASSERT_NE(offered, nullptr);
  EXPECT_EQ(offered->columns, (Lines{"order_id", "line_no"}));
  // The key on a comes first but a may be NULL, so the key on b is offered; in the table after
  // this one no key qualifies and the result is null.
  const ddl::Table unique = testing::table_of(
      servers::postgresql_rules(), "CREATE TABLE t (a text UNIQUE, b text NOT NULL UNIQUE);", "t");
  offered = ddl::offered_key(unique);
  ASSERT_NE(offered, nullptr);
  EXPECT_EQ(offered->columns, (Lines{"b"}));
  const ddl::Table nullable = testing::table_of(servers::postgresql_rules(),
                                                "CREATE TABLE t (a text UNIQUE, b text);", "t");
  EXPECT_EQ(ddl::offered_key(nullable), nullptr);
}

TEST(TableKeys, OfferAUniqueKeyByTheFirstColumnOfEachNameItGives) {
  // Columns "a" (null), "b" (not null), "a" (not null), "c" (not null); names compared exactly.
  ddl::Table table;
  // The name "a" stands twice, first nullable and then not, so the outcome shows which of the two
  // columns a key's name is resolved to.
  for (const auto& [name, nullable] :
       std::vector<std::pair<std::string, bool>>{{"a", true}, {"b", false}, {"a", false},
                                                 {"c", false}}) {
    ddl::Column column;
    column.name = name;
    column.nullable = nullable;
    table.columns.push_back(column);
  }
  struct Case {
    std::vector<Lines> keys;
    Lines offered;  // empty for none
  };
  const std::vector<Case> cases = {
      {{{"a"}, {"b", "c"}}, {"b", "c"}},   // the first "a" may be NULL
      {{{"b", "a"}, {"c"}}, {"c"}},        // so may a key of it and another
      {{{"B"}, {"missing"}, {"c", "b"}}, {"c", "b"}},  // no such column
      {{{"a"}, {"B"}}, {}},
  };
  for (const Case& test : cases) {
    // The table is shared by all cases, so the keys of the case before must go first. The new ones
    // are unnamed and not primary, which leaves only their columns to decide.
    table.keys.clear();
    for (const Lines& columns : test.keys) table.keys.push_back({"", columns, false});
    const ddl::TableKey* offered = ddl::offered_key(table);
    // A null result is turned into an empty list, which is how a case says that nothing is
    // offered.
    EXPECT_EQ(offered == nullptr ? Lines{} : offered->columns, test.offered);
  }
}

TEST(TableKeys, PickOneRowOnlyWhereEveryColumnOfAKeyIsComparedWithAValue) {
  const ddl::Table table = order_items();
  // Returns the address of a column inside table itself; the loop variable is a reference, as a
  // pointer to a copy would dangle after the return.
  const auto column = [&table](const std::string& name) {
    for (const ddl::Column& found : table.columns) {
      if (found.name == name) return &found;
    }
    // An unknown name fails the test but still yields a valid pointer, so the rows after it can
    // run.
    ADD_FAILURE() << name;
    return &table.columns[0];
  };
  // Here one_row means at most one: a NOT NULL key column compared with IS NULL matches nothing
  // and still counts as true. For tag it is the reverse, since a unique column may hold NULL in
  // many rows.
  struct Row {
    const char* what;
    std::vector<std::pair<const char*, bool>> condition;  // column, compared with IS NULL
    bool one_row;
  };
  const std::vector<Row> rows = {
      {"the whole key, in any order", {{"line_no", false}, {"order_id", false}}, true},
      {"a part of the key", {{"line_no", false}}, false},
      {"the key and more", {{"order_id", false}, {"note", true}, {"line_no", false}}, true},
      {"a NOT NULL key column IS NULL: no row", {{"order_id", true}, {"line_no", false}}, true},
      {"a nullable unique column with a value", {{"tag", false}}, true},
      {"a nullable unique column IS NULL: every such row", {{"tag", true}}, false},
      {"no key column", {{"note", false}, {"code", false}}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<ddl::ConditionColumn> condition;
    // The flag is true for IS NULL and false for a comparison with a value, so {"tag", true}
    // stands for tag IS NULL.
    for (const auto& [name, is_null] : row.condition) condition.push_back({column(name), is_null});
    EXPECT_EQ(ddl::picks_one_row(table, condition), row.one_row);
  }
}

}  // namespace
}  // namespace tablewright
