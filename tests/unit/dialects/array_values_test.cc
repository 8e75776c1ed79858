/*
 * Checks how an answer in PostgreSQL's brace notation becomes an ARRAY expression cast to the
 * column's declared type. Each column is built by hand with array_of(), and check_answer() either
 * gives the SQL text or a reason for refusing. The tests cover the notation itself, its nesting
 * and quoting, and the check of each element against the element type.
 */
#include "dialects/array_values.h"

#include "servers/server_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tablewright::dialects {
namespace {

using ddl::Column;
using ddl::TypeClass;

// Type class, limit and bits describe one element, while the declared text describes the whole
// array and is what the cast repeats.
Column array_of(TypeClass type_class, std::string declared, std::size_t limit = 0) {
  Column column;
  column.name = "c";
  column.declared_type = std::move(declared);
  column.type_class = type_class;
  column.length_limit = limit;
  column.array = true;
  // With 32 bits an integer ends at 2147483647, which is why the answer 2147483648 is refused
  // below.
  if (type_class == TypeClass::integer) column.integer_bits = 32;
  return column;
}

// An answer for an array column, and the literal it gives, or the words of its refusal.
struct Row {
  Column column;
  std::string answer;
  bool taken;
  // For an answer taken this is the complete SQL text; for one refused it is a piece that the
  // reason must contain.
  std::string text;
};

// Sub-arrays must agree in length and depth, so {{1},{2,3}} and {1,{2}} are refused, and the empty
// array is allowed at the top but not inside. Elements are counted from 1, so the x in {1,x} is
// told as element 2. A range refusal names the element's type without its array part: "int
// ARRAY[2]" is told as int. An unquoted null in any case is NULL, while "NULL" in quotes is a
// string.
TEST(CheckAnswer, ArraysTakeTheServersArrayTextEachElementCheckedByItsType) {
  const Column ints = array_of(TypeClass::integer, "integer[]");
  const Column texts = array_of(TypeClass::string, "varchar(4)[]", 4);
  const Column bools = array_of(TypeClass::boolean, "boolean[][]");
  Column members = array_of(TypeClass::enumeration, "mood[]");
  members.notes.change().members = {"sad", "ok"};
  const std::vector<Row> rows = {
      {ints, "{1,2,NULL}", true, "CAST(ARRAY[1, 2, NULL] AS integer[])"},
      {ints, " { 1 , -2 } ", true, "CAST(ARRAY[1, -2] AS integer[])"},
      {ints, "{}", true, "CAST(ARRAY[] AS integer[])"},
      {ints, "{{1,2},{3,4}}", true, "CAST(ARRAY[ARRAY[1, 2], ARRAY[3, 4]] AS integer[])"},
      {ints, "{\"7\",null}", true, "CAST(ARRAY[7, NULL] AS integer[])"},
      {ints, "{1,x}", false, "element 2 of the array: \"x\" is not a whole number"},
      {ints, "{2147483648}", false, "element 1 of the array: 2147483648 is out of range for "
                                    "integer: "},
      {array_of(TypeClass::integer, "int ARRAY[2]"), "{1,9999999999}", false,
       "element 2 of the array: 9999999999 is out of range for int: "},
      {ints, "1", false, "an array is written in braces"},
      {ints, "{1,2", false, "a } to close the array"},
      {ints, "{1,,2}", false, "element 2 of the array: an element between the commas"},
      {ints, "{1} x", false, "text after the array's closing }"},
      {ints, "{{1},{2,3}}", false, "all of one length"},
      {ints, "{1,{2}}", false, "all of one depth"},
      {ints, "{{}}", false, "a sub-array holds at least one element"},
      {ints, "{{{{{{{1}}}}}}}", false, "at most 6 dimensions"},
      {ints, "''", false, "an array is written in braces"},
      // quotes keep blanks, commas, braces and the word NULL; a backslash keeps any character
      {texts, "{\"a,b\",\" }\",\"NULL\",\\N,ab\\ }", true,
       "CAST(ARRAY['a,b', ' }', 'NULL', 'N', 'ab '] AS varchar(4)[])"},
      {texts, "{it's,\"\"}", true, "CAST(ARRAY['it''s', ''] AS varchar(4)[])"},
      {texts, "{abcde}", false, "element 1 of the array: the answer has 5 characters; varchar(4) "},
      {texts, "{a\"b}", false, "a \" around an element"},
      {texts, "{\"ab}", false, "a \" to close the quoted element"},
      {bools, "{{t,no},{1,off}}", true,
       "CAST(ARRAY[ARRAY[TRUE, FALSE], ARRAY[TRUE, FALSE]] AS boolean[][])"},
      {members, "{sad,ok}", true, "CAST(ARRAY['sad', 'ok'] AS mood[])"},
      {members, "{sad,OK}", false, "element 2 of the array: "},  // labels compare exactly
      {members, "{happy}", false, "element 1 of the array: "},
  };
  const std::unique_ptr<SqlDialect> dialect = servers::make_dialect("postgresql");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.column.declared_type + " answer [" + row.answer + "]");
    const Checked checked = check_answer(*dialect, row.column, row.answer);
    if (!row.taken) {
      // The message reads the value only when the assertion fails, and then there is one. A failed
      // ASSERT also leaves the test, so the rows after it are not run.
      ASSERT_FALSE(checked.value) << "took " << checked.value->sql;
      // The reason is searched and not compared whole, so the rows can give just the words that
      // matter.
      EXPECT_NE(checked.reason.find(row.text), std::string::npos) << checked.reason;
      continue;
    }
    ASSERT_TRUE(checked.value) << checked.reason;
    EXPECT_EQ(checked.value->sql, row.text);
  }
}

// NOT NULL speaks of the column's value as a whole. \N would store NULL in place of the array and
// is refused, while {NULL} is an array that holds one NULL element and is taken.
TEST(CheckAnswer, AnArrayColumnTakesNullAndANullElementWhateverItsNotNull) {
  Column ints = array_of(TypeClass::integer, "integer[]");
  ints.nullable = false;
  const std::unique_ptr<SqlDialect> dialect = servers::make_dialect("postgresql");
  EXPECT_FALSE(check_answer(*dialect, ints, "\\N").value);
  const Checked element = check_answer(*dialect, ints, "{NULL}");
  ASSERT_TRUE(element.value) << element.reason;
  EXPECT_EQ(element.value->sql, "CAST(ARRAY[NULL] AS integer[])");
}

}  // namespace
}  // namespace tablewright::dialects
