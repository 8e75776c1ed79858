#include "ddl/unlisted_tables.h"

#include "platform/screen_text.h"

#include <utility>

namespace tablewright::ddl {

bool holds_line_break(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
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
