#include "platform/screen_text.h"

#include "platform/byte_vectors.h"
#include "platform/utf8.h"

#include <cstring>

namespace tablewright {

namespace {

// `text` with control characters and bytes that are not UTF-8 as \xNN, line feeds kept or not,
// cut after its first `most_characters` characters with "..." (an escaped byte counts as one).
std::string shown_text(std::string_view text, bool keep_line_feeds, std::size_t most_characters) {
  std::string out;
  out.reserve(text.size());
  std::size_t characters = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (characters == most_characters) {
      out += "...";
      break;
    }
    const std::size_t length = utf8_sequence_length(text, at);
    if (keep_line_feeds && text[at] == '\n') {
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
    ++characters;
  }
  return out;
}

}  // namespace

std::string screen_form(std::string_view text) { return shown_text(text, true, text.size()); }

std::string one_line_form(std::string_view text) { return shown_text(text, false, text.size()); }

std::string one_line_cut(std::string_view text, std::size_t most_characters) {
  return shown_text(text, false, most_characters);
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
