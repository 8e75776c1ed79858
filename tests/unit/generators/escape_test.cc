#include "generators/escape.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tablewright {
namespace {

std::string repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

std::string every_byte_but_quote_and_backslash() {
  std::string text;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != '\'' && byte != '\\') text.push_back(static_cast<char>(byte));
  }
  return text;
}

TEST(Addslash, PutsABackslashBeforeQuotesAndBackslashesOnly) {
  struct {
    const char* what;
    std::string text;
    std::string escaped;
  } const cases[] = {
      {"empty", "", ""},
      {"plain text", "Smith 42", "Smith 42"},
      {"one quote", "O'Brien", "O\\'Brien"},
      {"one backslash", "a\\b", "a\\\\b"},
      {"backslash then quote", "\\'", "\\\\\\'"},
      {"quotes side by side", "''", "\\'\\'"},
      {"quote at both ends", "'x'", "\\'x\\'"},
      {"double quote stays", "say \"hi\"", "say \"hi\""},
      {"every other byte stays", every_byte_but_quote_and_backslash(),
       every_byte_but_quote_and_backslash()},
      {"a NUL inside is kept", std::string("a\0'b", 4), std::string("a\0\\'b", 5)},
      {"253 quotes and backslashes give 506 characters", repeat("'\\", 126) + "'",
       repeat("\\'\\\\", 126) + "\\'"},
      {"no length limit", repeat("'", 5000), repeat("\\'", 5000)},
  };
  for (const auto& c : cases) EXPECT_EQ(addslash(c.text), c.escaped) << c.what;
}

TEST(Addslash, EscapesItsOwnResultAgain) {
  EXPECT_EQ(addslash(addslash("'\\")), "\\\\\\'\\\\\\\\");
}

}  // namespace
}  // namespace tablewright
