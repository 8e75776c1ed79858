#include "dialect_mode/dialect_condition.h"

#include "ddl/table_keys.h"
#include "dialect_mode/column_choice.h"
#include "dialect_mode/key_condition.h"

#include <vector>

namespace tablewright {
namespace {

dialects::Value ask_condition_value(Console& console, const dialects::SqlDialect& dialect,
                                    const ddl::Column& column, const std::string& prompt) {
  for (;;) {
    const std::string answer = console.ask_line(prompt);
    dialects::Checked checked = dialects::check_condition(dialect, column, answer);
    if (checked.value) return std::move(*checked.value);
    console.print("\n" + checked.reason + "\n");
  }
}

std::string datatype(const ddl::Column& column) {
  return column.declared_type.empty() ? std::string("none") : column.declared_type;
}

// The value question of a condition column: of a column alone, as it has always been asked; of
// each of several, naming the column.
std::string value_prompt(const ddl::Column& column, bool named_alone) {
  if (named_alone) {
    return "\nNow type in the information that is unique in that column (datatype " +
           datatype(column) + "): ";
  }
  return "\nNow type in the information in \"" + column.name + "\" (datatype " +
         datatype(column) + "): ";
}

}  // namespace

DialectCondition ask_dialect_condition(Console& console, const dialects::SqlDialect& dialect,
                                       const ddl::Table& table, const std::string& first_prompt) {
  const std::vector<std::string> offered = offered_columns(table);
  const std::vector<const ddl::Column*> columns =
      ask_condition_columns(console, table, dialect.rules(), offering_prompt(first_prompt, offered),
                            offered);
  const bool named_alone = columns.size() == 1;
  std::string where = "WHERE ";
  std::vector<ddl::ConditionColumn> condition;
  for (const ddl::Column* column : columns) {
    const dialects::Value value =
        ask_condition_value(console, dialect, *column, value_prompt(*column, named_alone));
    if (!condition.empty()) where += " AND ";
    where += dialects::condition(dialect, *column, value);
    condition.push_back({column, value.kind == dialects::Value::Kind::null});
  }
  const std::string told = several_rows_line(table, condition);
  console.print(told);
  return {where, !told.empty()};
}

}  // namespace tablewright
