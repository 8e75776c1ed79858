#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright {

/// `c` in lower case when it is an ASCII capital letter; any other byte as it is.
constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

/// `c` in upper case when it is an ASCII small letter; any other byte as it is.
constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/// The eight characters of `word` with their ASCII capitals made small, as `ascii_lower` makes
/// them one at a time: a byte is a capital where its low seven bits reach 'A' but not past 'Z'
/// and its top bit is clear.
constexpr std::uint64_t ascii_lower_word(std::uint64_t word) {
  constexpr std::uint64_t each_byte = 0x0101010101010101ULL;
  const std::uint64_t low_bits = word & (0x7F * each_byte);
  const std::uint64_t from_a = low_bits + (0x80 - 'A') * each_byte;
  const std::uint64_t past_z = low_bits + (0x80 - 'Z' - 1) * each_byte;
  const std::uint64_t capitals = (from_a ^ past_z) & ~word & (0x80 * each_byte);
  return word | capitals >> 2;
}

/// `ascii_lower_word` as an object, which a template it is handed to inlines.
inline constexpr auto lower_word = [](std::uint64_t word) { return ascii_lower_word(word); };

/// Makes the ASCII capitals of `text` small, eight characters at a time.
inline void make_ascii_lower(std::string& text) {
  std::size_t at = 0;
  const auto lower_word_at = [&text](std::size_t from) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + from, 8);
    word = ascii_lower_word(word);
    std::memcpy(text.data() + from, &word, 8);
  };
  for (; text.size() - at >= 8; at += 8) lower_word_at(at);
  if (at == text.size()) return;
  // The last eight characters, some made small already: making them small again keeps them.
  if (text.size() >= 8) {
    lower_word_at(text.size() - 8);
    return;
  }
  for (; at < text.size(); ++at) text[at] = ascii_lower(text[at]);
}

/// `text` with its ASCII letters in lower case.
inline std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  make_ascii_lower(lower);
  return lower;
}

/// Whether `ch` is an ASCII letter, A to Z or a to z.
constexpr bool is_ascii_letter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}

/// Whether `ch`, a character or a reader's character code, is an ASCII digit, 0 to 9.
constexpr bool is_digit(int ch) { return ch >= '0' && ch <= '9'; }

/// Whether `ch` is a blank: a space or a tab.
inline bool is_blank(char ch) { return ch == ' ' || ch == '\t'; }

/// `text` without the blanks at its ends.
inline std::string_view without_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

/// The `items` one after the other, with `between` between each two.
inline std::string joined(const std::vector<std::string>& items, std::string_view between) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += between;
    text += items[i];
  }
  return text;
}

/// Whether `a` and `b` are the same text, ASCII letters compared without their case.
inline bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;  // the common case of keywords in capitals, in one comparison
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace tablewright
