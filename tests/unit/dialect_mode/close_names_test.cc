#include "dialect_mode/close_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tablewright {
namespace {

struct Offered {
  const char* what;
  std::string typed;
  std::vector<std::string> names;
  std::string suggestion;
};

std::string suggested(const std::string& typed, const std::vector<std::string>& names,
                      std::string_view fallback = {}) {
  CloseNames close(typed);
  for (const std::string& name : names) close.offer(name);
  return close.suggestion(fallback);
}

TEST(CloseNames, KeepsTheNamesThatHoldTheTypedOneInAnyLetterCaseInTheOrderOffered) {
  const std::vector<Offered> cases = {
      {"another letter case", "ORDERS", {"orders", "people"}, " Did you mean: orders?"},
      {"the start of a name", "ord", {"people", "orders", "order_lines"},
       " Did you mean: orders, order_lines?"},
      {"text within a name", "line", {"order_lines", "Lines", "people"},
       " Did you mean: order_lines, Lines?"},
      {"a schema-qualified name", "orders", {"shop.orders", "archive.Orders_old"},
       " Did you mean: shop.orders, archive.Orders_old?"},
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

TEST(CloseNames, ListsAtMostEightNamesAndMarksThatThereAreMore) {
  std::vector<std::string> names;
  for (char c = 'a'; c <= 'h'; ++c) names.push_back(std::string("t_") + c);
  const std::string eight = " Did you mean: t_a, t_b, t_c, t_d, t_e, t_f, t_g, t_h";
  EXPECT_EQ(suggested("t_", names), eight + "?");
  // A name that does not come close is no reason for the mark.
  names.push_back("people");
  EXPECT_EQ(suggested("t_", names), eight + "?");
  names.push_back("t_i");
  EXPECT_EQ(suggested("T_", names), eight + ", ...?");
}

TEST(CloseNames, GivesTheFallbackOnlyWhenNoNameCameClose) {
  const std::vector<std::string> names = {"orders", "people"};
  EXPECT_EQ(suggested("zip", names, "Its tables: orders, people."), " Its tables: orders, people.");
  EXPECT_EQ(suggested("peo", names, "Its tables: orders, people."), " Did you mean: people?");
}

}  // namespace
}  // namespace tablewright
