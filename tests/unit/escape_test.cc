/*
 * Compares addslash with hand-written results, one test per table row, and then runs it on its own
 * output. Long expected strings are built by loops that must follow the same order as the loop
 * that builds their input.
 */
#include "generators/escape.h"

#include <gtest/gtest.h>

#include <string>

namespace tablewright {
namespace {

struct EscapeCase {
  const char* what;
  std::string text;
  std::string escaped;
};

class Addslash : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(Addslash, PutsABackslashBeforeQuotesAndBackslashesOnly) {
  EXPECT_EQ(addslash(GetParam().text), GetParam().escaped) << GetParam().what;
}

// Holds 253 characters, the values 1 to 255 less the two escaped ones. Zero is left out because a
// separate row covers it.
const std::string every_byte_but_quote_and_backslash = [] {
  std::string text;
  for (int byte = 1; byte < 256; ++byte) {
    if (byte != '\'' && byte != '\\') text.push_back(static_cast<char>(byte));
  }
  return text;
}();

// The row with a NUL passes explicit lengths, 4 and 5, because a std::string built from a bare
// literal would stop at the NUL and lose the quote after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Addslash,
    ::testing::Values(
        EscapeCase{"empty", "", ""},
        EscapeCase{"plain text", "Smith 42", "Smith 42"},
        EscapeCase{"one quote", "O'Brien", "O\\'Brien"},
        EscapeCase{"one backslash", "a\\b", "a\\\\b"},
        EscapeCase{"backslash then quote", "\\'", "\\\\\\'"},
        EscapeCase{"quotes side by side", "''", "\\'\\'"},
        EscapeCase{"quote at both ends", "'x'", "\\'x\\'"},
        EscapeCase{"double quote stays", "say \"hi\"", "say \"hi\""},
        EscapeCase{"every other byte stays", every_byte_but_quote_and_backslash,
                   every_byte_but_quote_and_backslash},
        EscapeCase{"a NUL inside is kept", std::string("a\0'b", 4), std::string("a\0\\'b", 5)},
        EscapeCase{"253 quotes and backslashes give 506 characters",
                   [] {
                     std::string text;
                     for (int i = 0; i < 253; ++i) text += i % 2 ? '\\' : '\'';
                     return text;
                   }(),
                   [] {
                     std::string text;
                     // The parity test must match the input's: even positions hold quotes, odd
                     // ones backslashes, and each becomes two characters, so 253 give 506.
                     for (int i = 0; i < 253; ++i) text += i % 2 ? "\\\\" : "\\'";
                     return text;
                   }()},
        EscapeCase{"no length limit", std::string(5000, '\''),
                   [] {
                     std::string text;
                     for (int i = 0; i < 5000; ++i) text += "\\'";
                     return text;
                   }()}));

TEST(Addslash, EscapesItsOwnResultAgain) {
  // The first pass turns the two characters into four, \'\\, and the second escapes each of those
  // again, giving eight.
  EXPECT_EQ(addslash(addslash("'\\")), "\\\\\\'\\\\\\\\");
}

}  // namespace
}  // namespace tablewright
