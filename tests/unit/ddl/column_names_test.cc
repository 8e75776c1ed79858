#include "ddl/column_names.h"

#include "ddl/table_model.h"
#include "servers/mariadb.h"
#include "servers/postgresql.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tablewright {
namespace {

// Names of every length up to three words of the hash, each also with one letter in capitals
// at every place, and with a byte beside the capitals ('@', '[') or above ASCII in place of
// one letter: the capitals name the same column only where the server ignores letter case,
// and the other bytes never do.
TEST(ColumnNames, MatchNamesInAnyLetterCaseOnlyWhereTheServerIgnoresIt) {
  for (const bool ignores_case : {true, false}) {
    SCOPED_TRACE(ignores_case ? "ignoring case" : "keeping case");
    const ddl::DialectRules& rules =
        ignores_case ? servers::mariadb_rules() : servers::postgresql_rules();
    std::vector<ddl::Column> columns;
    for (std::size_t length = 0; length <= 24; ++length) {
      ddl::Column column;
      for (std::size_t at = 0; at < length; ++at) column.name += static_cast<char>('a' + at % 26);
      columns.push_back(column);
    }
    ddl::ColumnNames names(columns, rules);
    for (std::size_t slot = 0; slot < columns.size(); ++slot) {
      names.add(static_cast<ddl::ColumnNames::Slot>(slot));
    }
    for (std::size_t slot = 0; slot < columns.size(); ++slot) {
      const std::string& name = columns[slot].name;
      SCOPED_TRACE(name);
      const ddl::ColumnNames::Found found = names.find(name);
      EXPECT_EQ(found.count, 1U);
      EXPECT_EQ(found.slot, slot);
      for (std::size_t at = 0; at < name.size(); ++at) {
        std::string capital = name;
        capital[at] = static_cast<char>(capital[at] - 'a' + 'A');
        EXPECT_EQ(names.find(capital).count, ignores_case ? 1U : 0U) << capital;
        for (const char other : {'@', '[', '`', '{', '\xC1', '\xE1'}) {
          std::string changed = name;
          changed[at] = other;
          EXPECT_EQ(names.find(changed).count, 0U) << changed;
        }
      }
    }
  }
}

// Adding a name unless it is there takes exactly the names that a look-up does not find, past
// the entries of columns removed, and finds each afterwards; the letter case as the server
// matches it.
TEST(ColumnNames, AddUnlessNamedTakesWhatIsNotFound) {
  for (const bool ignores_case : {true, false}) {
    SCOPED_TRACE(ignores_case ? "ignoring case" : "keeping case");
    const ddl::DialectRules& rules =
        ignores_case ? servers::mariadb_rules() : servers::postgresql_rules();
    std::vector<ddl::Column> columns;
    ddl::ColumnNames names(columns, rules);
    const auto put = [&](const std::string& name) {
      const auto slot = static_cast<ddl::ColumnNames::Slot>(columns.size());
      const bool absent = names.find(name).count == 0;
      EXPECT_EQ(names.add_unless_named(slot, name, names.hash(name)), absent) << name;
      if (!absent) return;
      columns.emplace_back().name = name;
      EXPECT_EQ(names.find(name).count, 1U) << name;
    };
    for (int number = 0; number < 200; ++number) put("c" + std::to_string(number));
    for (ddl::ColumnNames::Slot slot = 0; slot < columns.size(); slot += 3) names.remove(slot);
    for (int number = 0; number < 300; ++number) {
      put("c" + std::to_string(number));
      put("C" + std::to_string(number));
    }
  }
}

}  // namespace
}  // namespace tablewright
