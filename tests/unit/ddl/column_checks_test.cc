#include "dump_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tablewright {
namespace {

// Each column's CHECKs as "name: checks | wider checks", in column order.
std::vector<std::string> checks_of(const ddl::Table& table) {
  std::vector<std::string> found;
  for (const ddl::Column& column : table.columns) {
    std::string line = column.name + ":";
    for (const std::string& check : column.checks()) line += " [" + check + "]";
    line += " |";
    for (const std::string& check : column.notes.get().wider_checks) line += " [" + check + "]";
    found.push_back(line);
  }
  return found;
}

TEST(ColumnChecks, EachCheckGoesToTheOneColumnItNamesElseIsShownOnEveryColumnItNames) {
  struct Row {
    const ddl::DialectRules& rules;
    std::string dump;
    std::vector<std::string> expected;
  };
  const std::vector<Row> rows = {
      {servers::mariadb_rules(),
       "CREATE TABLE t (\n  `qty` int CHECK (`qty` > 0),\n  `Status` varchar(9),\n"
       "  `doc` longtext COLLATE utf8mb4_bin CHECK (json_valid(`doc`)),\n"
       "  CONSTRAINT `s` CHECK (`status` in ('new','paid')),\n"
       "  CONSTRAINT `two` CHECK (`qty` < char_length(`doc`))\n);\n",
       {"qty: [`qty` > 0] | [`qty` < char_length(`doc`)]",
        "Status: [`status` in ('new','paid')] |", "doc: [json_valid(`doc`)] | "
        "[`qty` < char_length(`doc`)]"}},
      // A word before "(" is a function, one after :: a type, keywords are no columns; an
      // unquoted name folds to lower case as the server folds it.
      {servers::postgresql_rules(),
       "CREATE TABLE public.t (\n    text text, n integer CHECK (N IS NOT NULL AND n > 0),\n"
       "    CONSTRAINT c CHECK ((length((text)::text) BETWEEN 1 AND 9))\n);\n"
       "ALTER TABLE ONLY public.t ADD CONSTRAINT d CHECK ((n <> ALL (ARRAY[1, 2])));\n",
       {"text: [(length((text)::text) BETWEEN 1 AND 9)] |",
        "n: [N IS NOT NULL AND n > 0] [(n <> ALL (ARRAY[1, 2]))] |"}},
      // A column's own CHECK that names another column is shown on it alone.
      {servers::sqlite_rules(),
       "CREATE TABLE t (a INTEGER CHECK (a < b), b INTEGER, CHECK (1 = 1));\n"
       "ALTER TABLE t ADD COLUMN c TEXT CHECK (c <> '');\n",
       {"a: | [a < b]", "b: |", "c: [c <> ''] |"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dump);
    EXPECT_EQ(checks_of(testing::table_of(row.rules, row.dump, "t")), row.expected);
  }
}

TEST(ColumnChecks, ADroppedConstraintNoLongerHoldsItsChecks) {
  struct Row {
    const ddl::DialectRules& rules;
    std::string dump;
    std::vector<std::string> expected;
  };
  const std::vector<Row> rows = {
      // By name, in any case the server folds; a name it does not know may be one the server
      // gave an unnamed CHECK, so those go too.
      {servers::postgresql_rules(),
       "CREATE TABLE t (a integer CONSTRAINT Pos CHECK (a > 0), b integer CHECK (b > 0),\n"
       "  CONSTRAINT small CHECK (a < 9), CONSTRAINT pair CHECK (a < b));\n"
       "ALTER TABLE t DROP CONSTRAINT pos;\nALTER TABLE t DROP CONSTRAINT IF EXISTS pair;\n",
       {"a: [a < 9] |", "b: [b > 0] |"}},
      {servers::postgresql_rules(),
       "CREATE TABLE t (a integer CHECK (a > 0), CONSTRAINT small CHECK (a < 9));\n"
       "ALTER TABLE t DROP CONSTRAINT t_a_check;\n",
       {"a: [a < 9] |"}},
      {servers::mariadb_rules(),
       "CREATE TABLE t (`a` int CHECK (`a` > 0), CONSTRAINT `big` CHECK (`a` > 5));\n"
       "ALTER TABLE t ADD CONSTRAINT `odd` CHECK (`a` <> 2);\n"
       "ALTER TABLE t DROP CHECK `big`;\n",
       {"a: [`a` > 0] [`a` <> 2] |"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dump);
    EXPECT_EQ(checks_of(testing::table_of(row.rules, row.dump, "t")), row.expected);
  }
}

TEST(ColumnChecks, ACollationOfTheColumnIsNotedAndANewTypeKeepsTheChecks) {
  const ddl::Table table = testing::table_of(
      servers::postgresql_rules(),
      "CREATE TABLE t (a text COLLATE \"C\" CHECK (a <> 'x'), b text);\n"
      "ALTER TABLE t ALTER COLUMN a TYPE varchar(5);\n",
      "t");
  EXPECT_TRUE(table.columns[0].own_collation);
  EXPECT_FALSE(table.columns[1].own_collation);
  EXPECT_EQ(checks_of(table)[0], "a: [a <> 'x'] |");
}

}  // namespace
}  // namespace tablewright
