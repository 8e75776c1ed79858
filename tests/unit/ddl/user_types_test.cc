#include "ddl/user_types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tablewright {
namespace {

using Lines = std::vector<std::string>;

ddl::Column typed(const std::string& name, const std::string& type) {
  ddl::Column column;
  column.name = name;
  column.notes.change().user_type = type;
  return column;
}

ddl::UserType enumeration(const std::string& name) {
  return {ddl::UserType::Kind::enumeration, name, {"x", "y"}, {}};
}

// A domain over `base`: a type of the dump when it is not empty, else integer.
ddl::UserType domain(const std::string& name, const std::string& base) {
  ddl::Column column = typed("", base);
  column.type_class = ddl::TypeClass::integer;
  column.integer_bits = 32;
  column.nullable = false;
  return {ddl::UserType::Kind::domain, name, {}, {column}};
}

// Each column as "name type-it-waits-for" or "name done".
Lines waiting_of(const std::vector<ddl::Column>& columns) {
  Lines lines;
  for (const ddl::Column& column : columns) {
    lines.push_back(column.name + " " + (ddl::wants_user_type(column) ? column.user_type()
                                                                         : "done"));
  }
  return lines;
}

TEST(WaitingColumns, GiveATypeToTheColumnsOfItsNameAndNoteThoseOfADomainUnderItsBase) {
  std::vector<ddl::Column> columns = {typed("a", "e"), typed("b", "d2"), typed("c", ""),
                                      typed("d", "e"), typed("e", "d1"), typed("f", "gone")};
  ddl::WaitingColumns waiting(columns);
  EXPECT_EQ(waiting.size(), 5U);
  EXPECT_EQ(waiting.apply("e", enumeration("e")), 2U);
  EXPECT_EQ(waiting.apply("e", enumeration("e")), 0U);  // given once
  EXPECT_EQ(columns[0].members(), (Lines{"x", "y"}));
  // b's domain is over d1: it waits for d1 then, with e, and both are given d1 at once
  EXPECT_EQ(waiting.apply("d2", domain("d2", "d1")), 1U);
  EXPECT_EQ(waiting_of(columns), (Lines{"a done", "b d1", "c done", "d done", "e d1", "f gone"}));
  EXPECT_EQ(waiting.size(), 3U);
  EXPECT_EQ(waiting.apply("d1", domain("d1", "")), 2U);
  EXPECT_EQ(waiting_of(columns), (Lines{"a done", "b done", "c done", "d done", "e done",
                                        "f gone"}));
  EXPECT_FALSE(columns[1].nullable);
  EXPECT_EQ(columns[4].type_class, ddl::TypeClass::integer);
  EXPECT_EQ(waiting.apply("nothing", enumeration("nothing")), 0U);
  EXPECT_EQ(waiting.size(), 1U);
}

}  // namespace
}  // namespace tablewright
