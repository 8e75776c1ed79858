/*
 * Builds the hint for a value question and repeats the question until `dialects::check_answer`
 * accepts what is typed.
 */
#include "dialect_mode/value_prompt.h"

#include "dialect_mode/check_note.h"

namespace tablewright {

std::string type_hint(const ddl::Column& column) {
  std::string hint = "(datatype ";
  hint += column.declared_type.empty() ? std::string("none") : column.declared_type;
  hint += check_note(column);
  const std::string gives = dialects::empty_answer_gives(column);
  // An empty string here means that an empty answer is refused, so the hint does not offer one.
  if (!gives.empty()) hint += ", empty for " + gives;
  return hint + ")";
}

dialects::Value ask_checked_value(Console& console, const dialects::SqlDialect& dialect,
                                  const ddl::Column& column, const std::string& prompt) {
  for (;;) {
    const std::string answer = console.ask_line(prompt);
    dialects::Checked checked = dialects::check_answer(dialect, column, answer);
    // The value is moved out, as `checked` ends with this round.
    if (checked.value) return std::move(*checked.value);
    console.print("\n" + checked.reason + "\n");
  }
}

}  // namespace tablewright
