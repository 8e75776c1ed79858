#include "ddl/unlisted_tables.h"

#include "platform/screen_text.h"

#include <algorithm>
#include <utility>

namespace tablewright::ddl {

bool holds_line_break(std::string_view text) {
  // A search for a set of characters would look the set up for every character of the name.
  return std::any_of(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; });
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
