/*
 * Checks how a mistyped name is turned into a "Did you mean" sentence. A CloseNames is made for
 * the typed name, is offered the known names one by one, and then gives the sentence, or a
 * fallback when none came close. Order matters, since names equally close are listed as they were
 * offered. The edit count used for measuring is tested by itself.
 */
#include "dialect_mode/close_names.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace tablewright {
namespace {

struct Offered {
  const char* what;
  std::string typed;
  std::vector<std::string> names;
  std::string suggestion;
};

// Each call starts with a new CloseNames, so nothing offered in one case can reach the next.
std::string suggested(const std::string& typed, const std::vector<std::string>& names,
                      std::string_view fallback = {}) {
  CloseNames close(typed);
  for (const std::string& name : names) close.offer(name);
  return close.suggestion(fallback);
}

TEST(CloseNames, KeepsTheNamesAFewEditsAwayOrBegunByTheTypedOneClosestFirst) {
  // For "item", both items and stem are one edit away and keep their offered order, item_s is two
  // away, and items_archive, though offered first, comes last because only its start matches. The
  // start counts one way only: "ord" finds orders, but "orders_2024" does not.
  const std::vector<Offered> cases = {
      {"another letter case", "ORDERS", {"orders", "people"}, " Did you mean: orders?"},
      {"a letter dropped", "custmers", {"orders", "customers"}, " Did you mean: customers?"},
      {"two letters swapped count as one edit", "ordres", {"people", "orders"},
       " Did you mean: orders?"},
      {"swapped in a short name", "emial", {"id", "email", "mail", "name"},
       " Did you mean: email?"},
      {"a letter added and one changed", "peoplle", {"people", "peoples", "purple"},
       " Did you mean: people, peoples?"},
      {"the start of a name", "ord", {"people", "order_lines", "orders"},
       " Did you mean: orders, order_lines?"},
      {"closest first, equals in the order offered", "item",
       {"items_archive", "items", "stem", "item_s"},
       " Did you mean: items, stem, item_s, items_archive?"},
      {"a schema-qualified name by its last part", "orders",
       {"shop.orders", "archive.Orders_old", "shop.people"},
       " Did you mean: shop.orders, archive.Orders_old?"},
      {"a schema typed is compared whole", "shop.ordres", {"shop.orders", "orders"},
       " Did you mean: shop.orders?"},
      // One edit is all that a short name may be off by: "id" is no suggestion for "ab".
      {"nothing close", "zqx", {"id", "orders", "people"}, ""},
      {"a name of one letter only in another letter case", "e", {"k", "E", "e_mail"},
       " Did you mean: E, e_mail?"},
      {"within a name is not close", "line", {"order_lines", "Lines"}, " Did you mean: Lines?"},
      {"a name longer than every offered one", "orders_2024", {"orders", "order"}, ""},
      {"nothing typed", "", {"orders", "people"}, ""},
      {"nothing offered", "orders", {}, ""},
      // Only ASCII letters change case: other bytes of UTF-8 must match as they are.
      {"letters beyond ASCII", "\xc3\xa9t\xc3\xa9", {"\xc3\x89T\xc3\x89", "\xc3\xa9T\xc3\xa9"},
       " Did you mean: \xc3\xa9T\xc3\xa9?"},
  };
  for (const Offered& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(suggested(row.typed, row.names), row.suggestion);
  }
}

TEST(CloseNames, ListsAtMostFiveNamesAndMarksThatThereAreMore) {
  std::vector<std::string> names;
  // All five are one letter longer than "t_", so they are equally close and only the order of
  // offering ranks them.
  for (char c = 'a'; c <= 'e'; ++c) names.push_back(std::string("t_") + c);
  const std::string five = " Did you mean: t_a, t_b, t_c, t_d, t_e";
  EXPECT_EQ(suggested("t_", names), five + "?");
  // A name that does not come close is no reason for the mark.
  names.push_back("people");
  EXPECT_EQ(suggested("t_", names), five + "?");
  names.push_back("t_f");
  // t_f is as close as the five before it, so it displaces none of them and only adds the mark.
  EXPECT_EQ(suggested("T_", names), five + ", ...?");
  // A closer name offered late takes the place of the farthest.
  names.push_back("T_");
  // T_ differs in letter case alone and goes first. Of the equally close names, t_e was the last
  // one kept, so it is the one to fall out.
  EXPECT_EQ(suggested("t_", names), " Did you mean: T_, t_a, t_b, t_c, t_d, ...?");
}

TEST(EditDistance, CountsEditsAndStopsBeyondTheMost) {
  // Each row holds two texts, the most edits of interest and the expected count. Anything beyond
  // the most comes back as one more than it: "abcdef" to "uvwxyz" takes 6 edits but gives 3 when
  // the most is 2. "ca" to "abc" is 3, as letters once swapped are not edited again.
  const std::vector<std::tuple<std::string, std::string, std::size_t, std::size_t>> cases = {
      {"orders", "orders", 3, 0}, {"ordres", "orders", 3, 1}, {"", "abc", 3, 3},
      {"abc", "", 2, 3},          {"kitten", "sitting", 3, 3}, {"ca", "abc", 3, 3},
      {"abcdef", "ab", 3, 4},     {"abcdef", "uvwxyz", 2, 3},
  };
  for (const auto& [a, b, most, edits] : cases) {
    SCOPED_TRACE(a + " to " + b);
    EXPECT_EQ(edit_distance(a, b, most), edits);
    // The count must not depend on which text comes first.
    EXPECT_EQ(edit_distance(b, a, most), edits);
  }
}

TEST(CloseNames, GivesTheFallbackOnlyWhenNoNameCameClose) {
  const std::vector<std::string> names = {"orders", "people"};
  // The fallback is passed without a leading space and comes back with one, like the suggestions,
  // so a caller can append either to a sentence.
  EXPECT_EQ(suggested("zip", names, "Its tables: orders, people."), " Its tables: orders, people.");
  EXPECT_EQ(suggested("peo", names, "Its tables: orders, people."), " Did you mean: people?");
}

}  // namespace
}  // namespace tablewright
