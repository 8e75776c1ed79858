/*
 * Checks the list of servers from both sides: make_dialect looks a dialect up by name, and
 * all_servers gives the entries to be made one by one. Rules are compared by address, which tells
 * a shared rules object from an equal copy, and the transaction statements by their exact text.
 */
#include "servers/server_list.h"

#include "servers/mariadb.h"
#include "servers/postgresql.h"
#include "servers/sqlite.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace tablewright::servers {
namespace {

TEST(ServerList, FindsEachServerByItsNameAndItsAlias) {
  struct Named {
    std::string name;
    const ddl::DialectRules& rules;
  };
  const Named names[] = {
      {"mariadb", mariadb_rules()},       {"mysql", mariadb_rules()},
      {"postgresql", postgresql_rules()}, {"postgres", postgresql_rules()},
      {"sqlite", sqlite_rules()},
  };
  for (const Named& named : names) {
    SCOPED_TRACE(named.name);
    const std::unique_ptr<dialects::SqlDialect> made = make_dialect(named.name);
    ASSERT_TRUE(made);
    // "mysql" must lead to the very object that "mariadb" does, not merely to equal rules.
    EXPECT_EQ(&made->rules(), &named.rules);
  }
  // A name must match whole and in lower case: a longer form, a beginning or other capitals give a
  // null pointer.
  for (const char* name : {"", "MariaDB", "sqlite3", "pg", "oracle", "mysq"}) {
    EXPECT_EQ(make_dialect(name), nullptr) << name;
  }
}

// A server added to the list comes with rules of its own, and the readers call its classifier.
TEST(ServerList, EveryServerHasRulesOfItsOwn) {
  std::set<const ddl::DialectRules*> seen;
  for (const Server& server : all_servers()) {
    SCOPED_TRACE(std::string(server.name));
    const std::unique_ptr<dialects::SqlDialect> made = server.make_dialect();
    EXPECT_NE(made->rules().classify_type, nullptr);
    // insert reports false when the address is already in the set, that is, when two servers share
    // one rules object.
    EXPECT_TRUE(seen.insert(&made->rules()).second);
  }
}

// Each server opens a transaction in its own words; the ends are spelt alike.
TEST(ServerList, EveryServerSpellsItsTransactionsItself) {
  const std::map<std::string, std::string> starts = {
      {"mariadb", "START TRANSACTION;"},
      {"postgresql", "BEGIN;"},
      {"sqlite", "BEGIN TRANSACTION;"},
  };
  // A server added to the list without a line in `starts` stops the test here.
  ASSERT_EQ(all_servers().size(), starts.size());
  for (const Server& server : all_servers()) {
    SCOPED_TRACE(std::string(server.name));
    const std::unique_ptr<dialects::SqlDialect> made = server.make_dialect();
    // at() throws for a name that `starts` lacks, so a renamed server fails the test even though
    // the counts agree.
    EXPECT_EQ(made->transaction_start(), starts.at(std::string(server.name)));
    EXPECT_EQ(made->transaction_commit(), "COMMIT;");
    EXPECT_EQ(made->transaction_rollback(), "ROLLBACK;");
  }
}

}  // namespace
}  // namespace tablewright::servers
