/*
 * Checks the questions that ask for a column or for one of two letters. A ScriptedConsole holds
 * all the input from the start; ask_column and ask_either print their question, read a line, and
 * ask again after an answer they refuse, until one fits or the input ends, which is fatal. The
 * tests compare the entire printed text, so an extra or missing question fails them. Looking up a
 * name under each server's rules is also tested without a console.
 */
#include "dialect_mode/column_choice.h"

#include "ddl/typed_names.h"
#include "dump_reading.h"
#include "fatal_failure.h"
#include "scripted_console.h"
#include "servers/mariadb.h"
#include "servers/postgresql.h"
#include "servers/sqlite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tablewright {
namespace {

using testing::ScriptedConsole;
using testing::fatal_failure;

// Column names that differ from each other only in letter case or by what surrounds them, and
// one column the server computes.
const std::string people_dump =
    "CREATE TABLE `people` (\n"
    "  `id` int NOT NULL AUTO_INCREMENT,\n"
    "  `name` varchar(10) NOT NULL,\n"
    "  `nickname` varchar(10),\n"
    "  `Surname` varchar(20),\n"
    "  `score` float,\n"
    "  `full_name` varchar(31) GENERATED ALWAYS AS (concat(`name`,' ',`Surname`)) VIRTUAL,\n"
    "  PRIMARY KEY (`id`)\n"
    ");\n";

const ddl::DialectRules& my = servers::mariadb_rules();

// The table is read once, at the first call, and lives until the program ends. Tests rely on
// getting the same object each time: they compare addresses of its columns and hold references to
// them.
const ddl::Table& people() {
  static const ddl::Table table = testing::table_of(servers::mariadb_rules(), people_dump, "people");
  return table;
}

const std::string prompt = "\nWhat column? ";

// Builds the whole refusal, with the name exactly as typed. The table name is fixed, so this
// serves only questions about people().
std::string no_column(const std::string& typed, const std::string& suggestion) {
  return "\nThere is no column \"" + typed + "\" to choose in the table \"people\". " +
         suggestion + "\n";
}

TEST(ColumnChoice, ARightNameGivesItsColumnAtTheFirstQuestion) {
  for (const ColumnUse use : {ColumnUse::set, ColumnUse::condition}) {
    // full_name is left out because this list is used for both purposes, and a generated column is
    // refused when it is to be set.
    for (const char* name : {"id", "name", "Surname", "score"}) {
      SCOPED_TRACE(std::string(name) + (use == ColumnUse::set ? " to set" : " to compare"));
      ScriptedConsole console(std::string(name) + "\n");
      const ddl::Column& column = ask_column(*console, people(), my, prompt, use);
      // Compares addresses, not names: the result must be the column inside the table itself and
      // not a copy.
      EXPECT_EQ(&column, &*std::find_if(people().columns.begin(), people().columns.end(),
                                        [&](const ddl::Column& c) { return c.name == name; }));
      EXPECT_EQ(console.printed(), prompt);
      EXPECT_EQ(console.reported(), "");
    }
  }
}

struct ServerName {
  const ddl::DialectRules& dialect;
  std::string typed;
  std::string found;  // the column's name; "" when there is none
};

// A name is found as the server reads it in a statement: quoted or not, folded where the server
// folds unquoted names, in any letter case where its column names are case-blind.
TEST(ColumnChoice, ANameIsFoundAsTheServerReadsIt) {
  const ddl::Table pg_table = testing::table_of(
      servers::postgresql_rules(), "CREATE TABLE t (id int, \"Name\" text, \"x y\" int);", "t");
  const ddl::Table lite_table =
      testing::table_of(servers::sqlite_rules(), "CREATE TABLE t (Id int, [x y] int);", "t");
  // For PostgreSQL, unquoted ID folds to id and is found, while quoted "ID" keeps its capitals and
  // is not. The U& rows spell a letter by its code: 0049 is I, giving "Id", which no column has,
  // and 0069 is i, giving "id". For MariaDB, a doubled backtick stands for one backtick within the
  // name, a quote left open finds nothing, and a semicolon at the end is ignored.
  const std::vector<ServerName> cases = {
      {my, "NAME", "name"},        {my, "surname", "Surname"},   {my, "`SCORE`", "score"},
      {my, "\"name\"", "name"},    {my, "`sur``name`", ""},      {my, "name;", "name"},
      {my, "peo.name", ""},        {my, "`name", ""},
      {servers::postgresql_rules(), "ID", "id"},
      {servers::postgresql_rules(), "\"id\"", "id"},
      {servers::postgresql_rules(), "\"ID\"", ""},
      {servers::postgresql_rules(), "Name", "Name"},  // as listed
      {servers::postgresql_rules(), "NAME", ""},      // the server folds it to name
      {servers::postgresql_rules(), "\"x y\"", "x y"},
      {servers::postgresql_rules(), "U&\"\\0049d\"", ""},
      {servers::postgresql_rules(), "U&\"\\0069d\"", "id"},
      {servers::sqlite_rules(), "ID", "Id"},
      {servers::sqlite_rules(), "[X Y]", "x y"},
      {servers::sqlite_rules(), "'id'", "Id"},
  };
  for (const ServerName& row : cases) {
    SCOPED_TRACE(row.typed);
    // Tells the dialects apart by the address of their rules, which works because the rows hold
    // references. Rules of a further dialect would fall through to the SQLite table.
    const ddl::Table& table = &row.dialect == &my ? people()
                              : &row.dialect == &servers::postgresql_rules() ? pg_table
                                                                             : lite_table;
    const ddl::Column* column = ddl::find_named_column(table, row.typed, row.dialect);
    // No column in these tables has an empty name, so "" can stand for a null result.
    EXPECT_EQ(column == nullptr ? "" : column->name, row.found);
  }
}

struct WrongName {
  const char* what;
  std::string typed;
  ColumnUse use;
  std::string told;  // what is printed between the two questions
};

TEST(ColumnChoice, AWrongNameOffersTheNamesThatComeCloseAndAsksAgain) {
  // Lists the columns in table order without full_name, which cannot be set.
  const std::string settable = "Its columns: id, name, nickname, Surname, score.";
  // The use decides which names are offered at all. "ful_name" finds full_name for a comparison,
  // but "full" typed for a column to set has no candidate left that is close, so the full list is
  // printed instead. " name " is not trimmed: it is two edits away from name, which makes it a
  // suggestion and not a match.
  const std::vector<WrongName> cases = {
      {"a letter dropped", "surnme", ColumnUse::set, no_column("surnme", "Did you mean: Surname?")},
      {"a letter changed, in another letter case", "NAMO", ColumnUse::set,
       no_column("NAMO", "Did you mean: name?")},
      {"a name begun offers the names it begins, the shortest first", "n", ColumnUse::set,
       no_column("n", "Did you mean: name, nickname?")},
      {"two letters swapped", "socre", ColumnUse::set, no_column("socre", "Did you mean: score?")},
      {"a name to compare by offers the generated column too", "ful_name", ColumnUse::condition,
       no_column("ful_name", "Did you mean: full_name?")},
      {"nothing close lists every column that can be set", "zip", ColumnUse::set,
       no_column("zip", settable)},
      {"only the generated column close to a name to set", "full", ColumnUse::set,
       no_column("full", settable)},
      {"nothing close lists every column to compare by", "zip", ColumnUse::condition,
       no_column("zip", "Its columns: id, name, nickname, Surname, score, full_name.")},
      {"an empty answer", "", ColumnUse::set, no_column("", settable)},
      {"blanks around a name are kept", " name ", ColumnUse::set,
       no_column(" name ", "Did you mean: name?")},
  };
  for (const WrongName& row : cases) {
    SCOPED_TRACE(row.what);
    // The second line must be a valid name, or the input would end at the repeated question and be
    // fatal. For the empty answer the script starts with a line feed, which is an answer and not
    // the end of the input.
    ScriptedConsole console(row.typed + "\nscore\n");
    EXPECT_EQ(ask_column(*console, people(), my, prompt, row.use).name, "score");
    EXPECT_EQ(console.printed(), prompt + row.told + prompt);
    EXPECT_EQ(console.reported(), "");
  }
}

TEST(ColumnChoice, AGeneratedColumnIsRefusedForANewValueButTakenToCompareBy) {
  // The refusal has its own wording, since the column does exist, and the question is then asked
  // again.
  ScriptedConsole to_set("full_name\nname\n");
  EXPECT_EQ(ask_column(*to_set, people(), my, prompt, ColumnUse::set).name, "name");
  EXPECT_EQ(to_set.printed(),
            prompt + "\nThe column \"full_name\" is generated by the server: it cannot be set.\n" +
                prompt);

  // One line of input is enough here: a second question would meet the end of the input.
  ScriptedConsole to_compare("full_name\n");
  const ddl::Column& column = ask_column(*to_compare, people(), my, prompt, ColumnUse::condition);
  EXPECT_EQ(column.name, "full_name");
  EXPECT_TRUE(column.generated);
  EXPECT_EQ(to_compare.printed(), prompt);
}

TEST(ColumnChoice, TheEndOfTheInputIsFatalAtTheFirstQuestionAndAfterAWrongName) {
  // The empty script ends at the first question; "nobody" is refused first, so the input ends at
  // the second.
  for (const std::string typed : {"", "nobody\n"}) {
    SCOPED_TRACE("typed \"" + typed + "\"");
    ScriptedConsole console(typed);
    EXPECT_EQ(fatal_failure([&] { ask_column(*console, people(), my, prompt, ColumnUse::set); }),
              "status 1 on standard error: \nUnexpected end of input.\n");
  }
}

struct LetterAnswer {
  std::string typed;
  char taken;
  int refusals;  // answers refused before it
};

TEST(EitherLetter, TheFirstLetterOfAWholeLineInEitherCaseAnswersAndAnyOtherIsAskedAgain) {
  const std::string question = "\n[C]olumn or [R]ow? ";
  const std::string refused = "\nPlease answer C or R.\n";
  // Only the first byte of a line decides, so " r" and an empty line are refused, while "Row(s)"
  // is taken whole and leaves nothing for a later question. The last "r" of "yes, no, r" counts
  // without a line feed. The bytes c3 87 are a C with a cedilla in UTF-8; c3 must not pass for C,
  // which is 43.
  const std::vector<LetterAnswer> cases = {
      {"C\n", 'C', 0},         {"r\n", 'R', 0},          {"Row(s)\n", 'R', 0},
      {"column\n", 'C', 0},    {"x\nc\n", 'C', 1},       {"\nR\n", 'R', 1},
      {" r\nR\n", 'R', 1},     {"yes\nno\nr", 'R', 2},   {"\xc3\x87\nC\n", 'C', 1},
  };
  for (const LetterAnswer& row : cases) {
    // PrintToString shows the line feeds as escapes, which keeps the trace on one line.
    SCOPED_TRACE(::testing::PrintToString(row.typed));
    ScriptedConsole console(row.typed);
    // The answer comes back as the capital passed in, whichever case was typed.
    EXPECT_EQ(ask_either(*console, question, 'C', 'R'), row.taken);
    std::string printed = question;
    // Each refusal is followed by the question again, so two refusals make three questions in all.
    for (int i = 0; i < row.refusals; ++i) printed += refused + question;
    EXPECT_EQ(console.printed(), printed);
  }
}

TEST(EitherLetter, TheEndOfTheInputIsFatal) {
  // As with the column question, the input may end at once or after a refused answer, and the
  // message is the same.
  for (const std::string typed : {"", "x\n"}) {
    SCOPED_TRACE("typed \"" + typed + "\"");
    ScriptedConsole console(typed);
    EXPECT_EQ(fatal_failure([&] { ask_either(*console, "? ", 'C', 'R'); }),
              "status 1 on standard error: \nUnexpected end of input.\n");
  }
}

}  // namespace
}  // namespace tablewright
