/*
 * Checks the list of column names that ColumnNames gives for one table of a schema text. The tests
 * build a SchemaFile on a reader over that text, then ask for names(). They cover file order,
 * repeated names and absent tables, texts that hold an error, and the state in which the file is
 * left.
 */
#include "schema/column_reader.h"

#include "platform/text_file.h"
#include "schema/schema_file.h"
#include "schema/word_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tablewright {
namespace {

using Names = std::vector<std::string>;

struct Gathered {
  std::string schema;
  std::string table;
  Names names;
};

// The file refers to the reader and the names are taken through the file, so the three are built
// in this order and destroyed in reverse.
Names gather(const std::string& schema, const std::string& table) {
  const std::unique_ptr<TextReader> reader = TextReader::from_text(schema);
  SchemaFile file(*reader);
  ColumnNames names(file, table);
  return names.names();
}

const char* const two_tables =
    "CREATE TABLE a (\n  x INTEGER,\n  y CHAR(4)\n);\n"
    "CREATE TABLE b (\n  id INTEGER NOT NULL,\n  Name CHAR(10),\n  id FLOAT\n);\n";

TEST(ColumnNames, AreTheColumnsOfTheChosenTableInFileOrder) {
  // Table names are matched with their case, so "B" finds nothing, and the second id of b is kept.
  const std::vector<Gathered> cases = {
      {two_tables, "a", {"x", "y"}},
      {two_tables, "b", {"id", "Name", "id"}},
      {two_tables, "c", {}},
      {two_tables, "B", {}},
      {"CREATE TABLE t (\n);\n", "t", {}},
  };
  for (const Gathered& row : cases) {
    SCOPED_TRACE(row.table);
    EXPECT_EQ(gather(row.schema, row.table), row.names);
  }
}

TEST(ColumnNames, AnErrorOnTheWayMeansNoNamesInsteadOfTheEndOfTheRun) {
  // In the first text column a is complete before the reserved name select is met, yet the
  // expected list is empty: names already read are dropped.
  const std::vector<Gathered> cases = {
      {"CREATE TABLE t (\n  a INTEGER,\n  select INTEGER\n);\n", "t", {}},
      {"CREATE TABLE t (\n  a INTEGER,\n  b INTEGER /* never closed\n", "t", {}},
      {"CREATE TABLE t (\n  a INTEGER,;\n);\n", "t", {}},
  };
  for (const Gathered& row : cases) {
    SCOPED_TRACE(row.schema);
    EXPECT_EQ(gather(row.schema, row.table), row.names);
  }
}

TEST(ColumnNames, LeaveTheFileRewoundWithItsWordsAsTheyWere) {
  const std::unique_ptr<TextReader> reader = TextReader::from_text(two_tables);
  SchemaFile file(*reader);
  // Takes CREATE, so the file no longer stands at its start; without a rewind the last read below
  // would give TABLE.
  ASSERT_TRUE(skipcomment(file));
  file.buffer = "word";
  file.ucase = "WORD";
  ColumnNames names(file, "b");
  EXPECT_EQ(names.names(), (Names{"id", "Name", "id"}));
  EXPECT_EQ(file.buffer, "word");
  EXPECT_EQ(file.ucase, "WORD");
  ASSERT_TRUE(skipcomment(file));
  EXPECT_EQ(file.buffer, "CREATE");
}

}  // namespace
}  // namespace tablewright
