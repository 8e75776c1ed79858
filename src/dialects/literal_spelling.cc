/*
 * Builds literal text byte by byte, keeping no state between calls; only the quote character is
 * escaped, so a backslash passes through unchanged.
 */
#include "dialects/literal_spelling.h"

#include <array>

namespace tablewright::dialects {

std::string quoted_doubling(std::string_view text, char quote) {
  std::string out(1, quote);
  for (const char ch : text) {
    // With quote ', it's becomes 'it''s'.
    if (ch == quote) out += quote;
    out += ch;
  }
  out += quote;
  return out;
}

std::string hex_digits(std::string_view bytes) {
  constexpr std::array<char, 16> digits{'0', '1', '2', '3', '4', '5', '6', '7',
                                        '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const char ch : bytes) {
    // Where char is signed, bytes from 0x80 up are negative and would index outside the table;
    // 0xAF gives "af".
    const auto byte = static_cast<unsigned char>(ch);
    out += digits[byte >> 4U];
    out += digits[byte & 0xFU];
  }
  return out;
}

}  // namespace tablewright::dialects
