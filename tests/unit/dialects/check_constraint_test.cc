/*
 * Pins down check_verdict, which reads the text of a CHECK expression and says whether a value for
 * one column passes it, fails it or leaves the answer unsure, and shown_check, which puts an
 * expression into the form messages show. The verdict tests are tables of rows handed to run,
 * which builds a column, takes rules() and check_rules() from the dialect of that name and
 * compares the verdicts. A row without a dialect has to hold for MariaDB, PostgreSQL and SQLite
 * alike. The tables keep one rule: fails is expected only where the server is bound to refuse the
 * value, and whatever is in doubt comes out as unsure.
 */
#include "dialects/check_constraint.h"

#include "server_dialect.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tablewright {
namespace {

using ddl::TypeClass;
using dialects::CheckVerdict;

constexpr auto passes = CheckVerdict::passes;
constexpr auto fails = CheckVerdict::fails;
constexpr auto unsure = CheckVerdict::unsure;

struct Row {
  const char* dialect;  // "" for every dialect
  TypeClass type_class;
  std::string check;
  std::optional<std::string> value;  // nothing: NULL
  CheckVerdict verdict;
};

ddl::Column column_c(TypeClass type_class) {
  ddl::Column column;
  column.name = "c";
  column.type_class = type_class;
  return column;
}

// A shape carries column properties that a row has no field for, such as own_collation. It is
// copied afresh for each row and dialect, so the caller's column stays as it was; without one, run
// uses a plain column named c.
void run(const std::vector<Row>& rows, const ddl::Column* shape = nullptr) {
  for (const Row& row : rows) {
    const std::vector<std::string> names =
        row.dialect[0] != '\0' ? std::vector<std::string>{row.dialect}
                               : std::vector<std::string>{"mariadb", "postgresql", "sqlite"};
    for (const std::string& name : names) {
      SCOPED_TRACE(name + ": CHECK (" + row.check + ") given " + row.value.value_or("NULL"));
      const auto dialect = testing::server_dialect(name);
      ddl::Column column = shape != nullptr ? *shape : column_c(row.type_class);
      // The row's type class replaces the one in shape, so the table alone decides whether the
      // value is read as a number or as text.
      column.type_class = row.type_class;
      // The view points into row.value, which lives in the caller's rows for the whole call.
      const std::optional<std::string_view> value =
          row.value ? std::optional<std::string_view>(*row.value) : std::nullopt;
      EXPECT_EQ(dialects::check_verdict(row.check, column, value, dialect->rules(),
                                        dialect->check_rules()),
                row.verdict);
    }
  }
}

// Integer stands for numbers in general here. Rows that turn on a stored fraction or on a double
// name TypeClass::decimal or TypeClass::approximate instead.
constexpr TypeClass number = TypeClass::integer;
constexpr TypeClass text = TypeClass::string;

// A CHECK refuses a value only when it comes out false; true and NULL both pass. For 3 in "c NOT
// IN (1, NULL)", 3 <> 1 is true but 3 <> NULL is NULL, so the whole is NULL and the row passes.
// Blanks around the value are dropped (" 7 " is 7), and numbers compare by value, not spelling:
// 1e2 is 100, and 0.50 equals 0.5, so "c <> 0.5" fails.
TEST(CheckVerdict, NumbersCompareExactlyInThreeValuedLogic) {
  run({
      {"", number, "c > 0", "0", fails},
      {"", number, "c > 0", " 7 ", passes},
      {"", number, "c >= -2", "-3", fails},
      {"", number, "c <> 100", "100", fails},
      {"", number, "c < 1e2", "99", passes},
      {"", number, "c <= 0.5", "1", fails},
      {"", number, "c != 5", "5", fails},
      {"", number, "c BETWEEN 1 AND 5", "6", fails},
      {"", number, "c NOT BETWEEN 1 AND 5", "3", fails},
      {"", number, "c IN (1, 2, 3)", "4", fails},
      {"", number, "c NOT IN (1, 2)", "2", fails},
      // NULL in a list or as the value gives NULL, which passes; IS NOT NULL does not.
      {"", number, "c NOT IN (1, NULL)", "3", passes},
      {"", number, "c > 0", std::nullopt, passes},
      {"", number, "NOT (c > 0)", std::nullopt, passes},
      {"", number, "c IS NOT NULL", std::nullopt, fails},
      {"", number, "c IS NULL OR c > 0", "0", fails},
      {"", number, "c > 0 OR c IS NULL", std::nullopt, passes},
      {"", number, "(c > 0) AND (NOT c = 4)", "4", fails},
      {"postgresql", number, "(c <> ALL (ARRAY[1, 2]))", "1", fails},
      {"postgresql", number, "(c = ANY (ARRAY[1, 2]))", "2", passes},
      {"postgresql", number, "c >= CAST('10' AS integer)", "9", fails},
      {"postgresql", number, "VALUE > 0 AND VALUE < 10", "10", fails},  // a domain's CHECK
      {"mariadb", number, "VALUE > 0", "0", unsure},
      {"postgresql", number, "(c)::numeric > 1.5", "1", fails},
      {"postgresql", TypeClass::decimal, "c <> 0.5", "0.50", fails},
      {"sqlite", TypeClass::decimal, "c <> 0.5", "0.50", unsure},  // a double
  });
}

// An unknown part spoils the verdict only if the rest cannot settle it. With c = 0, "abs(c) > 0
// AND c > 0" fails because its right side is false whatever abs gives, while the same parts joined
// by OR stay unsure. The rows with thousands of parentheses or minus signs must come back as
// unsure too, not exhaust the call stack.
TEST(CheckVerdict, WhatItCannotBeSureOfIsNeverRefused) {
  run({
      // a function, an operator or a name it does not know
      {"", number, "abs(c) > 0", "0", unsure},
      {"", number, "c + 1 > 1", "0", unsure},
      {"", number, "c > other", "0", unsure},
      {"", number, "c > 0 AND", "0", unsure},
      {"", number, std::string(200, '(') + "c > 0" + std::string(200, ')'), "0", unsure},
      {"", number, "c > " + std::string(100000, '-') + "1", "0", unsure},
      {"", number, std::string(100000, '-') + "1 < c", "0", unsure},
      {"postgresql", number, "c = ANY (" + std::string(3000, '(') + "ARRAY[1]" +
                                 std::string(3000, ')') + ")", "0", unsure},
      // unless a false side settles it either way
      {"", number, "abs(c) > 0 AND c > 0", "0", fails},
      {"", number, "abs(c) > 0 OR c > 0", "0", unsure},
      {"", number, "NOT (abs(c) > 0)", "0", unsure},
      // a number against a text, or a cast it cannot follow
      {"", number, "c = 'x'", "0", unsure},
      {"postgresql", number, "(c)::real > 0.5", "0", unsure},
      {"", TypeClass::approximate, "c > 0.1", "0", unsure},
      {"", TypeClass::date, "c > '2000-01-01'", "1999-01-01", unsure},
  });
}

// é is one character but two bytes in UTF-8, so "length(c) >= 2" passes in MariaDB (2 bytes) and
// fails in PostgreSQL (1 character). In SQLite's byte order 'B' (0x42) sorts before 'a' (0x61), so
// it falls outside BETWEEN 'a' AND 'c'. The long ANY (ARRAY...) row is the form in which
// PostgreSQL gives back an IN list.
TEST(CheckVerdict, TextComparesAsEachServerCompares) {
  run({
      {"", text, "c IN ('new', 'paid')", "gold", fails},
      {"", text, "c IN ('new', 'paid')", "paid", passes},
      // MariaDB's default collations ignore letter case and trailing spaces, a _bin one does
      // not, and the table may name either: text that differs only so is not judged. Beyond
      // plain ASCII a collation may match accents.
      {"mariadb", text, "c IN ('new', 'paid')", "PAID ", unsure},
      {"mariadb", text, "c IN ('new', 'paid')", "gold", fails},
      {"mariadb", text, "c <> 'e'", "E", unsure},
      {"mariadb", text, "c = 'e'", "é", unsure},
      {"mariadb", text, "c = 'e'", "e", passes},
      {"postgresql", text, "c IN ('new', 'paid')", "Paid", fails},
      {"sqlite", text, "c IN ('new', 'paid')", "paid ", fails},
      {"postgresql", text, "((c)::text = ANY ((ARRAY['new'::character varying, "
                           "'paid'::character varying])::text[]))", "gold", fails},
      // Order: bytes in SQLite; a locale or a collation elsewhere, not known here.
      {"sqlite", text, "c < 'b'", "c", fails},
      {"sqlite", text, "c BETWEEN 'a' AND 'c'", "B", fails},
      {"postgresql", text, "c < 'b'", "c", unsure},
      {"mariadb", text, "c < 'b'", "c", unsure},
      // Lengths: MariaDB's LENGTH counts bytes, CHAR_LENGTH characters everywhere.
      {"", text, "char_length(c) >= 2", "é", fails},
      {"mariadb", text, "length(c) >= 2", "é", passes},
      {"postgresql", text, "length(c) >= 2", "é", fails},
      {"", text, "octet_length(c) <= 1", "é", fails},
      {"", text, "length(c) > 0", std::nullopt, passes},
      {"mariadb", text, "json_valid(`c`)", "{bad", fails},
      {"mariadb", text, "json_valid(`c`)", "1.", passes},
      {"postgresql", text, "json_valid(c)", "{bad", unsure},
  });
}

// With own_collation set, identical text still counts as equal, but text that differs only in
// letter case is unsure even in PostgreSQL and SQLite, which compare exactly otherwise. SQLite's
// order goes as well: "c < 'b'" given c fails for a plain column and is unsure here.
TEST(CheckVerdict, ACollationOfTheColumnLeavesOnlyWhatEveryCollationAgreesOn) {
  ddl::Column collated = column_c(text);
  collated.own_collation = true;
  run({
          {"", text, "c = 'x'", "x", passes},
          {"postgresql", text, "c <> 'x'", "X", unsure},
          {"sqlite", text, "c IN ('new')", "NEW", unsure},
          {"mariadb", text, "c <> 'x'", "y", passes},
          {"mariadb", text, "c = 'x'", "y", fails},
          {"mariadb", text, "c = 'x'", "X", unsure},
          {"sqlite", text, "c < 'b'", "c", unsure},
      },
      &collated);
}

// The outer pair goes only when the first parenthesis closes at the very end, and only one pair
// goes: "((a = 1))" becomes "(a = 1)" before CHECK (...) is put around it. In "(a > 0) AND (a <
// 9)" the first one closes after the 0, so both pairs stay. A parenthesis inside '...' or `...`
// does not count.
TEST(ShownCheck, LeavesOutOnlyTheParenthesesAroundTheWhole) {
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"(qty > 0)", "CHECK (qty > 0)"},
      {"qty > 0", "CHECK (qty > 0)"},
      {"((a = 1))", "CHECK ((a = 1))"},
      {"(a > 0) AND (a < 9)", "CHECK ((a > 0) AND (a < 9))"},
      {"(c <> ')') OR (c = '(')", "CHECK ((c <> ')') OR (c = '('))"},
      {"(`a)` > 0)", "CHECK (`a)` > 0)"},
  };
  for (const auto& [expression, shown] : rows) {
    EXPECT_EQ(dialects::shown_check(expression), shown) << expression;
  }
}

}  // namespace
}  // namespace tablewright
