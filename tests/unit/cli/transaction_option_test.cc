/*
 * Checks the two steps that handle --transaction: taking the word out of the argument list, which
 * reports whether it was there, and then marking the parsed command line's settings. What remains
 * after the first step must be a list the classic rules can read.
 */
#include "cli/transaction_option.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tablewright {
namespace {

using Arguments = std::vector<std::string>;

TEST(TransactionOption, IsTakenOutFromAnywhereButTheProgramsName) {
  const Arguments classic = {"tw", "-i", "s.sql", "o.sql"};
  struct Taken {
    Arguments arguments;
    bool taken;
    Arguments rest;
  };
  const std::vector<Taken> cases = {
      {classic, false, classic},
      {{"tw", "--transaction", "-i", "s.sql", "o.sql"}, true, classic},
      {{"tw", "-i", "s.sql", "--transaction", "o.sql", "--transaction"}, true, classic},
      {{"--transaction", "-i", "s.sql", "o.sql"}, false, {"--transaction", "-i", "s.sql", "o.sql"}},
      // Only the whole word: anything else stays for the classic rules to refuse.
      {{"tw", "--transactions", "-i", "s.sql", "o.sql"}, false,
       {"tw", "--transactions", "-i", "s.sql", "o.sql"}},
  };
  for (const Taken& row : cases) {
    // A copy, because the option is removed from the list in place. Repeated words all go, and the
    // other arguments keep their order.
    Arguments arguments = row.arguments;
    SCOPED_TRACE(::testing::PrintToString(arguments));
    EXPECT_EQ(take_transaction_option(arguments), row.taken);
    EXPECT_EQ(arguments, row.rest);
  }
}

TEST(TransactionOption, SetsTheRunForOneTransaction) {
  CommandLine line;
  // An output file is named because a transaction needs one.
  line.settings.out = "o.sql";
  apply_transaction_option(line);
  EXPECT_TRUE(line.settings.transaction);
}

}  // namespace
}  // namespace tablewright
