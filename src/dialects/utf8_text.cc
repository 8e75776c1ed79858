#include "dialects/utf8_text.h"

#include "platform/utf8.h"

namespace tablewright::dialects {
namespace {

std::string shown_cut(std::string_view text, std::size_t most_characters) {
  std::string out;
  std::size_t characters = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (characters == most_characters) {
      out += "...";
      break;
    }
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t length = utf8_sequence_length(text, at);
    if (length == 0 || is_control_character(text, at, length)) {
      append_hex_byte(out, byte);
      ++at;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
    ++characters;
  }
  return out;
}

}  // namespace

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

std::string shown(std::string_view text) { return shown_cut(text, 40); }

std::string one_line(std::string_view text) { return shown_cut(text, text.size()); }

}  // namespace tablewright::dialects
