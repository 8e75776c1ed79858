#include "ddl/unlisted_tables.h"

#include "platform/screen_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace tablewright::ddl {

namespace {

constexpr std::uint64_t each_byte = 0x0101010101010101ULL;

// The high bit of each byte of `word` that is `c`, with no carry between the bytes.
constexpr std::uint64_t bytes_equal(std::uint64_t word, unsigned char c) {
  const std::uint64_t differ = word ^ (each_byte * c);
  const std::uint64_t nonzero = ((differ & (0x7F * each_byte)) + 0x7F * each_byte) | differ;
  return ~nonzero & (0x80 * each_byte);
}

}  // namespace

bool holds_line_break(std::string_view text) {
  // Eight characters a step, the last step overlapping the one before; a name shorter than
  // eight one character at a time.
  const auto breaks_in = [&text](std::size_t at) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, sizeof word);
    return (bytes_equal(word, '\n') | bytes_equal(word, '\r')) != 0;
  };
  if (text.size() < 8) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; });
  }
  for (std::size_t at = 0; text.size() - at > 8; at += 8) {
    if (breaks_in(at)) return true;
  }
  return breaks_in(text.size() - 8);
}

void UnlistedTables::leave_out(std::string_view path, int line, const std::string& listed,
                               std::string_view reason) {
  if (!names_.insert(listed).second) return;
  messages_.append(path).append(":").append(std::to_string(line)).append(": table ");
  messages_.append(one_line_form(listed)).append(" is not listed: ").append(reason);
  messages_.push_back('\n');
}

std::string UnlistedTables::take_messages() { return std::exchange(messages_, {}); }

}  // namespace tablewright::ddl
