#include "dialects/utf8_text.h"

#include <array>

namespace tablewright::dialects {
namespace {

// The length of the well-formed sequence that starts at `at`, or 0 when there is none there.
std::size_t sequence_length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // The range the second byte must fall in rules out overlong forms, surrogates and values
  // above U+10FFFF; every later byte is a plain continuation byte.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

void append_hex_byte(std::string& out, unsigned char byte) {
  constexpr std::array<char, 16> digits{'0', '1', '2', '3', '4', '5', '6', '7',
                                        '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  out += "\\x";
  out += digits[byte >> 4U];
  out += digits[byte & 0xFU];
}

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
    const std::size_t length = sequence_length(text, at);
    if (length == 0 || byte < 0x20 || byte == 0x7F) {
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
    const std::size_t length = sequence_length(text, at);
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
