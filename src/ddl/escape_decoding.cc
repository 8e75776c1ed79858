/*
 * Turns escaped text into the characters it stands for, in two independent ways: one escape at a
 * time appended to a caller's string, or a whole name in one pass from left to right. The second
 * reads hexadecimal digits into a code point, then writes that as UTF-8.
 */
#include "ddl/escape_decoding.h"

#include <cstddef>

namespace tablewright::ddl {
namespace {

// Appends the UTF-8 of the code point `code`.
void append_utf8(unsigned long code, std::string& out) {
  // The highest bits go into the lead byte and each later byte takes six more: 0xE9 is below
  // 0x800, so it becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// Reads the `count` hexadecimal digits at `at` of `text` into `code`; false unless all are there.
bool hex_digits(std::string_view text, std::size_t at, std::size_t count, unsigned long& code) {
  // Digits cut off by the end of the text fail here, before any character is read.
  if (at + count > text.size()) return false;
  code = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    int digit = 0;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    code = code * 16 + static_cast<unsigned long>(digit);
  }
  return true;
}

}  // namespace

void append_unescaped(int c, std::string& kept) {
  switch (c) {
    case 'n': kept.push_back('\n'); break;
    case 't': kept.push_back('\t'); break;
    case 'r': kept.push_back('\r'); break;
    case 'b': kept.push_back('\b'); break;
    case '0': kept.push_back('\0'); break;
    case 'Z': kept.push_back('\x1A'); break;
    // Both characters are kept, so a later pattern match can still tell an escaped wildcard from a
    // bare one.
    case '%':
    case '_': kept.push_back('\\'); kept.push_back(static_cast<char>(c)); break;
    default: kept.push_back(static_cast<char>(c)); break;
  }
}

std::string unicode_unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned long code = 0;
    if (text[i] != '\\') {
      out.push_back(text[i]);
    } else if (i + 1 < text.size() && text[i + 1] == '\\') {
      // Taking the pair together keeps its second backslash from starting an escape: \\0041 gives
      // \0041, not \A.
      out.push_back('\\');
      ++i;
    } else if (i + 1 < text.size() && text[i + 1] == '+' && hex_digits(text, i + 2, 6, code)) {
      append_utf8(code, out);
      // The loop's own step adds one more, passing all eight characters of \+0000E9; the
      // four-digit form below likewise passes five.
      i += 7;
    } else if (hex_digits(text, i + 1, 4, code)) {
      append_utf8(code, out);
      i += 4;
    } else {
      // Only the backslash is used up, so the characters after it are read as ordinary text.
      out.push_back('\\');
    }
  }
  return out;
}

}  // namespace tablewright::ddl
