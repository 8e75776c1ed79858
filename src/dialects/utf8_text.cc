#include "dialects/utf8_text.h"

#include "platform/screen_text.h"
#include "platform/utf8.h"

namespace tablewright::dialects {

std::size_t utf8_invalid_at(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = utf8_sequence_length(text, at);
    if (length == 0) return at;
    at += length;
  }
  return at;
}

std::size_t code_point_count(std::string_view text) {
  std::size_t count = 0;
  for (const char ch : text) {
    // Every code point has exactly one byte that is not a continuation byte.
    if ((static_cast<unsigned char>(ch) & 0xC0U) != 0x80U) ++count;
  }
  return count;
}

std::string shown(std::string_view text) { return one_line_cut(text, 40); }

std::string one_line(std::string_view text) { return one_line_form(text); }

}  // namespace tablewright::dialects
