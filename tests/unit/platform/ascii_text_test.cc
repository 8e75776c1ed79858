// ASCII capitals are made small eight characters at a time; every byte, at every place of a
// word and of a tail shorter than a word, must come out as one made small by itself does.

#include "platform/ascii_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tablewright {
namespace {

TEST(AsciiText, CapitalsMadeSmallInWordsAsOneAtATime) {
  for (std::size_t size = 0; size <= 17; ++size) {
    for (std::size_t at = 0; at < size; ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        std::string text(size, 'Q');
        text[at] = static_cast<char>(byte);
        std::string expected = text;
        for (char& c : expected) c = ascii_lower(c);
        make_ascii_lower(text);
        ASSERT_EQ(text, expected) << size << " " << at << " " << byte;
      }
    }
  }
}

}  // namespace
}  // namespace tablewright
