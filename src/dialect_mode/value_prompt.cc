#include "dialect_mode/value_prompt.h"

#include "dialect_mode/column_details.h"
#include "dialect_mode/value_words.h"

namespace tablewright {

std::string type_hint(const ddl::Column& column) {
  std::string hint = "(datatype ";
  hint += column.declared_type.empty() ? std::string("none") : column.declared_type;
  for (const std::string& detail : column_details(column)) hint += ", " + detail;
  return hint + ")";
}

dialects::Value ask_checked_value(Console& console, const dialects::SqlDialect& dialect,
                                  const ddl::Column& column, const std::string& prompt) {
  ValueWords words(column);
  Completions* completions = words.any() ? &words : nullptr;
  for (;;) {
    const std::string answer = console.ask_line(prompt, completions);
    dialects::Checked checked = dialects::check_answer(dialect, column, answer);
    if (checked.value) return std::move(*checked.value);
    console.print("\n" + checked.reason + "\n");
  }
}

}  // namespace tablewright
