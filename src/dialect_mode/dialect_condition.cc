#include "dialect_mode/dialect_condition.h"

#include "dialect_mode/column_choice.h"

namespace tablewright {
namespace {

dialects::Value ask_condition_value(Console& console, const dialects::SqlDialect& dialect,
                                    const ddl::Column& column) {
  const std::string datatype =
      column.declared_type.empty() ? std::string("none") : column.declared_type;
  const std::string prompt =
      "\nNow type in the information that is unique in that column (datatype " + datatype + "): ";
  for (;;) {
    const std::string answer = console.ask_line(prompt);
    dialects::Checked checked = dialects::check_condition(dialect, column, answer);
    if (checked.value) return std::move(*checked.value);
    console.print("\n" + checked.reason + "\n");
  }
}

}  // namespace

std::string ask_dialect_condition(Console& console, const dialects::SqlDialect& dialect,
                                  const ddl::Table& table, const std::string& first_prompt) {
  const ddl::Column& column = ask_column(console, table, dialect.rules(), first_prompt,
                                         ColumnUse::condition);
  const dialects::Value value = ask_condition_value(console, dialect, column);
  return "WHERE " + dialects::condition(dialect, column, value);
}

}  // namespace tablewright
