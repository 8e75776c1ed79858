/*
 * Tests that take_dialect_option removes each --dialect option from the arguments, in either form,
 * and returns the dialect that the last one names. The vector is edited in place, so the tests
 * check both the returned dialect and the arguments left over. Bad or missing names must end in a
 * fatal message, which fatal_failure captures as text.
 */
#include "cli/dialect_option.h"

#include "fatal_failure.h"
#include "servers/server_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tablewright {
namespace {

using Arguments = std::vector<std::string>;

// One row: `arguments` is the line before the call, with the program's name first, and `rest` is
// what must remain after it.
struct Taken {
  const char* what;
  Arguments arguments;
  std::string dialect;  // the dialect taken, "none" when there is none
  Arguments rest;
};

std::string dialect_name(const dialects::SqlDialect* dialect) {
  if (dialect == nullptr) return "none";
  for (const servers::Server& server : servers::all_servers()) {
    // A dialect is recognised by the address of its rules, so rules() must return the same object
    // for every instance of a dialect, as SQLite's does. The dialect made here lives until the
    // comparison is done.
    if (&server.make_dialect()->rules() == &dialect->rules()) return std::string(server.name);
  }
  return "unknown";
}

TEST(DialectOption, IsTakenOutFromAnywhereAndTheLastOneWins) {
  const Arguments classic = {"tw", "-i", "s.sql", "o.sql"};
  // Most rows must shrink back to `classic`. The first element is the program's name and stays
  // even when it looks like the option. In the row with both forms, five elements go: two pairs
  // and one joined option, leaving mysql as the last name, which is MariaDB's alias.
  const std::vector<Taken> cases = {
      {"no option", classic, "none", classic},
      {"first", {"tw", "--dialect=postgresql", "-i", "s.sql", "o.sql"}, "postgresql", classic},
      {"between", {"tw", "-i", "--dialect=sqlite", "s.sql", "o.sql"}, "sqlite", classic},
      {"last", {"tw", "-i", "s.sql", "o.sql", "--dialect=mariadb"}, "mariadb", classic},
      {"mysql names MariaDB", {"tw", "--dialect=mysql", "-i", "s.sql", "o.sql"}, "mariadb",
       classic},
      {"postgres names PostgreSQL", {"tw", "-i", "s.sql", "--dialect=postgres", "o.sql"},
       "postgresql", classic},
      {"the last of several",
       {"tw", "--dialect=sqlite", "-i", "--dialect=postgres", "s.sql", "o.sql", "--dialect=mysql"},
       "mariadb", classic},
      {"the help line", {"tw", "--dialect=sqlite", "--help"}, "sqlite", {"tw", "--help"}},
      {"the program's own name", {"--dialect=sqlite", "-i", "s.sql", "o.sql"}, "none",
       {"--dialect=sqlite", "-i", "s.sql", "o.sql"}},
      {"its name as the next argument", {"tw", "--dialect", "sqlite", "-ip", "s.sql"}, "sqlite",
       {"tw", "-ip", "s.sql"}},
      {"both forms, the last one wins",
       {"tw", "--dialect", "sqlite", "-i", "s.sql", "--dialect=postgres", "o.sql", "--dialect",
        "mysql"},
       "mariadb", classic},
      // The name after the option is taken before it can count as a file.
      {"a name that looks like a file", {"tw", "-i", "--dialect", "postgresql", "o.sql"},
       "postgresql", {"tw", "-i", "o.sql"}},
      {"the program's own name, then its argument", {"--dialect", "sqlite", "-i", "o.sql"},
       "none", {"--dialect", "sqlite", "-i", "o.sql"}},
      {"only the program's name", {"tw"}, "none", {"tw"}},
      {"no arguments at all", {}, "none", {}},
  };
  for (const Taken& row : cases) {
    SCOPED_TRACE(row.what);
    // A copy, because the call edits its argument and the row is const.
    Arguments arguments = row.arguments;
    // The returned pointer owns the dialect until the end of this statement, so the raw pointer is
    // valid throughout dialect_name. The call also has to come before the check of what is left.
    EXPECT_EQ(dialect_name(take_dialect_option(arguments).get()), row.dialect);
    EXPECT_EQ(arguments, row.rest);
  }
}

TEST(DialectOption, AnUnknownNameIsFatalAndSaysWhichNamesAreKnown) {
  // Names must match exactly: another case or a trailing blank makes them unknown. The empty name
  // is here because SQLite's alias is empty and must not match it.
  for (const std::string name : {"oracle", "", "SQLite", "postgresql "}) {
    SCOPED_TRACE("name \"" + name + "\"");
    Arguments arguments = {"tw", "-i", "--dialect=" + name, "s.sql", "o.sql"};
    EXPECT_EQ(testing::fatal_failure([&] { take_dialect_option(arguments); }),
              "status 1 on standard error: \nUnknown dialect \"" + name +
                  "\": use mariadb (or mysql), postgresql (or postgres) or sqlite.\n");
  }
  // A known name earlier on does not make up for an unknown last one.
  Arguments arguments = {"tw", "--dialect=sqlite", "-i", "s.sql", "o.sql", "--dialect=db2"};
  EXPECT_EQ(testing::fatal_failure([&] { take_dialect_option(arguments); }),
            "status 1 on standard error: \nUnknown dialect \"db2\": use mariadb (or mysql), "
            "postgresql (or postgres) or sqlite.\n");
}

TEST(DialectOption, TheOptionWithoutANameAfterItIsFatalAndNamesTheDialects) {
  // A following argument that begins with a hyphen is not taken as the name, not even a lone "-",
  // which elsewhere can be a file name. The last two fields of these rows are left empty and not
  // read, since the call does not return.
  const std::vector<Taken> cases = {
      {"at the end", {"tw", "-i", "s.sql", "o.sql", "--dialect"}, "", {}},
      {"before an option", {"tw", "--dialect", "-i", "s.sql", "o.sql"}, "", {}},
      {"before a lone dash", {"tw", "-i", "--dialect", "-", "s.sql", "o.sql"}, "", {}},
      {"before its other form", {"tw", "--dialect", "--dialect=sqlite", "-i", "s.sql"}, "", {}},
  };
  for (const Taken& row : cases) {
    SCOPED_TRACE(row.what);
    Arguments arguments = row.arguments;
    EXPECT_EQ(testing::fatal_failure([&] { take_dialect_option(arguments); }),
              "status 1 on standard error: \nThe option --dialect needs a name: use mariadb "
              "(or mysql), postgresql (or postgres) or sqlite.\n");
  }
  // A name given as its own argument gets the same message as one joined with "=".
  Arguments unknown = {"tw", "--dialect", "oracle", "-i", "s.sql", "o.sql"};
  EXPECT_EQ(testing::fatal_failure([&] { take_dialect_option(unknown); }),
            "status 1 on standard error: \nUnknown dialect \"oracle\": use mariadb (or mysql), "
            "postgresql (or postgres) or sqlite.\n");
}

}  // namespace
}  // namespace tablewright
