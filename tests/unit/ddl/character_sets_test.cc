/*
 * Checks that the length limit of a MariaDB text column is counted in the right unit for its
 * character set. Each row reads one table from a small dump, picks a column and passes an answer
 * through check_answer, which either gives a value or a reason for refusing.
 */
#include "dialects/sql_dialect.h"
#include "dump_reading.h"
#include "server_dialect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tablewright {
namespace {

std::string repeated(const std::string& text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// A MariaDB TEXT column counts bytes of UTF-8; in another character set, of the column or of
// the table, a character is a byte at least, so the characters are counted instead.
TEST(CharacterSets, TextLimitsCountBytesOfUtf8AndCharactersOfAnyOtherSet) {
  const std::string dump =
      "CREATE TABLE t (\n  `a` tinytext,\n  `b` tinytext CHARACTER SET latin1,\n"
      "  `c` varchar(3)\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4;\n"
      "CREATE TABLE u (\n  `a` tinytext,\n  `b` tinytext CHARACTER SET utf8mb4\n)"
      " DEFAULT CHARSET=latin1 COLLATE=latin1_swedish_ci;\n";
  const auto dialect = testing::server_dialect("mariadb");
  struct Row {
    std::string table, column, answer, refusal;  // no refusal: taken
  };
  // In UTF-8 "é" is two bytes, so in t.a 127 of them make 254 bytes and fit in 255, while 128 make
  // 256 and do not. In the latin1 column t.b 255 of them are taken, though they are 510 bytes
  // here. varchar(3) counts characters, so three of "日" fit with their nine bytes. Table u turns
  // it round: latin1 by default, with b set back to utf8mb4.
  const std::vector<Row> rows = {
      {"t", "a", repeated("é", 127), ""},
      {"t", "a", repeated("é", 128), "the answer has 256 bytes; tinytext takes at most 255"},
      {"t", "b", repeated("é", 255), ""},
      {"t", "b", repeated("é", 256), "the answer has 256 characters;"},
      {"t", "c", "日日日", ""},
      {"t", "c", "日日日日", "the answer has 4 characters; varchar(3) takes at most 3"},
      {"u", "a", repeated("é", 255), ""},
      {"u", "a", repeated("x", 256), "the answer has 256 characters;"},
      {"u", "b", repeated("é", 128), "the answer has 256 bytes;"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.table + "." + row.column + " given " + std::to_string(row.answer.size()) +
                 " bytes");
    const ddl::Table table = testing::table_of(servers::mariadb_rules(), dump, row.table);
    // Points into `table`, which lives as long as this pass of the loop.
    const ddl::Column* column = nullptr;
    for (const ddl::Column& candidate : table.columns) {
      if (candidate.name == row.column) column = &candidate;
    }
    // Ends the test on a misspelt column name before the pointer is used.
    ASSERT_NE(column, nullptr);
    const dialects::Checked checked = dialects::check_answer(*dialect, *column, row.answer);
    if (row.refusal.empty()) {
      EXPECT_TRUE(checked.value.has_value()) << checked.reason;
    } else {
      EXPECT_FALSE(checked.value.has_value());
      // The row may hold just the beginning of the reason, so it is searched for.
      EXPECT_NE(checked.reason.find(row.refusal), std::string::npos) << checked.reason;
    }
  }
}

}  // namespace
}  // namespace tablewright
