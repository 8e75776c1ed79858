#include "ddl/dump_index.h"
#include "ddl/dump_reader.h"

#include "platform/text_file.h"
#include "scratch_directory.h"
#include "servers/mariadb.h"
#include "servers/postgresql.h"
#include "servers/sqlite.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace tablewright {
namespace {

using Names = std::vector<std::string>;

constexpr int added = 20000;  // the columns added, one ALTER TABLE each
constexpr int edits_at = added / 2;

std::string column(int number) { return "c" + std::to_string(number); }

struct Server {
  const char* name;
  const ddl::DialectRules& rules;
  char quote;
  std::string edits;   // ALTER TABLE statements after the first half of the columns
  Names (*edited)(Names);  // what they do to the names
};

std::string alter(const std::string& action) { return "ALTER TABLE t " + action + ";\n"; }

// What every server shares: a rename, one of the new name, a drop, a column added again under a
// dropped name, and the two names quoted in capitals.
std::string shared_edits(char quote) {
  const std::string upper7 = quote + std::string("C7") + quote;
  const std::string upper9 = quote + std::string("C9") + quote;
  return alter("RENAME COLUMN c50 TO r50") + alter("RENAME COLUMN r50 TO s50") +
         alter("DROP COLUMN c150") + alter("ADD COLUMN c150 int") +
         alter("DROP COLUMN " + upper7) + alter("ADD COLUMN " + upper9 + " int");
}

Names& shared_edited(Names& names) {
  *std::find(names.begin(), names.end(), "c50") = "s50";
  names.erase(std::find(names.begin(), names.end(), "c150"));
  names.push_back("c150");
  return names;
}

std::vector<Server> servers_of_the_test() {
  return {
      // column names ignore case: C7 is c7, and C9 is there already
      {"mariadb", servers::mariadb_rules(), '`',
       shared_edits('`') + alter("ADD COLUMN f int FIRST, ADD a int AFTER c10") +
           alter("MODIFY c11 bigint AFTER c12, CHANGE c13 x13 int"),
       [](Names names) {
         shared_edited(names).erase(std::find(names.begin(), names.end(), "c7"));
         names.insert(names.begin(), "f");
         names.insert(std::find(names.begin(), names.end(), "c10") + 1, "a");
         std::iter_swap(std::find(names.begin(), names.end(), "c11"),
                        std::find(names.begin(), names.end(), "c12"));
         *std::find(names.begin(), names.end(), "c13") = "x13";
         return names;
       }},
      {"sqlite", servers::sqlite_rules(), '"', shared_edits('"'),
       [](Names names) {
         shared_edited(names).erase(std::find(names.begin(), names.end(), "c7"));
         return names;
       }},
      // quoted names keep their case: "C7" is no column, and "C9" is a new one
      {"postgresql", servers::postgresql_rules(), '"', shared_edits('"'),
       [](Names names) {
         shared_edited(names).push_back("C9");
         return names;
       }},
  };
}

// CREATE TABLE t (id), then `added` columns one ALTER TABLE each, the edits half way.
std::string dump_of(const Server& server) {
  std::string dump = "CREATE TABLE t (id int);\n";
  for (int number = 0; number < added; ++number) {
    if (number == edits_at) dump += server.edits;
    dump += alter("ADD COLUMN " + column(number) + " int");
  }
  return dump;
}

Names expected_of(const Server& server) {
  Names names{"id"};
  for (int number = 0; number < edits_at; ++number) names.push_back(column(number));
  names = server.edited(names);
  for (int number = edits_at; number < added; ++number) names.push_back(column(number));
  return names;
}

Names names_of(TextReader& file, const ddl::DialectRules& rules, ddl::DumpIndex* index) {
  ddl::DumpReader reader(file, rules, "dump.sql", index);
  reader.list_tables([](const std::string&) {});
  const std::shared_ptr<const ddl::Table> table = reader.find_table("t");
  Names names;
  if (table) {
    for (const ddl::Column& found : table->columns) names.push_back(found.name);
  }
  return names;
}

// A dump of many ALTER TABLE statements, read whole and by the index (which hands them over a
// part at a time): every column in its place, by each server's rules of letter case.
TEST(AlteredColumns, TwentyThousandAltersLeaveEveryColumnInItsPlace) {
  testing::ScratchDirectory dir;
  for (const Server& server : servers_of_the_test()) {
    SCOPED_TRACE(server.name);
    const std::string dump = dump_of(server);
    const Names expected = expected_of(server);
    const auto in_memory = TextReader::from_text(dump);
    EXPECT_EQ(names_of(*in_memory, server.rules, nullptr), expected);

    const std::string path = dir.write("dump.sql", dump);
    const timespec a_minute_ago[2] = {{std::time(nullptr) - 60, 0}, {std::time(nullptr) - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), a_minute_ago, 0), 0);
    const auto file = TextReader::open(path);
    ASSERT_NE(file, nullptr);
    ddl::DumpIndex index;
    EXPECT_EQ(names_of(*file, server.rules, &index), expected);
    ASSERT_TRUE(index.describes(file->stamp()));
    EXPECT_EQ(names_of(*file, server.rules, &index), expected);  // by the index
  }
}

}  // namespace
}  // namespace tablewright
