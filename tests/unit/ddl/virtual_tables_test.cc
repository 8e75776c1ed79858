#include "ddl/virtual_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tablewright {
namespace {

// The bookkeeping tables of the virtual tables noted so far, in any letter case, and names
// that only look like them: a suffix of another module, no suffix, no underscore.
TEST(ShadowTables, TellsAModulesBookkeepingByTheNameBeforeAnUnderscore) {
  ddl::ShadowTables shadows;
  EXPECT_FALSE(shadows.has("f_data"));
  shadows.note("F", "fts5");
  shadows.note("my_docs", "fts4");
  shadows.note("spots", "rtree");
  shadows.note("g", "mine");
  shadows.note("_", "fts5");
  struct Case {
    std::string name;
    bool bookkeeping;
  };
  const std::vector<Case> cases = {
      {"f_data", true},      {"F_IDX", true},         {"f_config", true},
      {"f_content", true},   {"f_docsize", true},     {"f_segdir", false},
      {"f_", false},         {"f", false},            {"fdata", false},
      {"my_docs_segdir", true}, {"MY_DOCS_stat", true}, {"my_data", false},
      {"my_docs_data", false}, {"spots_node", true},  {"spots_rowid", true},
      {"spots_parent", true}, {"spots_data", false},  {"g_anything", true},
      {"g_", false},         {"gg_x", false},         {"__data", true},
      {"x_f_data", false},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(shadows.has(test.name), test.bookkeeping) << test.name;
  }
  shadows.clear();
  EXPECT_FALSE(shadows.has("f_data"));
}

}  // namespace
}  // namespace tablewright
