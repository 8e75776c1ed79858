/*
 * Compares matching_names with a table of expected results. A name matches when it begins with the
 * typed word, upper and lower case being different, and an empty word matches every name. A
 * repeated name appears once, at the place of its first copy.
 */
#include "platform/completions.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tablewright {
namespace {

using Names = std::vector<std::string>;
using Views = std::vector<std::string_view>;

struct Matching {
  Names names;
  std::string word;
  // These views point at string literals, so they stay valid while the table is copied.
  Views matches;
};

TEST(MatchingNames, AreTheNamesThatBeginWithTheWordEachOnceInTheOrderFirstMet) {
  const std::vector<Matching> cases = {
      {{"price_net", "sku", "price_gross", "price_net", "title"},
       "pr",
       {"price_net", "price_gross"}},
      {{"id", "Name", "id"}, "", {"id", "Name"}},
      {{"id", "Name", "id"}, "n", {}},
      {{"order", "orders", "order"}, "order", {"order", "orders"}},
      {{"a"}, "ab", {}},
      {{}, "", {}},
  };
  for (const Matching& row : cases) {
    SCOPED_TRACE("word \"" + row.word + "\"");
    EXPECT_EQ(matching_names(row.names, row.word), row.matches);
  }
}

}  // namespace
}  // namespace tablewright
