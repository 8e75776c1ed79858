/*
 * Runs gettable on small schemas held in memory and checks its three results: the text it prints,
 * the name it returns and the tablename it is given to update. Each schema goes through a
 * TextReader into a SchemaFile, while a ScriptedConsole supplies the typed answers and collects
 * the output. The tablename variable is input as well as output: its value appears in the prompt
 * as the default and carries over from one call to the next. Errors are expected as FatalError,
 * with the output checked up to the point where the run stopped.
 */
#include "schema/table_reader.h"

#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "schema/schema_file.h"
#include "scripted_console.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright {
namespace {

using testing::ScriptedConsole;
using Names = std::vector<std::string>;

const char* const heading = "\n\nTable name\n\n";

// With no names this is the heading alone, which is what a schema without tables must still print.
std::string listing(const Names& names) {
  std::string text = heading;
  for (const std::string& name : names) text += name + "\n";
  return text;
}

// The text ends in a space without a newline. Typed answers are not part of console.printed(), so
// the next cycle's listing follows this space directly.
std::string prompt(const std::string& default_name) {
  return "\nType in the name of the table you want to make a query for [" + default_name + "] ";
}

struct Listed {
  std::string schema;
  Names names;
};

TEST(TableReader, ListsTheNameOfEveryCreatedTableInFileOrder) {
  const std::vector<Listed> cases = {
      {"CREATE TABLE users (\nid INT NOT NULL,\nname CHAR(10)\n);\n", {"users"}},
      {"CREATE TABLE users(id INT,\nname CHAR(10)\n);\n", {"users"}},
      {"CREATE TABLE t\n(\nx INT\n);\n", {"t"}},
      {"CREATE TABLE t\r\n(\r\nx INT\r\n);\r\n", {"t"}},
      {"CREATE TABLE a (\nx INT\n);\nCREATE TABLE b (\ny INT\n);\n", {"a", "b"}},
      {"CREATE TABLE t (x INT);\nCREATE TABLE t (y INT);\n", {"t", "t"}},
      {"CREATE TABLE a(b(c INT);\n", {"a"}},
      {"CREATE TABLE \"quoted\" (x INT);\n", {"\"quoted\""}},
      {"CREATE TABLE CREATED (x INT);\n", {"CREATED"}},
      // every word holding CREATE counts, but only when the very next word is TABLE
      {"RECREATE TABLE a (\nCREATED TABLE b (\nxCREATEx TABLE c(\n", {"a", "b", "c"}},
      {"create table users (\n", {}},
      {"Create TABLE users (\n", {}},
      {"CREATE table users (\n", {}},
      {"CREATE TABLES users (\n", {}},
      {"CREATE TEMPORARY TABLE t (\n", {}},
      {"CREATE CREATE TABLE t (\n", {}},
      // after a name without "(", everything up to the next "(" is passed over unread
      {"CREATE TABLE a CREATE TABLE b (\n", {"a"}},
      {"CREATE TABLE t /* ( */ x INT);\n", {"t"}},
      {"CREATE TABLE t -- the key (\nx INT);\n", {"t"}},
      {"CREATE TABLE t /* CREATE TABLE u ( */ CREATE TABLE v (\n", {"t", "v"}},
      // the word reader's comments elsewhere
      {"/* CREATE TABLE hidden ( */ CREATE TABLE shown (\n", {"shown"}},
      {"-- CREATE TABLE hidden (\nCREATE TABLE shown (\n", {"shown"}},
      {"CREATE/* joined */TABLE t (\n", {}},
      // the scan ends quietly at the end of the file
      {"", {}},
      {"CREATE", {}},
      {"CREATE TABLE", {}},
      {"CREATE TABLE\n", {}},
  };
  for (const Listed& text : cases) {
    SCOPED_TRACE(::testing::PrintToString(text.schema));
    const auto reader = TextReader::from_text(text.schema);
    SchemaFile file(*reader);
    ScriptedConsole console("answer\n");
    std::string tablename;
    // No schema above contains a table called "answer", so this also shows that a name is accepted
    // without being looked up in the listing.
    EXPECT_EQ(gettable(file, *console, tablename), "answer");
    EXPECT_EQ(console.printed(), listing(text.names) + prompt(""));
  }
}

// The names in listed_before were already printed when the error struck; output is not held back
// until the scan succeeds.
struct Rejected {
  std::string schema;
  std::string message;
  Names listed_before;
};

// The parenthesis is looked for before the name is judged: "order ;" reports the missing
// parenthesis, "order (" the reserved word. An empty name counts as reserved, hence the two spaces
// in its message. The \x1A case fails because that character ends the text before its "(", whereas
// a "(" inside a comment otherwise serves.
TEST(TableReader, EndsTheRunAtAMissingParenthesisOrAReservedName) {
  const std::string no_parenthesis = "There is an error in your CREATE TABLE query.\n";
  const std::vector<Rejected> cases = {
      {"CREATE TABLE users ;\n", no_parenthesis, {}},
      {"CREATE TABLE t", no_parenthesis, {}},
      {"CREATE TABLE a (\n);\nCREATE TABLE b ;\n", no_parenthesis, {"a"}},
      {"CREATE TABLE t -- no parenthesis\x1A(\n", no_parenthesis, {}},
      {"CREATE TABLE order ;\n", no_parenthesis, {}},
      {"CREATE TABLE order (\n", "\nERROR: order is a reserved word.\n", {}},
      {"CREATE TABLE ORDER(x INT\n", "\nERROR: ORDER is a reserved word.\n", {}},
      {"CREATE TABLE (id INT)\n", "\nERROR:  is a reserved word.\n", {}},
      {"CREATE TABLE a (\n);\nCREATE TABLE Select (\n", "\nERROR: Select is a reserved word.\n",
       {"a"}},
      {"CREATE TABLE t (\nx INT\n);\n/* open", "Comment doesn't have an end.\n", {"t"}},
  };
  for (const Rejected& text : cases) {
    SCOPED_TRACE(::testing::PrintToString(text.schema));
    const auto reader = TextReader::from_text(text.schema);
    SchemaFile file(*reader);
    ScriptedConsole console("answer\n");
    std::string tablename;
    try {
      gettable(file, *console, tablename);
      ADD_FAILURE() << "the schema was not rejected";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.what(), text.message);
      EXPECT_EQ(error.status(), 1);
      EXPECT_EQ(error.channel(), Channel::standard_error);
    }
    // No prompt follows the names, because the error comes during the listing, before any answer
    // is read.
    EXPECT_EQ(console.printed(), listing(text.listed_before));
    EXPECT_EQ(tablename, "");
  }
}

TEST(TableReader, OffersTheLastNonEmptyAnswerAsTheDefault) {
  struct Turn {
    std::string answer;
    std::string default_offered;
    std::string result;
  };
  // An empty answer returns the default and leaves it in place, so "users" is offered twice, until
  // "ORDER" replaces it. Reserved words are refused as table names in the schema but not as
  // answers, and spaces around an answer are kept.
  const std::vector<Turn> turns = {
      {"", "", ""},
      {"users", "", "users"},
      {"", "users", "users"},
      {"ORDER", "users", "ORDER"},
      {" not listed ", "ORDER", " not listed "},
      {"", " not listed ", " not listed "},
  };
  std::string typed;
  for (const Turn& turn : turns) typed += turn.answer + "\n";
  const auto reader = TextReader::from_text("CREATE TABLE users (\nid INT,\n);\n");
  SchemaFile file(*reader);
  ScriptedConsole console(typed);
  // Declared outside the loop, since it is what carries the default from turn to turn.
  std::string tablename;
  std::string expected;
  for (const Turn& turn : turns) {
    SCOPED_TRACE(::testing::PrintToString(turn.answer));
    EXPECT_EQ(gettable(file, *console, tablename), turn.result);
    EXPECT_EQ(tablename, turn.result);
    // The console's output accumulates over the turns, so the expected text grows with it.
    expected += listing({"users"}) + prompt(turn.default_offered);
    EXPECT_EQ(console.printed(), expected);
  }
}

// A line editor stand-in that answers every prompt with `answer` and keeps the names that Tab
// would complete from there.
class TabAsker : public LineSource {
 public:
  std::optional<std::string> read_line(std::string_view /*prompt*/, Completions* completions,
                                       bool /*recall*/) override {
    // A null completions pointer is recorded as an empty list, which then fails the comparison
    // with the names instead of crashing.
    offered.push_back(completions == nullptr ? Names{} : completions->names());
    return "t2";
  }
  std::vector<Names> offered;
};

TEST(TableReader, TabOffersTheListedNamesInEveryCycleFromTheIndexAsFromTheFile) {
  // A listing longer than one piece of the index, so that names are cut between pieces.
  std::string schema;
  Names names;
  // The names t0 to t19999 with their newlines come to 128,890 bytes.
  for (int i = 0; i < 20000; ++i) {
    names.push_back("t" + std::to_string(i));
    schema += "CREATE TABLE " + names.back() + " (\na INTEGER\n);\n";
  }
  for (const bool indexing : {true, false}) {
    SCOPED_TRACE(indexing ? "with the index" : "without it");
    const auto reader = TextReader::from_text(schema);
    SchemaFile file(*reader, indexing);
    // Nothing is scripted here, so the answers have to come from the editor set below.
    ScriptedConsole console("");
    TabAsker editor;
    console->set_line_source(&editor);
    std::string tablename;
    for (int cycle = 0; cycle < 3; ++cycle) EXPECT_EQ(gettable(file, *console, tablename), "t2");
    ASSERT_EQ(editor.offered.size(), 3U);
    for (const Names& offered : editor.offered) EXPECT_EQ(offered, names);
    // Without this check, a run that silently never built its index would pass as well.
    EXPECT_EQ(file.index.describes(reader->stamp()), indexing);
  }
}

TEST(TableReader, RewindsTheFileBeforeItsScan) {
  const auto reader = TextReader::from_text("CREATE TABLE a (\n);\nCREATE TABLE b (\n);\n");
  SchemaFile file(*reader);
  // Leaves the reader at its end, where a scan that did not rewind would find no tables.
  while (reader->get() != TextReader::end_of_file) {
  }
  ScriptedConsole console("b\n");
  std::string tablename;
  EXPECT_EQ(gettable(file, *console, tablename), "b");
  EXPECT_EQ(console.printed(), listing({"a", "b"}) + prompt(""));
}

TEST(TableReader, TheEndOfTheInputAtThePromptIsFatal) {
  const auto reader = TextReader::from_text("CREATE TABLE a (\n);\n");
  SchemaFile file(*reader);
  ScriptedConsole console("");
  // A default is on offer, yet the end of the input is not taken as an empty answer that would
  // accept it.
  std::string tablename = "a";
  try {
    gettable(file, *console, tablename);
    ADD_FAILURE() << "no error at the end of the input";
  } catch (const FatalError& error) {
    // Both sides are C strings, so EXPECT_EQ would compare their addresses.
    EXPECT_STREQ(error.what(), "\nUnexpected end of input.\n");
    EXPECT_EQ(error.status(), 1);
  }
  EXPECT_EQ(console.printed(), listing({"a"}) + prompt("a"));
}

}  // namespace
}  // namespace tablewright
