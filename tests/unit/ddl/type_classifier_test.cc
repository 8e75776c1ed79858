/*
 * Checks the class that each server's rules give a declared column type, and the text kept of the
 * declaration. Neither test calls the classifier itself: the type is written into a CREATE TABLE
 * statement, testing::columns_of reads that under one dialect and gives a line of text per column,
 * and the test cuts one field out of the line at its " | " marks. The declared type is the second
 * field and the class the third, so a change of that layout breaks both tests.
 */
#include "ddl/type_classifier.h"

#include "dump_reading.h"
#include "servers/mariadb.h"
#include "servers/postgresql.h"
#include "servers/sqlite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tablewright {
namespace {


const ddl::DialectRules& my = servers::mariadb_rules();
const ddl::DialectRules& pg = servers::postgresql_rules();
const ddl::DialectRules& lite = servers::sqlite_rules();

// The reference member lets rows be copied into the vector but not assigned, so the cases cannot
// be sorted or overwritten in place.
struct Typed {
  const ddl::DialectRules& dialect;
  std::string type;   // as declared
  std::string kind;   // the class, as the description writes it
};

// The class of a column "c <type>", from its description "c | type | class | flags".
std::string class_of(const ddl::DialectRules& dialect, const std::string& type) {
  // The type goes in unescaped, so the commas, quotes and brackets in it must be read as part of
  // the type and not as the end of the column.
  const auto columns = testing::columns_of(dialect, "CREATE TABLE t (c " + type + ");", "t");
  // Guards columns[0] when the statement gives no column, and a type that was split into several.
  // The text returned equals no expected class, so the row fails with a plain reason.
  if (columns.size() != 1) return "no column";
  const std::string& line = columns[0];
  // The inner find passes the name, the outer one the declared type. In "c | INT | int32 | ..."
  // the marks are at 1 and 7, so the class starts at 10 and runs for 5 characters, up to the mark
  // at 15.
  const std::size_t from = line.find(" | ", line.find(" | ") + 3) + 3;
  return line.substr(from, line.find(" | ", from) - from);
}

// The same word can differ by dialect: INT is int32 for MariaDB and int64 for SQLite, FLOAT is
// float for MariaDB and double for the other two. A new row therefore needs the class of its own
// server.
TEST(TypeClassifier, ClassifiesEachDialectsTypesByTheirDeclaredNames) {
  // Several rows sit on either side of a limit. TEXT(63) needs 63 * 4 = 252 bytes and fits in 255,
  // TEXT(100) needs 400 and does not, and TEXT(16384) needs 65536, one more than 65535. BLOB
  // counts bytes, so BLOB(256) is the first size past 255. FLOAT(24) and FLOAT(25) part float from
  // double. Names that no rule knows, such as mystery(3), come out as string.
  const std::vector<Typed> cases = {
      {my, "TINYINT", "int8"}, {my, "tinyint(1)", "int8"}, {my, "SMALLINT", "int16"},
      {my, "MEDIUMINT UNSIGNED", "uint24"}, {my, "INT", "int32"}, {my, "INTEGER(11) SIGNED", "int32"},
      {my, "BIGINT(20) UNSIGNED ZEROFILL", "uint64"}, {my, "int zerofill", "uint32"},
      {my, "DECIMAL", "decimal(10,0)"}, {my, "DECIMAL(5)", "decimal(5,0)"},
      {my, "NUMERIC(65,30) UNSIGNED", "decimal(65,30) unsigned"}, {my, "DEC(3,1)", "decimal(3,1)"},
      {my, "FIXED(4,2)", "decimal(4,2)"}, {my, "FLOAT", "float"}, {my, "FLOAT(24)", "float"},
      {my, "FLOAT(25)", "double"}, {my, "FLOAT(7,3)", "float"}, {my, "REAL", "double"},
      {my, "DOUBLE PRECISION", "double"}, {my, "double unsigned", "double unsigned"},
      {my, "BOOLEAN", "boolean"}, {my, "BOOL", "boolean"}, {my, "BIT", "bit 1"}, {my, "BIT(64)", "bit 64"},
      {my, "CHAR", "string 1 fixed"}, {my, "NATIONAL CHAR(4)", "string 4 fixed"},
      {my, "NVARCHAR(10)", "string 10"}, {my, "TINYTEXT", "string 255 bytes"},
      // TEXT(M) and BLOB(M) are the smallest type that holds M characters of utf8mb4, M bytes.
      {my, "TEXT(63)", "string 255 bytes"}, {my, "TEXT(100)", "string 65535 bytes"},
      {my, "TEXT(16384)", "string 16777215 bytes"}, {my, "BLOB(100)", "binary 255"},
      {my, "BLOB(256)", "binary 65535"}, {my, "MEDIUMTEXT", "string 16777215 bytes"},
      {my, "LONGTEXT", "string 4294967295 bytes"}, {my, "ENUM('a','b''c','d\\'e')", "enum(a,b'c,d'e)"},
      {my, "SET('a','b')", "set(a,b)"}, {my, "DATE", "date"}, {my, "TIME(3)", "time"},
      {my, "DATETIME(6)", "timestamp"}, {my, "TIMESTAMP", "timestamp"}, {my, "YEAR", "other"},
      {my, "BINARY", "binary 1 fixed"}, {my, "BINARY(16)", "binary 16 fixed"},
      {my, "VARBINARY(255)", "binary 255"}, {my, "TINYBLOB", "binary 255"}, {my, "BLOB", "binary 65535"},
      {my, "MEDIUMBLOB", "binary 16777215"}, {my, "LONGBLOB", "binary 4294967295"},
      {my, "JSON", "other"}, {my, "UUID", "other"}, {my, "INET6", "other"}, {my, "GEOMETRY", "other"},
      {my, "mystery(3)", "string"},
      {pg, "smallint", "int16"}, {pg, "int2", "int16"}, {pg, "integer", "int32"}, {pg, "int4", "int32"},
      {pg, "int8", "int64"}, {pg, "serial4", "int32"}, {pg, "serial8", "int64"},
      {pg, "numeric", "decimal(0,0)"}, {pg, "numeric(7)", "decimal(7,0)"},
      {pg, "decimal(12,4)", "decimal(12,4)"}, {pg, "real", "float"}, {pg, "float4", "float"},
      {pg, "float", "double"}, {pg, "float(24)", "float"}, {pg, "float(25)", "double"},
      {pg, "double  precision", "double"}, {pg, "float8", "double"}, {pg, "bool", "boolean"},
      {pg, "bit", "bit 1 fixed"}, {pg, "bit varying", "bit"}, {pg, "varbit(3)", "bit 3"},
      {pg, "character", "string 1 fixed"}, {pg, "char(5)", "string 5 fixed"},
      {pg, "character varying", "string"}, {pg, "varchar(20)", "string 20"}, {pg, "text", "string"},
      {pg, "bpchar", "string fixed"}, {pg, "\"char\"", "string 1 fixed"}, {pg, "name", "string 63 bytes"},
      {pg, "date", "date"}, {pg, "time(3) without time zone", "time"}, {pg, "time with time zone", "time tz"},
      {pg, "timetz", "time tz"}, {pg, "timestamp(3) with time zone", "timestamp tz"},
      {pg, "timestamp without time zone", "timestamp"}, {pg, "timestamptz", "timestamp tz"},
      {pg, "bytea", "binary"}, {pg, "json", "other"}, {pg, "uuid", "other"}, {pg, "xml", "other"},
      {pg, "interval", "other"}, {pg, "integer[]", "int32[]"}, {pg, "text[][]", "string[]"},
      {pg, "integer ARRAY[3]", "int32[]"}, {pg, "varchar(20)[]", "string 20[]"}, {pg, "public.mood", "string"},
      {lite, "INTEGER", "int64"}, {lite, "INT", "int64"}, {lite, "TINYINT", "int8"},
      {lite, "BIGINT", "int64"}, {lite, "UNSIGNED BIG INT", "int64"}, {lite, "INT2", "int16"},
      {lite, "MEDIUMINT", "int24"}, {lite, "DECIMAL(10,5)", "decimal(10,5)"}, {lite, "NUMERIC", "decimal(0,0)"},
      {lite, "REAL", "double"}, {lite, "FLOAT", "double"}, {lite, "DOUBLE PRECISION", "double"},
      {lite, "BOOLEAN", "boolean"}, {lite, "CHAR(3)", "string 3"}, {lite, "CHARACTER(20)", "string 20"},
      {lite, "VARYING CHARACTER(255)", "string"}, {lite, "NCHAR(55)", "string 55"},
      {lite, "NATIVE CHARACTER(70)", "string"}, {lite, "NVARCHAR(100)", "string 100"},
      {lite, "TEXT", "string"}, {lite, "CLOB", "string"}, {lite, "BLOB", "binary"},
      {lite, "DATE", "date"}, {lite, "DATETIME", "timestamp"}, {lite, "TIMESTAMP", "timestamp"},
      // SQLite goes by what the name holds: the INT of POINT comes first
      {lite, "STRANGEINTEGER", "int64"}, {lite, "FLOATING POINT", "int64"}, {lite, "DOUBLE", "double"},
      {lite, "SOMEBLOB", "binary"}, {lite, "JSON", "other"}, {lite, "ANYTHING", "string"},
  };
  for (const Typed& test : cases) {
    SCOPED_TRACE(test.type);
    EXPECT_EQ(class_of(test.dialect, test.type), test.kind);
  }
}

// Each run of blanks, tabs or line feeds between words becomes one space, but spaces are neither
// added nor dropped beside brackets and commas: "( 8 )" and "[ ]" keep theirs. Quotes and capitals
// stay too.
TEST(TypeClassifier, KeepsTheDeclaredTypeAsWrittenWithOneSpaceBetweenWords) {
  const auto columns = testing::columns_of(
      pg, "CREATE TABLE t (a character\n   varying(40), b numeric(10, 2), c \"public\".\"Mood\","
          " d timestamp(3)  with time\tzone, e int[ ], f bit   varying ( 8 ));",
      "t");
  std::vector<std::string> declared;
  for (const std::string& line : columns) {
    // Here the second field is cut out: in "b | numeric(10, 2) | ..." it starts at 4 and is 14
    // characters long.
    const std::size_t from = line.find(" | ") + 3;
    declared.push_back(line.substr(from, line.find(" | ", from) - from));
  }
  // Comparing whole lists checks the number of columns as well, so a type split at the comma of
  // numeric(10, 2) would fail here.
  EXPECT_EQ(declared, (std::vector<std::string>{"character varying(40)", "numeric(10, 2)",
                                                "\"public\".\"Mood\"", "timestamp(3) with time zone",
                                                "int[ ]", "bit varying ( 8 )"}));
}

}  // namespace
}  // namespace tablewright
