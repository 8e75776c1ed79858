#include "cli/dialect_option.h"

#include "fatal_failure.h"
#include "servers/server_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tablewright {
namespace {

using Arguments = std::vector<std::string>;

struct Taken {
  const char* what;
  Arguments arguments;
  std::string dialect;  // the dialect taken, "none" when there is none
  Arguments rest;
};

std::string dialect_name(const dialects::SqlDialect* dialect) {
  if (dialect == nullptr) return "none";
  for (const servers::Server& server : servers::all_servers()) {
    if (&server.make_dialect()->rules() == &dialect->rules()) return std::string(server.name);
  }
  return "unknown";
}

TEST(DialectOption, IsTakenOutFromAnywhereAndTheLastOneWins) {
  const Arguments classic = {"tw", "-i", "s.sql", "o.sql"};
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
      {"without its equals sign", {"tw", "--dialect", "sqlite", "-ip", "s.sql"}, "none",
       {"tw", "--dialect", "sqlite", "-ip", "s.sql"}},
      {"only the program's name", {"tw"}, "none", {"tw"}},
      {"no arguments at all", {}, "none", {}},
  };
  for (const Taken& row : cases) {
    SCOPED_TRACE(row.what);
    Arguments arguments = row.arguments;
    EXPECT_EQ(dialect_name(take_dialect_option(arguments).get()), row.dialect);
    EXPECT_EQ(arguments, row.rest);
  }
}

TEST(DialectOption, AnUnknownNameIsFatalAndSaysWhichNamesAreKnown) {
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

}  // namespace
}  // namespace tablewright
