/*
 * Checks that screen_form writes control characters and bytes that are not valid UTF-8 as \xNN,
 * and leaves line feeds and other valid text alone. shows_as_it_is must agree with it, being true
 * just when the form equals the text.
 */
#include "platform/screen_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tablewright {
namespace {

TEST(ScreenText, ControlCharactersAndBytesThatAreNotUtf8AreShownEscapedLineFeedsKept) {
  struct Row {
    std::string text;
    std::string shown;
  };
  // In the c1 row, C2 9B is well-formed UTF-8 but encodes the control U+009B, so both bytes are
  // escaped, while C2 A0 is kept. A literal is split after \x9b because the 2 would otherwise join
  // the escape.
  const Row rows[] = {
      {"plain names\nand lines\n", "plain names\nand lines\n"},
      {"caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe6\x97\xa5 \xf0\x9f\x98\x80"},
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
      {"\x1b[2J", "\\x1b[2J"},
      {"tab\tcr\rdel\x7f", "tab\\x09cr\\x0ddel\\x7f"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"c1 \xc2\x9b" "2J and \xc2\xa0", "c1 \\xc2\\x9b2J and \xc2\xa0"},
      {"latin1 caf\xe9", "latin1 caf\\xe9"},
      {"cut \xe6\x97", "cut \\xe6\\x97"},
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      // Long enough for whole blocks of plain text before and after what must be escaped.
      {std::string(40, 'a') + "\n" + std::string(40, 'b'),
       std::string(40, 'a') + "\n" + std::string(40, 'b')},
      {std::string(40, 'a') + "\x1b" + std::string(20, 'b'),
       std::string(40, 'a') + "\\x1b" + std::string(20, 'b')},
      {std::string(20, 'a') + "\xc3\xbc" + std::string(30, 'b') + "\x07",
       std::string(20, 'a') + "\xc3\xbc" + std::string(30, 'b') + "\\x07"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.shown);
    EXPECT_EQ(screen_form(row.text), row.shown);
    EXPECT_EQ(shows_as_it_is(row.text), row.shown == row.text);
  }
}

}  // namespace
}  // namespace tablewright
