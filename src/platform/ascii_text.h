#pragma once

#include <cstddef>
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

/// `text` with its ASCII letters in lower case.
inline std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = ascii_lower(c);
  return lower;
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
