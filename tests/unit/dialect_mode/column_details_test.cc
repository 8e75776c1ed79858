/*
 * Checks the text that a value prompt shows about a column: its type, NOT NULL, its members, its
 * reference and its default. The first test reads the table t out of a small dump with the rules
 * of one server and compares the hint of each column with the text expected. The second skips the
 * dump and fills in a column by hand, so that the shortening of long member lists is tested alone.
 */
#include "dialect_mode/column_details.h"

#include "dialect_mode/value_prompt.h"
#include "dump_reading.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tablewright {
namespace {

using Hints = std::vector<std::pair<std::string, std::string>>;

struct Dumped {
  const char* what;
  // Held by reference and not copied, so the rules must outlive the list of cases.
  const ddl::DialectRules& rules;
  std::string dump;
  Hints hints;  // each column of the table t, and what its value prompt tells of it
};

// The hint keeps to what the dump says. A default is cut after 48 characters and ends in three
// dots, an ON UPDATE clause is left out of it, and a reference that names no column, as in
// REFERENCES parent, is told without one. SQLite's INTEGER PRIMARY KEY counts as NOT NULL and
// still takes an empty answer, because the server numbers the row itself.
TEST(ColumnDetails, ThePromptTellsNotNullTheMembersTheReferenceAndTheDefaultAsWritten) {
  const std::vector<Dumped> cases = {
      {"pg_dump's enums, keys and defaults", servers::postgresql_rules(),
       "CREATE TYPE public.status AS ENUM ('new', 'paid', 'sent');\n"
       "CREATE TYPE public.colour AS ENUM ('a', 'b', 'c', 'd', 'e', 'f', 'g', 'h');\n"
       "CREATE TABLE public.t (\n"
       "    id integer NOT NULL,\n"
       "    state public.status DEFAULT 'new'::public.status NOT NULL,\n"
       "    colour public.colour,\n"
       "    customer integer,\n"
       "    note text DEFAULT 'a default far longer than any prompt shows of it'::text,\n"
       "    odd text DEFAULT E'line\\nbreak'\n"
       ");\n"
       "ALTER TABLE ONLY public.t ADD CONSTRAINT t_fk FOREIGN KEY (customer)"
       " REFERENCES public.customers(id);\n",
       {{"id", "(datatype integer, NOT NULL)"},
        {"state",
         "(datatype public.status, NOT NULL, one of new, paid, sent, empty for DEFAULT "
         "'new'::public.status)"},
        {"colour", "(datatype public.colour, one of a, b, c and 5 more, empty for NULL)"},
        {"customer", "(datatype integer, references customers (id), empty for NULL)"},
        {"note",
         "(datatype text, empty for DEFAULT 'a default far longer than any prompt shows of i...)"},
        // a line break of the dump never breaks the prompt's line
        {"odd", "(datatype text, empty for DEFAULT 'line\\x0abreak')"}}},
      // The type writes the members out already: they are not told twice.
      {"mariadb-dump's enums, sets and foreign keys", servers::mariadb_rules(),
       "CREATE TABLE `t` (\n"
       "  `state` enum('new','paid') NOT NULL DEFAULT 'new',\n"
       "  `tags` set('a','b') DEFAULT NULL,\n"
       "  `made` timestamp NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp(),\n"
       "  `cust` int(11) DEFAULT NULL,\n"
       "  CONSTRAINT `fk` FOREIGN KEY (`cust`) REFERENCES `customers` (`id`) ON DELETE CASCADE\n"
       ") ENGINE=InnoDB;\n",
       {{"state", "(datatype enum('new','paid'), NOT NULL, empty for DEFAULT 'new')"},
        {"tags", "(datatype set('a','b'), empty for DEFAULT NULL)"},
        {"made", "(datatype timestamp, NOT NULL, empty for DEFAULT current_timestamp())"},
        {"cust", "(datatype int(11), references customers (id), empty for DEFAULT NULL)"}}},
      {"sqlite's references by the key of the table", servers::sqlite_rules(),
       "CREATE TABLE t (id INTEGER PRIMARY KEY, p INTEGER NOT NULL REFERENCES parent,"
       " at TEXT DEFAULT (datetime('now')));\n",
       {{"id", "(datatype INTEGER, NOT NULL, empty for DEFAULT)"},
        {"p", "(datatype INTEGER, NOT NULL, references parent)"},
        {"at", "(datatype TEXT, empty for DEFAULT (datetime('now')))"}}},
  };
  for (const Dumped& row : cases) {
    SCOPED_TRACE(row.what);
    const ddl::Table table = testing::table_of(row.rules, row.dump, "t");
    Hints hints;
    for (const ddl::Column& column : table.columns) {
      hints.emplace_back(column.name, type_hint(column));
    }
    // The whole list is compared at once, so a column that is missing, added or out of the dump's
    // order fails as well as a wrong hint.
    EXPECT_EQ(hints, row.hints);
  }
}

// Five members are the most that are written out. With six, a, b and c are shown and the rest
// counted, 6 - 3 = 3 more. A control character in a member comes out as its hex code, so a tab
// becomes \x09 and the prompt stays on one line.
TEST(ColumnDetails, ListsFiveMembersWholeAndOfMoreTheFirstThree) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"only"}, "one of only"},
      {{"a", "b", "c", "d", "e"}, "one of a, b, c, d, e"},
      {{"a", "b", "c", "d", "e", "f"}, "one of a, b, c and 3 more"},
      {{"tab\there", "b"}, "one of tab\\x09here, b"},
  };
  for (const auto& [members, detail] : cases) {
    SCOPED_TRACE(detail);
    ddl::Column column;
    column.type_class = ddl::TypeClass::enumeration;
    column.notes.change().members = members;
    EXPECT_EQ(members_detail(column), detail);
    column.member_set = true;
    // For a set, where a value may hold several members, the text differs in its first word alone.
    // Dropping the three letters of "one" turns "one of a, b" into "any of a, b".
    EXPECT_EQ(members_detail(column), "any" + detail.substr(3));
  }
}

}  // namespace
}  // namespace tablewright
