/*
 * Builds an UPDATE statement for a whole column or for certain rows. A cycle settles the table and
 * the column first, then a letter picks the form, and both forms ask for the new value before
 * anything else. The row form also asks for a condition, and fills in the value and the WHERE
 * clause during a single walk over the columns. Numeric values are checked but kept as typed,
 * while values in the condition are converted.
 */
#include "generators/update.h"

#include "generators/classic_session.h"
#include "generators/escape.h"
#include "generators/numbers.h"
#include "generators/row_condition.h"
#include "platform/ascii_text.h"
#include "platform/fatal_error.h"
#include "schema/column_reader.h"
#include "schema/table_reader.h"

#include <string_view>

namespace tablewright {
namespace {

// The first column of the table that bears `update_column`; fatal when there is none.
sqltable find_update_column(ClassicSession& session, const std::string& tablename,
                            const std::string& update_column) {
  // The first match wins where a name occurs twice. The record is returned by value, so the caller
  // can use it after the walk is gone.
  ColumnWalk walk(session.schema, tablename);
  while (const sqltable* column = walk.next()) {
    if (column->name == update_column) return *column;
  }
  throw FatalError("column \"" + update_column + "\" is not in the table \"" + tablename + "\"\n",
                   exit_failure);
}

std::string ask_new_value(ClassicSession& session, const std::string& update_column,
                          const sqltable& found) {
  // The null flag of the column decides whether an empty answer is accepted: with 1 the prompt
  // waits for a line that has text.
  const std::string answer = ask_value(
      session.console, "\nNow type in the information to update \"" + update_column + "\": ",
      found.null);
  return addslash(answer);
}

bool is_null_word(std::string_view word) { return equals_ignoring_case(word, "NULL"); }

// A value for a numeric column is written as typed, so it must be one literal, a decimal
// number or NULL: an expression, another column's name or a second statement never passes.
const std::string& numeric_value(const std::string& value, const std::string& type) {
  // Blanks are dropped for the test only; the returned reference is to the caller's own string.
  // "1.5", "-2e3" and "null" pass, whereas "1+1" and an empty answer are fatal.
  const std::string_view literal = without_blanks(value);
  if (!is_decimal_number(literal) && !is_null_word(literal)) {
    throw FatalError("\nError: \"" + value + "\" is not a number for datatype " + type + ".\n",
                     exit_failure);
  }
  return value;
}

std::string whole_column_form(ClassicSession& session, const std::string& tablename,
                              const std::string& update_column, const sqltable& found) {
  const std::string value = ask_new_value(session, update_column, found);
  std::string item;
  // CHAR text is always quoted, so the word NULL typed here is stored as text, whereas a numeric
  // column takes it as the SQL null.
  if (found.type == "CHAR") {
    item = "'" + value + "'";
  } else if (found.type == "INTEGER" || found.type == "FLOAT" || found.type == "BIT" ||
             found.type == "DECIMAL") {
    item = numeric_value(value, found.type);
  } else {
    throw FatalError("Datatype " + found.type + " not supported\n", exit_failure);
  }
  return "UPDATE " + tablename + "\nSET " + update_column + " = " + item + ";";
}

std::string row_form(ClassicSession& session, const std::string& tablename,
                     const std::string& update_column, const sqltable& found) {
  const std::string value = ask_new_value(session, update_column, found);
  // The string stops after "= " here; the walk below appends the value when it reaches the column.
  std::string update_query = "UPDATE " + tablename + "\nSET " + update_column + " = ";
  ColumnNames column_names(session.schema, tablename);
  const ConditionAnswers answers = ask_condition(
      session.console,
      "\nWhat column contains the information unique to the row(s) you want to update? ",
      column_names);
  std::string unique_query;
  // An unsupported type is only noted during the walk, so the remaining columns are still offered
  // to condition_step.
  bool value_unsupported = false;
  ColumnWalk walk(session.schema, tablename);
  while (const sqltable* column = walk.next()) {
    // This runs before the name test below, so that columns other than the updated one can supply
    // the condition. The same column may serve as both, as in SET id = 8 with WHERE id = 7.
    condition_step(*column, answers, unique_query, session.console);
    if (column->name != update_column) continue;
    if (column->type == "FLOAT" || column->type == "INTEGER") {
      update_query += numeric_value(value, column->type);
    } else if (column->type == "CHAR") {
      update_query += "'" + value + "'";
    } else {
      session.console.message("Datatype " + column->type + " not supported\n");
      value_unsupported = true;
    }
  }
  // Checked before the flag, so a missing condition is reported even when the value's type was
  // refused too. The error after it carries no text because the walk has already shown its
  // message.
  completion_check(unique_query);
  // A SET clause without its value is no statement: the cycle ends the run instead.
  if (value_unsupported) throw FatalError("", exit_failure);
  return update_query + "\n" + unique_query + ";\n\n";
}

std::optional<std::string> update_cycle(ClassicSession& session) {
  const std::string& tablename = gettable(session.schema, session.console, session.tablename);
  ColumnNames column_names(session.schema, tablename);
  const std::string update_column =
      session.console.ask_line("\nWhat column do you want to update? ", &column_names);
  // Looked up before the next question, so an unknown column ends the run without asking for a
  // form or a value.
  const sqltable found = find_update_column(session, tablename, update_column);
  const char col_or_row = ask_choice(
      session.console,
      "\nWould you like to update the entire [C]olumn or only specific [R]ow(s)? ");
  if (col_or_row == 'C') return whole_column_form(session, tablename, update_column, found);
  if (col_or_row == 'R') return row_form(session, tablename, update_column, found);
  // Another letter ends the whole run here, unlike in the delete mode, where it only makes the
  // cycle yield no statement.
  throw FatalError("You did not enter C or R\n", exit_failure);
}

}  // namespace

int update_query(const RunSettings& settings, Console& console) {
  // The flags have the header written in append mode too, keep shown statements from being forced
  // into the file, and leave out the query heading.
  static constexpr GeneratorTraits traits{
      "\n", true, false, false, "\n\nAre you done entering data?(N/y)"};
  return run_classic(settings, console, traits, update_cycle);
}

}  // namespace tablewright
