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
  return testing::table_of(testing::server_dialect(server)->rules(), people_dumps.at(server),
                           "people");
}

const std::string column_prompt = "\nWhat column? ";

std::string value_prompt(const std::string& datatype) {
  return "\nNow type in the information that is unique in that column (datatype " + datatype +
         "): ";
}

struct Condition {
  std::string server;
  std::string typed;
  std::string where;
};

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
                                    column_prompt),
              row.where);
    EXPECT_EQ(console.reported(), "");
  }
}

TEST(ConditionQuestion, AnEmptyOrWrongValueIsRefusedWithItsReasonAndAskedAgain) {
  const ddl::Table table = people("mariadb");
  ScriptedConsole console("id\n\n-1\n7\n");
  EXPECT_EQ(ask_dialect_condition(*console, *testing::server_dialect("mariadb"), table,
                                  column_prompt),
            "WHERE `id` = 7");
  const std::string asked = value_prompt("int(10) unsigned");
  EXPECT_EQ(console.printed(), column_prompt + asked +
                                   "\ntype the value of id to look for, or \\N for NULL\n" +
                                   asked +
                                   "\n-1 is out of range for int(10) unsigned: 0 to 4294967295\n" +
                                   asked);
}

TEST(ConditionQuestion, TheEndOfTheInputAtTheValueIsFatal) {
  const ddl::Table table = people("sqlite");
  ScriptedConsole console("name\n\n");
  EXPECT_EQ(testing::fatal_failure([&] {
              ask_dialect_condition(*console, *testing::server_dialect("sqlite"), table,
                                    column_prompt);
            }),
            "status 1 on standard error: \nUnexpected end of input.\n");
  EXPECT_EQ(console.printed(),
            column_prompt + value_prompt("VARCHAR(10)") +
                "\ntype the value of name to look for, or \\N for NULL\n" +
                value_prompt("VARCHAR(10)"));
}

}  // namespace
}  // namespace tablewright
