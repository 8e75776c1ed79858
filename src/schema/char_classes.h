#pragma once

#include <array>
#include <cstddef>

namespace tablewright {

/// How the word reader treats each byte. Carriage returns and Ctrl-Z never reach it: the text
/// stream has dropped them.
enum class CharClass : unsigned char {
  skipped,         ///< control bytes and bytes 0x80 to 0xFF: passed over, never end a word
  white_space,     ///< ends a word when it comes right after a word character, else passed over
  word_character,  ///< 0x21 to 0x7E except '-' and '/': stored in the word
  dash,            ///< may open a line comment
  slash,           ///< may open a block comment
};

/// The class of every byte.
inline constexpr std::array<CharClass, 256> char_classes = [] {
  std::array<CharClass, 256> classes{};
  for (int ch = 0; ch < 256; ++ch) {
    CharClass& kind = classes[static_cast<std::size_t>(ch)];
    if (ch == ' ' || (ch >= '\t' && ch <= '\r')) {
      kind = CharClass::white_space;
    } else if (ch == '-') {
      kind = CharClass::dash;
    } else if (ch == '/') {
      kind = CharClass::slash;
    } else if (ch >= 0x21 && ch <= 0x7E) {
      kind = CharClass::word_character;
    } else {
      kind = CharClass::skipped;
    }
  }
  return classes;
}();

/// The class of `ch`.
inline CharClass class_of(char ch) { return char_classes[static_cast<unsigned char>(ch)]; }

}  // namespace tablewright
