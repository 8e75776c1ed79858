/*
 * Builds the WHERE clause that limits a statement to certain rows, and converts typed numbers for
 * SQL. ask_condition collects a column name and a value, and condition_step is then offered the
 * table's columns one by one and fills the clause when the name matches. completion_check must
 * follow the walk, since an empty clause is the only sign that none was built.
 */
#include "generators/row_condition.h"

#include "generators/escape.h"
#include "generators/numbers.h"
#include "platform/fatal_error.h"
#include "schema/column_reader.h"

namespace tablewright {

// The number is printed anew from its parsed value, so " +007" comes out as 7 and text without a
// leading number as 0.
std::string integer_item(std::string_view value) {
  const std::optional<std::int32_t> number = decimal_integer(value);
  if (!number) {
    throw FatalError("\nError: " + std::string(value) + " is out of range for datatype INTEGER.\n",
                     exit_failure);
  }
  return format_integer(*number);
}

// The value passes through a 32-bit float and is printed with six decimals: 1.5 gives 1.500000,
// and 16777217 gives 16777216.000000.
std::string float_item(std::string_view value) {
  std::optional<std::string> item = format_float(decimal_floating_point(value));
  if (!item) {
    throw FatalError("\nError: " + std::string(value) + " is out of range for datatype FLOAT.\n",
                     exit_failure);
  }
  return std::move(*item);
}

ConditionAnswers ask_condition(Console& console, std::string_view first_prompt,
                               Completions& column_names) {
  ConditionAnswers answers;
  answers.unique_column = console.ask_line(first_prompt, &column_names);
  const std::string unique_info =
      console.ask_line("\nNow type in the information that is unique in that column: ");
  // Only the value is escaped; the column name stays as typed because condition_step compares it
  // with the schema's names.
  answers.unique_info = addslash(unique_info);
  return answers;
}

void condition_step(const sqltable& column, const ConditionAnswers& answers,
                    std::string& unique_query, Console& console) {
  // The comparison is exact, so a name typed in another case matches nothing.
  if (column.name != answers.unique_column) return;
  const std::string start = "WHERE " + answers.unique_column + " = ";
  if (column.type == "FLOAT") {
    unique_query = start + float_item(answers.unique_info);
  } else if (column.type == "INTEGER") {
    unique_query = start + integer_item(answers.unique_info);
  } else if (column.type == "CHAR") {
    unique_query = start + "'" + answers.unique_info + "'";
  } else {
    console.message("Datatype " + column.type + " not supported\n");
  }
}

// Empty means that no column bore the name, or that those which did had an unsupported type.
void completion_check(const std::string& unique_query) {
  if (unique_query.empty()) throw FatalError("\nError: Invalid column name.\n", exit_failure);
}

std::string row_condition(ClassicSession& session, const std::string& tablename,
                          std::string_view first_prompt) {
  // Serves only the prompt's completion; the walk below reads the columns separately.
  ColumnNames column_names(session.schema, tablename);
  const ConditionAnswers answers = ask_condition(session.console, first_prompt, column_names);
  std::string unique_query;
  // The walk runs to its end: a later column of the same name builds the condition again.
  ColumnWalk walk(session.schema, tablename);
  while (const sqltable* column = walk.next()) {
    condition_step(*column, answers, unique_query, session.console);
  }
  completion_check(unique_query);
  return unique_query;
}

}  // namespace tablewright
