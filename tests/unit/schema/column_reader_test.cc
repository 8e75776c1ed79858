#include "schema/column_reader.h"

#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "schema/schema_file.h"
#include "schema/word_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tablewright {
namespace {

// A record as the tests compare and print it.
struct Column {
  std::string name;
  std::string type;
  int null = 0;
  bool operator==(const Column&) const = default;
  friend void PrintTo(const Column& column, std::ostream* out) {
    *out << "{" << ::testing::PrintToString(column.name) << ", " << column.type << ", "
         << column.null << "}";
  }
};

Column record(const sqltable& column) { return {column.name, column.type, column.null}; }

using Columns = std::vector<Column>;

struct Read {
  Columns columns;
  std::optional<std::string> error;  // the message that ended the run, if one did
};

// Every record that getcolumn gives behind the first word equal to `table`.
Read read_columns(const std::string& schema, const std::string& table) {
  const auto reader = TextReader::from_text(schema);
  SchemaFile file(*reader);
  Read read;
  EXPECT_TRUE(find_table(file, table));
  try {
    sqltable column;
    // A bound, so that a reader that never ends fails the test instead of hanging it.
    while (read.columns.size() < 100 && getcolumn(file, column)) {
      read.columns.push_back(record(column));
    }
  } catch (const FatalError& error) {
    EXPECT_EQ(error.status(), 1);
    EXPECT_EQ(error.channel(), Channel::standard_error);
    read.error = error.what();
  }
  return read;
}

struct ColumnCase {
  std::string schema;
  Columns columns;
  std::optional<std::string> error = std::nullopt;
};

const std::string separators_error = "\nError in your CREATE TABLE query file\n";

std::string reserved_error(const std::string& word) {
  return "\nERROR getcolumn: " + word + " is a reserverd word.\n";
}

void expect_columns(const std::vector<ColumnCase>& cases) {
  for (const ColumnCase& text : cases) {
    SCOPED_TRACE(::testing::PrintToString(text.schema));
    const Read read = read_columns(text.schema, "t");
    EXPECT_EQ(read.columns, text.columns);
    EXPECT_EQ(read.error, text.error);
  }
}

TEST(ColumnReader, ReadsOneRecordPerColumnDefinition) {
  expect_columns({
      {"CREATE TABLE t (\nid INT NOT NULL,\nname VARCHAR(50),\nage SMALLINT\n);\n",
       {{"id", "INTEGER", 1}, {"name", "VARCHAR", 0}, {"age", "INTEGER", 0}}},
      {"CREATE TABLE t (\nid INTEGER NOT NULL,\nname CHAR(20),\nprice FLOAT\n);\n",
       {{"id", "INTEGER", 1}, {"name", "CHAR", 0}, {"price", "FLOAT", 0}}},
      {"CREATE TABLE t(x INT);\nCREATE TABLE t (\nid INT not null, -- the key\nName char(5));\n",
       {{"id", "INTEGER", 1}, {"Name", "CHAR", 0}}},
      // a last column followed by a lone ")" is never complete
      {"CREATE TABLE t (\na INT,\nb INT\n)\n", {{"a", "INTEGER", 0}}},
      // the end of the file ends the last word: no line end is needed after it
      {"CREATE TABLE t (\nid INT,\nname CHAR(5));", {{"id", "INTEGER", 0}, {"name", "CHAR", 0}}},
      {"CREATE TABLE t (\nid INT NOT NULL", {{"id", "INTEGER", 1}}},
      {"CREATE TABLE t (\nid INT NOT NULL);\x1A garbage", {{"id", "INTEGER", 1}}},
      // the file ends right after a word holding NOT
      {"CREATE TABLE t (\nid INT NOT", {}},
      {"CREATE TABLE t (\nid INT NOT,", {{"id", "INTEGER", 0}}},
      {"CREATE TABLE t (\nid INT", {}},
  });
}

TEST(ColumnReader, FollowsItsStepsIntoEveryQuirk) {
  expect_columns({
      // a type word without a type takes the type of the next column
      {"CREATE TABLE t (\nprice REAL,\nqty INT\n);\n", {{"price", "INTEGER", 0}}},
      // names go through the type tests too
      {"CREATE TABLE t (\nbitmap REAL,\npoints FLOAT,\nbits INT,\n);\n",
       {{"bitmap", "BIT", 0}, {"points", "FLOAT", 0}, {"bits", "INTEGER", 0}}},
      {"CREATE TABLE t (\npoints REAL,\nx CHAR(2),\n);\n",
       {{"points", "INTEGER", 0}, {"x", "CHAR", 0}}},
      // "notes" holds NOT, so the word after it is swallowed
      {"CREATE TABLE t (\nnotes CHAR(10),\nqty INT,\nprice FLOAT\n);\n",
       {{"qty", "INTEGER", 0}, {"price", "FLOAT", 0}}},
      // the word after NOT goes through neither the type tests nor the separator test
      {"CREATE TABLE t (\nid INT NOT UNIQUE,\nx FLOAT,\n);\n", {{"id", "FLOAT", 0}}},
      // a type word carrying the comma settles the null setting anew
      {"CREATE TABLE t (\nx NOT NULL INT,\ny CHAR(5)\n);\n",
       {{"x", "INTEGER", 0}, {"y", "CHAR", 0}}},
      {"CREATE TABLE t (\nprice DECIMAL(10,2) NOT NULL,\nqty INT\n);\n",
       {{"price", "DECIMAL", 0}, {"NULL,", "INTEGER", 1}}},
      // separators glued to the name stay in it
      {"CREATE TABLE t (\nid, INT;\n", {{"id,", "INTEGER", 0}}},
      {"CREATE TABLE t (\nid;\nINT\n", {{"id;", "INTEGER", 0}}},
      // any word holding CREATE, in any case, ends the list
      {"CREATE TABLE t (\nid INT,\ncreated CHAR(10),\nx INT\n);\n", {{"id", "INTEGER", 0}}},
      {"CREATE TABLE t (\nid INT,\nRecreatedAt CHAR(10),\n);\n", {{"id", "INTEGER", 0}}},
      {"CREATE TABLE t (\nx INT\n);\nCREATE TABLE u (\ny INT\n);\n", {{"x", "INTEGER", 0}}},
      {"CREATE TABLE t (\nx INT,\n);\ncreate table u (\ny INT\n);\n", {{"x", "INTEGER", 0}}},
      // names of any length are kept whole
      {"CREATE TABLE t (\n" + std::string(99, 'a') + " INT,\n);\n",
       {{std::string(99, 'a'), "INTEGER", 0}}},
      {"CREATE TABLE t (\n" + std::string(100, 'b') + " INT,\n);\n",
       {{std::string(100, 'b'), "INTEGER", 0}}},
      {"CREATE TABLE t (\n" + std::string(5000, 'e') + " FLOAT,\n);\n",
       {{std::string(5000, 'e'), "FLOAT", 0}}},
  });
}

TEST(ColumnReader, EndsTheRunAtBothSeparatorsOrAReservedName) {
  expect_columns({
      {"CREATE TABLE t (\nflag BIT,;\n);\n", {}, separators_error},
      {"CREATE TABLE t (\nid INT,\nflag BIT;,\n);\n", {{"id", "INTEGER", 0}}, separators_error},
      // before the name and the type are known, both separators pass
      {"CREATE TABLE t (\nflag,; BIT,\n);\n", {{"flag,;", "BIT", 0}}},
      {"CREATE TABLE t (\nid INT,\nPRIMARY KEY (id)\n);\n", {{"id", "INTEGER", 0}},
       reserved_error("PRIMARY")},
      {"CREATE TABLE t (id INT NOT NULL,\nname CHAR(5)\n);\n", {}, reserved_error("INT")},
      {"CREATE TABLE t (\nName CHAR(5),\nValue INT,\n);\n", {{"Name", "CHAR", 0}},
       reserved_error("Value")},
      // the word after NOT is the one whose name is tested
      {"CREATE TABLE t (\nNOT key INT,\n);\n", {}, reserved_error("key")},
  });
}

TEST(ColumnReader, BringsEveryTypeWordToOneOfSixTypeNames) {
  struct Type {
    std::string word;
    std::string type;
  };
  const std::vector<Type> cases = {
      {"CHAR(10)", "CHAR"},    {"char(1)", "CHAR"},      {"NCHAR(3)", "CHAR"},
      {"VARCHAR(20)", "VARCHAR"}, {"varchar2(5)", "VARCHAR"}, {"BIT", "BIT"},
      {"DECIMAL(5,2)", "DECIMAL"}, {"INT", "INTEGER"},   {"INTEGER", "INTEGER"},
      {"SMALLINT", "INTEGER"}, {"TINYINT", "INTEGER"},   {"bigint", "INTEGER"},
      {"POINT", "INTEGER"},    {"FLOAT", "FLOAT"},       {"float(8)", "FLOAT"},
      // every hit replaces the one before, in the order of the tests
      {"BITCHAR", "BIT"},      {"INTCHAR", "INTEGER"},   {"CHARINT", "INTEGER"},
      {"FLOATBIT", "FLOAT"},   {"INTVARCHAR", "VARCHAR"}, {"DECIMALINT", "INTEGER"},
      {"INTDECIMAL", "INTEGER"}, {"FLOATDECIMAL", "FLOAT"},
  };
  for (const Type& type : cases) {
    SCOPED_TRACE(type.word);
    const Read read = read_columns("CREATE TABLE t (\nc " + type.word + ",\n);\n", "t");
    EXPECT_EQ(read.columns, Columns({{"c", type.type, 0}}));
    EXPECT_EQ(read.error, std::nullopt);
  }
  for (const std::string word : {"REAL", "DOUBLE", "DATE", "TEXT", "NUMERIC", "BOOLEAN"}) {
    SCOPED_TRACE(word);
    const Read read = read_columns("CREATE TABLE t (\nc " + word + ",\nd FLOAT,\n);\n", "t");
    EXPECT_EQ(read.columns, Columns({{"c", "FLOAT", 0}}));
  }
}

TEST(ColumnReader, GoesOnFromWhereTheCallBeforeStopped) {
  const auto reader =
      TextReader::from_text("CREATE TABLE t (\nid INT NOT NULL, next\nname CHAR(5));\n");
  SchemaFile file(*reader);
  ASSERT_TRUE(find_table(file, "t"));
  sqltable column;
  ASSERT_TRUE(getcolumn(file, column));
  ASSERT_TRUE(skipcomment(file));
  EXPECT_EQ(file.buffer, "next");
  ASSERT_TRUE(getcolumn(file, column));
  EXPECT_EQ(record(column), Column({"name", "CHAR", 0}));
  EXPECT_FALSE(getcolumn(file, column));
  EXPECT_FALSE(getcolumn(file, column));
}

// All records of a walk, up to its end.
Columns walk(SchemaFile& file, const std::string& table) {
  ColumnWalk columns(file, table);
  Columns read;
  while (const sqltable* column = columns.next()) read.push_back(record(*column));
  // Once ended, it stays ended: reading on would meet "TABLE" of the next statement, reserved.
  EXPECT_EQ(columns.next(), nullptr);
  EXPECT_EQ(columns.next(), nullptr);
  return read;
}

TEST(ColumnWalk, ReadsBehindTheFirstWordEqualToTheTableName) {
  const auto reader = TextReader::from_text(
      "CREATE TABLE a (\nb INT,\nc FLOAT,\n);\n"
      "CREATE TABLE b (\nd CHAR(3),\n);\n"
      "CREATE TABLE glued(\ne INT,\n);\n"
      "CREATE TABLE last (\nf FLOAT,\n);\n");
  SchemaFile file(*reader);
  struct Walked {
    std::string table;
    Columns columns;
  };
  const std::vector<Walked> cases = {
      {"a", {{"b", "INTEGER", 0}, {"c", "FLOAT", 0}}},
      {"b", {{"INT,", "FLOAT", 0}}},
      {"glued", {}},
      {"A", {}},
      {"nosuch", {}},
      {"last", {{"f", "FLOAT", 0}}},
      {"a", {{"b", "INTEGER", 0}, {"c", "FLOAT", 0}}},
  };
  for (const Walked& table : cases) {
    SCOPED_TRACE(table.table);
    EXPECT_EQ(walk(file, table.table), table.columns);
  }
}

}  // namespace
}  // namespace tablewright
