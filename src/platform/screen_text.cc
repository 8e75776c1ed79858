#include "platform/screen_text.h"

#include "platform/byte_vectors.h"
#include "platform/utf8.h"

#include <cstring>

namespace tablewright {

std::string screen_form(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = utf8_sequence_length(text, at);
    if (text[at] == '\n') {
      out += '\n';
      ++at;
    } else if (length == 0 || is_control_character(text, at, length)) {
      // The bytes after the first are looked at again, so a C1 character shows both of its own.
      append_hex_byte(out, static_cast<unsigned char>(text[at]));
      ++at;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}

std::string one_line_form(std::string_view text) {
  std::string out;
  for (std::size_t line_feed = text.find('\n'); line_feed != std::string_view::npos;
       line_feed = text.find('\n')) {
    out += screen_form(text.substr(0, line_feed));
    append_hex_byte(out, '\n');
    text.remove_prefix(line_feed + 1);
  }
  return out + screen_form(text);
}

bool shows_as_it_is(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    // Printable ASCII and line feeds, the bulk of any listing, sixteen at a time.
    while (at + sizeof(Bytes) <= text.size()) {
      Bytes bytes;
      std::memcpy(&bytes, text.data() + at, sizeof bytes);
      if (bits_of(((bytes >= 0x20) & (bytes != 0x7F)) | (bytes == '\n')) != 0xFFFF) break;
      at += sizeof(Bytes);
    }
    if (at == text.size()) break;
    const auto byte = static_cast<unsigned char>(text[at]);
    if ((byte >= 0x20 && byte < 0x7F) || byte == '\n') {
      ++at;
      continue;
    }
    const std::size_t length = utf8_sequence_length(text, at);
    if (length == 0 || is_control_character(text, at, length)) return false;
    at += length;
  }
  return true;
}

}  // namespace tablewright
