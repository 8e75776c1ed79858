#include "ddl/inherited_columns.h"

#include "servers/mariadb.h"
#include "servers/postgresql.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace tablewright {
namespace {

using Lines = std::vector<std::string>;
using Kind = ddl::ColumnSource::Kind;

// A column "name" that takes NULL, or "name!" that does not.
ddl::Column column(std::string name) {
  ddl::Column made;
  made.nullable = !name.ends_with('!');
  if (!made.nullable) name.pop_back();
  made.name = name;
  made.declared_type = "t";
  return made;
}

std::vector<ddl::Column> columns(const Lines& names) {
  std::vector<ddl::Column> made;
  for (const std::string& name : names) made.push_back(column(name));
  return made;
}

// Each column as "name" or "name!", and "+" where it is the table's own (declared "own").
Lines described(const std::vector<ddl::Column>& merged) {
  Lines lines;
  for (const ddl::Column& at : merged) {
    lines.push_back(at.name + (at.nullable ? "" : "!") + (at.declared_type == "own" ? "+" : ""));
  }
  return lines;
}

ddl::ColumnSource source(Kind kind, std::size_t position = 0) {
  ddl::ColumnSource made;
  made.kind = kind;
  made.position = position;
  return made;
}

struct Merge {
  const ddl::DialectRules& dialect;
  std::vector<ddl::ColumnSource> sources;
  std::vector<Lines> found;
  Lines own;
  Lines merged;
};

TEST(MergeSources, MergesEachNameIntoItsFirstColumnAndPutsEachLikeWhereItStands) {
  const ddl::DialectRules& pg = servers::postgresql_rules();
  const ddl::DialectRules& my = servers::mariadb_rules();
  const std::vector<Merge> cases = {
      // a parent's name met again is merged into the first; an own column into an inherited one
      {pg, {source(Kind::inherits), source(Kind::inherits)}, {{"a", "b"}, {"b!", "c"}}, {"c!", "d"},
       {"a", "b!", "c!", "d+"}},
      // letter case counts where the server's does
      {pg, {source(Kind::inherits)}, {{"a"}}, {"A", "a!"}, {"a!", "A+"}},
      {my, {source(Kind::like)}, {{"a", "B"}}, {"b!"}, {"a", "B", "b!+"}},
      // LIKE where it stands, several at one place in their order, after the inherited ones;
      // an own column of a LIKE's name is not merged into it
      {pg,
       {source(Kind::like, 2), source(Kind::inherits), source(Kind::like, 0),
        source(Kind::like, 2)},
       {{"l1"}, {"p"}, {"l0"}, {"l2", "x"}}, {"x", "y!"},
       {"p", "l0", "x+", "y!+", "l1", "l2"}},
  };
  for (const Merge& test : cases) {
    ddl::Table table;
    table.sources = test.sources;
    table.columns = columns(test.own);
    for (ddl::Column& own : table.columns) own.declared_type = "own";
    std::vector<std::vector<ddl::Column>> found;
    for (const Lines& names : test.found) found.push_back(columns(names));
    ddl::merge_sources(table, found, test.dialect);
    EXPECT_EQ(described(table.columns), test.merged);
    EXPECT_TRUE(table.sources.empty());
  }
}

}  // namespace
}  // namespace tablewright
