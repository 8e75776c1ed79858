/*
 * Checks the question for one column's value: the hint that describes the column, and the loop
 * that reads an answer, refuses it with a reason or turns it into a value for the statement. The
 * columns come from one PostgreSQL table whose columns differ in what they accept. Each answer
 * goes through a scripted console, and the printed text is compared whole, so a refusal must be
 * followed by the same question again.
 */
#include "dialect_mode/value_prompt.h"

#include "dump_reading.h"
#include "fatal_failure.h"
#include "scripted_console.h"
#include "server_dialect.h"
#include "servers/postgresql.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tablewright {
namespace {

using testing::ScriptedConsole;

const std::string items_dump =
    "CREATE TABLE public.items (\n"
    "    id integer GENERATED ALWAYS AS IDENTITY,\n"
    "    code character varying(3) NOT NULL,\n"
    "    price numeric(5,2),\n"
    "    stock smallint DEFAULT 0 NOT NULL,\n"
    "    note text,\n"
    "    twice numeric GENERATED ALWAYS AS (price * 2) STORED\n"
    ");\n";

const ddl::Column& column_of(const std::string& name) {
  // Read once, at the first call, and kept to the end of the program, so the references handed out
  // stay valid.
  static const ddl::Table items = testing::table_of(servers::postgresql_rules(), items_dump, "items");
  for (const ddl::Column& column : items.columns) {
    if (column.name == name) return column;
  }
  // This marks the test as failed but does not stop it, so the caller still needs a column to go
  // on with and gets the first.
  ADD_FAILURE() << "no column " << name;
  return items.columns.front();
}

// Gives the three kinds of value one text to compare. A typed string cannot be mistaken for the
// words NULL or DEFAULT, since its SQL text carries quotes.
std::string described(const dialects::Value& value) {
  switch (value.kind) {
    case dialects::Value::Kind::null: return "NULL";
    case dialects::Value::Kind::default_value: return "DEFAULT";
    case dialects::Value::Kind::literal: break;
  }
  return value.sql;
}

// What the hint says of an empty answer depends on the column: the default if it has one,
// otherwise NULL, and nothing at all for code, which is NOT NULL without a default.
TEST(TypeHint, NamesTheDeclaredTypeAndWhatAnEmptyAnswerGives) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"id", "(datatype integer, NOT NULL, empty for DEFAULT)"},
      {"code", "(datatype character varying(3), NOT NULL)"},
      {"price", "(datatype numeric(5,2), empty for NULL)"},
      {"stock", "(datatype smallint, NOT NULL, empty for DEFAULT 0)"},
  };
  for (const auto& [name, hint] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(type_hint(column_of(name)), hint);
  }
  ddl::Column untyped;
  untyped.name = "anything";
  untyped.declared_type = "";
  EXPECT_EQ(type_hint(untyped), "(datatype none, empty for NULL)");
}

struct Answers {
  std::string column;
  std::string typed;
  std::vector<std::string> reasons;  // of the answers refused, in turn
  std::string value;                 // the value of the answer taken
};

// An empty answer means the default or NULL, and is refused where the column has neither; two
// quotes stand for an empty string. numeric(5,2) leaves 5 - 2 = 3 digits before the point, so 1000
// is refused, and 1.234 is refused too rather than rounded. Blanks around a number are dropped, as
// " -5 " gives -5, but in a text column they belong to the value.
TEST(CheckedValue, ARefusedAnswerPrintsItsReasonAndTheQuestionAgainUntilAValueIsTaken) {
  const std::vector<Answers> cases = {
      {"code", "ab'\n", {}, "'ab'''"},
      {"code",
       "abcd\nab\n",
       {"the answer has 4 characters; character varying(3) takes at most 3"},
       "'ab'"},
      {"code",
       "\n\\N\n''\n",
       {"code is NOT NULL and has no default: type a value, or '' for an empty string",
        "code is NOT NULL: \\N (NULL) cannot be stored; type a value"},
       "''"},
      {"price",
       "1.234\n1000\n12.5\n",
       {"1.234 has too many digits for numeric(5,2): at most 2 after the point"
        " (nothing is rounded)",
        "1000 has too many digits for numeric(5,2): at most 3 before the point"},
       "12.5"},
      {"price", "\n", {}, "NULL"},
      {"stock", "\n", {}, "DEFAULT"},
      {"stock",
       "40000\nten\n -5 \n",
       {"40000 is out of range for smallint: -32768 to 32767",
        "\"ten\" is not a whole number: type digits with an optional sign"},
       "-5"},
      {"note", "\\N\n", {}, "NULL"},
      {"note", "  spaced \n", {}, "'  spaced '"},
      {"id",
       "7\n\n",
       {"id is GENERATED ALWAYS AS IDENTITY: leave the answer empty for the value the"
        " server gives"},
       "DEFAULT"},
  };
  const auto postgresql = testing::server_dialect("postgresql");
  const std::string prompt = "\nEnter value? ";
  for (const Answers& row : cases) {
    SCOPED_TRACE(row.column + " typed " + ::testing::PrintToString(row.typed));
    ScriptedConsole console(row.typed);
    EXPECT_EQ(described(ask_checked_value(*console, *postgresql, column_of(row.column), prompt)),
              row.value);
    std::string printed = prompt;
    // Rebuilds the expected output from the reasons. For "abcd" and then "ab" that is the
    // question, the reason on a line of its own, and the question once more.
    for (const std::string& reason : row.reasons) printed += "\n" + reason + "\n" + prompt;
    EXPECT_EQ(console.printed(), printed);
    EXPECT_EQ(console.reported(), "");
  }
}

// The same answer holds a quote and a backslash, the two characters the servers treat differently.
// PostgreSQL's E string doubles both, and SQLite doubles the quote alone. For MariaDB the text is
// written as the hex of its bytes, so its meaning does not depend on whether the server reads a
// backslash as an escape.
TEST(CheckedValue, TheValueIsTheLiteralOfTheServerItIsWrittenFor) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"mariadb", "_utf8mb4 X'4f27427269656e5c'"},
      {"postgresql", "E'O''Brien\\\\'"},
      {"sqlite", "'O''Brien\\'"},
  };
  for (const auto& [server, literal] : cases) {
    SCOPED_TRACE(server);
    ScriptedConsole console("O'Brien\\\n");
    EXPECT_EQ(ask_checked_value(*console, *testing::server_dialect(server), column_of("note"), "? ")
                  .sql,
              literal);
  }
}

// A computed column refuses the empty answer as well as the 1, unlike the identity column id,
// where an empty answer gives DEFAULT. No answer can end the loop, so it runs until the input
// does.
TEST(CheckedValue, AGeneratedColumnTakesNoAnswerAndTheEndOfTheInputIsFatal) {
  ScriptedConsole console("1\n\n");
  const auto postgresql = testing::server_dialect("postgresql");
  EXPECT_EQ(testing::fatal_failure(
                [&] { ask_checked_value(*console, *postgresql, column_of("twice"), "? "); }),
            "status 1 on standard error: \nUnexpected end of input.\n");
  const std::string refused = "\ntwice is computed by the server and takes no value\n? ";
  EXPECT_EQ(console.printed(), "? " + refused + refused);
}

}  // namespace
}  // namespace tablewright
