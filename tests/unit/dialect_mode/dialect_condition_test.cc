/*
 * Checks how a WHERE condition is asked for at the console: first the column or columns, with the
 * table's key offered in brackets, then a value for each. A scripted console supplies the answers
 * line by line and keeps what was printed, so the tests compare both the finished SQL text and the
 * exact run of questions and refusals. The people table is read from a dump of each server to show
 * the differences in quoting and literals. The order_items table has a composite key and shows
 * when the user is told that several rows may change.
 */
#include "dialect_mode/dialect_condition.h"

#include "dump_reading.h"
#include "fatal_failure.h"
#include "scripted_console.h"
#include "server_dialect.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tablewright {
namespace {

using testing::ScriptedConsole;

// One table as each server declares it: a NOT NULL string, a single-precision number, bytes,
// and (but in SQLite) a column the server computes.
const std::map<std::string, std::string> people_dumps = {
    {"mariadb",
           "CREATE TABLE `people` (\n"
      "  `id` int(10) unsigned NOT NULL AUTO_INCREMENT,\n"
      "  `name` varchar(10) NOT NULL,\n"
      "  `score` float DEFAULT NULL,\n"
      "  `photo` blob,\n"
      "  `twice` int GENERATED ALWAYS AS (`id` * 2) VIRTUAL,\n"
      "  PRIMARY KEY (`id`)\n"
      ") ENGINE=InnoDB;\n"},
    {"postgresql",
           "CREATE TABLE public.people (\n"
      "    id integer NOT NULL,\n"
      "    name character varying(10) NOT NULL,\n"
      "    score real,\n"
      "    photo bytea,\n"
      "    twice integer GENERATED ALWAYS AS (id * 2) STORED\n"
      ");\n"},
    {"sqlite",
           "CREATE TABLE people (id INTEGER PRIMARY KEY, name VARCHAR(10) NOT NULL, score REAL,"
      " photo BLOB);\n"},
};

// The people table of `server`'s dump.
ddl::Table people(const std::string& server) {
  // The server's name picks both the rules and the dump, so the two cannot get out of step. A name
  // that people_dumps does not hold makes at() throw.
  return testing::table_of(testing::server_dialect(server)->rules(), people_dumps.at(server),
                           "people");
}

const std::string column_prompt = "\nWhat column? ";

// The question as it stands when one column was chosen: it says "that column" and gives no name.
// With several columns named_value() gives the wording instead.
std::string value_prompt(const std::string& datatype) {
  return "\nNow type in the information that is unique in that column (datatype " + datatype +
         "): ";
}

struct Condition {
  std::string server;
  // The whole input of one run: the line for the column, then the line for its value.
  std::string typed;
  std::string where;
};

// The number for score is cast in MariaDB and PostgreSQL because a single-precision column holds
// 0.1 only roughly, and comparing it with the more exact 0.1 would find no row. SQLite's REAL is
// double precision, so there the plain number does. Blanks around a number are dropped, as " 4 "
// gives 4.
TEST(ConditionQuestion, GivesTheWhereTextOfTheServerForAValueOrForBackslashN) {
  const std::vector<Condition> cases = {
      {"mariadb", "name\nO'Brien\n", "WHERE `name` = 'O''Brien'"},
      {"postgresql", "name\nO'Brien\n", "WHERE \"name\" = 'O''Brien'"},
      {"sqlite", "name\nO'Brien\n", "WHERE \"name\" = 'O''Brien'"},
      {"mariadb", "score\n0.1\n", "WHERE `score` = CAST(0.1 AS FLOAT)"},
      {"postgresql", "score\n0.1\n", "WHERE \"score\" = CAST(0.1 AS real)"},
      {"sqlite", "score\n0.1\n", "WHERE \"score\" = 0.1"},
      {"mariadb", "photo\n\\N\n", "WHERE `photo` IS NULL"},
      {"postgresql", "photo\n\\N\n", "WHERE \"photo\" IS NULL"},
      {"sqlite", "photo\n\\N\n", "WHERE \"photo\" IS NULL"},
      // A condition looks for NULL whatever the column takes, and compares computed columns too.
      {"postgresql", "name\n\\N\n", "WHERE \"name\" IS NULL"},
      {"mariadb", "twice\n4\n", "WHERE `twice` = 4"},
      {"postgresql", "twice\n 4 \n", "WHERE \"twice\" = 4"},
  };
  for (const Condition& row : cases) {
    SCOPED_TRACE(row.server + " typed " + ::testing::PrintToString(row.typed));
    const ddl::Table table = people(row.server);
    ScriptedConsole console(row.typed);
    EXPECT_EQ(ask_dialect_condition(*console, *testing::server_dialect(row.server), table,
                                    column_prompt).where,
              row.where);
    EXPECT_EQ(console.reported(), "");
  }
}

// The column question is answered once with id, and then the value question comes three times: the
// empty answer and -1 are refused, and 7 is taken. An unsigned int of 32 bits ends at 4294967295,
// whatever the display width 10 in its type says.
TEST(ConditionQuestion, AnEmptyOrWrongValueIsRefusedWithItsReasonAndAskedAgain) {
  const ddl::Table table = people("mariadb");
  ScriptedConsole console("id\n\n-1\n7\n");
  EXPECT_EQ(ask_dialect_condition(*console, *testing::server_dialect("mariadb"), table,
                                  column_prompt).where,
            "WHERE `id` = 7");
  const std::string asked = value_prompt("int(10) unsigned");
  EXPECT_EQ(console.printed(), column_prompt + "[id] " + asked +
                                   "\ntype the value of id to look for, or \\N for NULL\n" +
                                   asked +
                                   "\n-1 is out of range for int(10) unsigned: 0 to 4294967295\n" +
                                   asked);
}

TEST(ConditionQuestion, TheEndOfTheInputAtTheValueIsFatal) {
  const ddl::Table table = people("sqlite");
  // The second line is empty and refused, so the value is asked for again, and that second reading
  // is the one that meets the end of the input.
  ScriptedConsole console("name\n\n");
  EXPECT_EQ(testing::fatal_failure([&] {
              ask_dialect_condition(*console, *testing::server_dialect("sqlite"), table,
                                    column_prompt).where;
            }),
            "status 1 on standard error: \nUnexpected end of input.\n");
  // What was printed before the failure can still be read, and it shows that the refusal and the
  // repeated question came first.
  EXPECT_EQ(console.printed(),
            column_prompt + "[id] " + value_prompt("VARCHAR(10)") +
                "\ntype the value of name to look for, or \\N for NULL\n" +
                value_prompt("VARCHAR(10)"));
}

// A composite primary key declared out of the table's order, a nullable UNIQUE column, and a
// column of no key.
ddl::Table order_items() {
  // The table lists line_no before order_id while the key lists order_id first. That difference
  // lets the tests tell the key's order from the table's.
  return testing::table_of(
      testing::server_dialect("postgresql")->rules(),
      "CREATE TABLE order_items (line_no int NOT NULL, order_id int NOT NULL, note text,\n"
      "  tag text UNIQUE, PRIMARY KEY (order_id, line_no));",
      "order_items");
}

// The question as it stands when several columns were chosen: each is named, since "that column"
// would not tell them apart. The type follows from the name, text for note and tag and int for the
// other two columns.
std::string named_value(const std::string& column) {
  return "\nNow type in the information in \"" + column + "\" (datatype " +
         (column == "note" || column == "tag" ? "text" : "int") + "): ";
}

struct KeyRow {
  const char* what;
  std::string typed;
  std::string where;
  std::string line;  // told before the statement; empty when none
};

// A condition is sure to find one row at most when it covers the whole primary key, in whatever
// order, or gives a UNIQUE column a value. One column of a composite key is not enough, as line_no
// 1 can occur in many orders. Nor is IS NULL on a UNIQUE column, because such a column may hold
// NULL in several rows. The WHERE text follows the order in which the columns were typed, or the
// key's own order after an empty answer.
TEST(ConditionQuestion, OffersTheKeyAndTellsWhenTheColumnsNamedAreNone) {
  const std::string several = ": the statement may change several rows.\n";
  const std::vector<KeyRow> rows = {
      {"an empty answer: the key, in its order", "\n7\n1\n",
       "WHERE \"order_id\" = 7 AND \"line_no\" = 1", ""},
      {"a list in any order, blanks around the names", " line_no ,order_id\n1\n7\n",
       "WHERE \"line_no\" = 1 AND \"order_id\" = 7", ""},
      {"one column of the key", "line_no\n1\n", "WHERE \"line_no\" = 1",
       "\n\"line_no\" is not a key of \"order_items\"" + several},
      {"columns of no key, one of them NULL", "note, order_id\n\\N\n3\n",
       "WHERE \"note\" IS NULL AND \"order_id\" = 3",
       "\n\"note\" and \"order_id\" are not a key of \"order_items\"" + several},
      {"a UNIQUE column with a value", "tag\nx\n", "WHERE \"tag\" = 'x'", ""},
      {"a UNIQUE column IS NULL", "tag\n\\N\n", "WHERE \"tag\" IS NULL",
       "\n\"tag\" IS NULL in rows that the key does not keep apart" + several},
  };
  const ddl::Table table = order_items();
  for (const KeyRow& row : rows) {
    SCOPED_TRACE(row.what);
    ScriptedConsole console(row.typed);
    const DialectCondition condition = ask_dialect_condition(
        *console, *testing::server_dialect("postgresql"), table, column_prompt);
    EXPECT_EQ(condition.where, row.where);
    // The flag and the printed line must agree: the flag is set exactly in the rows that expect a
    // warning.
    EXPECT_EQ(condition.several_rows, !row.line.empty());
    const std::string& printed = console.printed();
    EXPECT_TRUE(printed.starts_with(column_prompt + "[order_id, line_no] ")) << printed;
    // The last value question ends in "): ", so this also shows that nothing comes between that
    // question and the warning, and that nothing at all follows the question when no warning is
    // due.
    EXPECT_TRUE(printed.ends_with("): " + row.line)) << printed;
  }
}

// One bad name refuses the whole list and nothing of it is kept, so the fourth line has to name
// both columns again. The comma at the end of "order_id," leaves an empty second name. No column
// comes close to that, so the refusal lists the table's columns, where "nope" got the suggestion
// note.
TEST(ConditionQuestion, AWrongOrRepeatedColumnOfAListIsToldAndAskedAgain) {
  const ddl::Table table = order_items();
  ScriptedConsole console(
      "line_no, nope\nline_no,line_no\norder_id,\norder_id,line_no\n7\n1\n");
  EXPECT_EQ(ask_dialect_condition(*console, *testing::server_dialect("postgresql"), table,
                                  column_prompt).where,
            "WHERE \"order_id\" = 7 AND \"line_no\" = 1");
  const std::string asked = column_prompt + "[order_id, line_no] ";
  const std::string columns = " Its columns: line_no, order_id, note, tag.\n";
  // No value question appears before the list is accepted, so a wrong name costs the user no typed
  // values.
  EXPECT_EQ(console.printed(),
            asked + "\nThere is no column \"nope\" to choose in the table \"order_items\"." +
                " Did you mean: note?\n" + asked + "\nThe column \"line_no\" is named twice.\n" + asked +
                "\nThere is no column \"\" to choose in the table \"order_items\"." + columns +
                asked + named_value("order_id") + named_value("line_no"));
}

// This dump declares no primary key, so the question has no brackets after it. An empty answer
// then has no key to stand for and is looked up as a column with an empty name.
TEST(ConditionQuestion, ATableWithoutAKeyOffersNoneAndAnEmptyAnswerIsAskedAgain) {
  const ddl::Table table = people("postgresql");
  ScriptedConsole console("\nname\nx\n");
  EXPECT_EQ(ask_dialect_condition(*console, *testing::server_dialect("postgresql"), table,
                                  column_prompt).where,
            "WHERE \"name\" = 'x'");
  EXPECT_TRUE(console.printed().starts_with(
      column_prompt + "\nThere is no column \"\" to choose in the table \"people\"."))
      << console.printed();
}

}  // namespace
}  // namespace tablewright
