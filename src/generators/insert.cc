/*
 * Builds an INSERT statement by walking the table's columns once and growing two strings side by
 * side, the column names and the values. Each answer is escaped, then converted by its column's
 * type. The strings are joined only after the walk, so an error halfway leaves no partial
 * statement.
 */
#include "generators/insert.h"

#include "generators/classic_session.h"
#include "generators/escape.h"
#include "generators/row_condition.h"
#include "platform/fatal_error.h"
#include "schema/column_reader.h"
#include "schema/table_reader.h"

namespace tablewright {
namespace {

// The value as it stands in the values line, by the column's type.
std::string insert_item(const sqltable& column, const std::string& value) {
  // Numbers are rewritten from their leading part: "12abc" gives 12 and "abc" gives 0 for an
  // INTEGER.
  if (column.type == "INTEGER") return integer_item(value);
  if (column.type == "FLOAT") return float_item(value);
  if (column.type == "CHAR") return "'" + value + "'";
  throw FatalError("\nData type " + column.type + " not supported\n", exit_failure,
                   Channel::standard_output);
}

// The separator after the last column becomes ") ": its comma turns into the parenthesis.
void close_list(std::string& line) { line[line.size() - 2] = ')'; }

std::optional<std::string> insert_cycle(ClassicSession& session) {
  std::string ins_string = "INSERT INTO ";
  std::string val_string = "VALUES(";
  const std::string& tablename = gettable(session.schema, session.console, session.tablename);
  ins_string += tablename;
  ins_string += "(";
  bool any_column = false;
  ColumnWalk walk(session.schema, tablename);
  while (const sqltable* column = walk.next()) {
    any_column = true;
    ins_string += column->name;
    ins_string += ", ";
    const std::string answer = ask_value(
        session.console, "\nEnter value for " + column->name + " (datatype " + column->type + ") ",
        column->null);
    // Escaping comes before the quotes are added, so O'Brien becomes 'O\'Brien' and its own quote
    // does not end the literal.
    val_string += insert_item(*column, addslash(answer));
    val_string += ", ";
  }
  // close_list needs a trailing ", " to work on; on "INSERT INTO t(" it would overwrite the last
  // letter of the table name.
  if (!any_column) {
    throw FatalError("\nError: no columns found for table \"" + tablename + "\".\n", exit_failure);
  }
  // "INSERT INTO t(id, name, " becomes "INSERT INTO t(id, name) ".
  close_list(ins_string);
  close_list(val_string);
  return ins_string + "\n" + val_string + ";\n\n";
}

}  // namespace

int insert_query(const RunSettings& settings, Console& console) {
  static constexpr GeneratorTraits traits{
      "", true, true, true, "\n\nAre you done entering data?(N/y)"};
  return run_classic(settings, console, traits, insert_cycle);
}

}  // namespace tablewright
