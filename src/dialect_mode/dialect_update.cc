/*
 * Makes UPDATE statements out of answers typed at the console. The query function hands its cycle
 * to `run_dialect`, and each cycle asks for the table, the column to set, whole column or rows,
 * the new value and, for rows, the condition, in that order. The cycle writes nothing itself: the
 * finished text goes back to its caller, and the warning about many rows travels beside it in the
 * shared session.
 */
#include "dialect_mode/dialect_update.h"

#include "dialect_mode/column_choice.h"
#include "dialect_mode/dialect_condition.h"
#include "dialect_mode/dialect_session.h"
#include "dialect_mode/statement_text.h"
#include "dialect_mode/table_choice.h"
#include "dialect_mode/value_prompt.h"

namespace tablewright {
namespace {

// The new value; where the dialect has no DEFAULT keyword, an empty answer cannot ask for the
// default and another answer is needed.
dialects::Value ask_new_value(DialectSession& session, const dialects::SqlDialect& dialect,
                              const ddl::Column& column) {
  const std::string prompt =
      "\nNow type in the information to update \"" + column.name + "\" " + type_hint(column) + ": ";
  // A column with a default turns an empty answer into DEFAULT, which is asked again where the
  // dialect cannot write the keyword. A nullable column without a default turns it into NULL,
  // which is returned at once.
  for (;;) {
    dialects::Value value = ask_checked_value(session.console, dialect, column, prompt);
    if (value.kind != dialects::Value::Kind::default_value || dialect.writes_default_keyword()) {
      return value;
    }
    session.console.print("\nAn UPDATE cannot set the column's default here: type a value" +
                          std::string(column.nullable ? ", or \\N for NULL.\n" : ".\n"));
  }
}

std::optional<std::string> dialect_update_cycle(DialectSession& session) {
  const dialects::SqlDialect& dialect = session.dialect;
  ddl::DumpReader reader = dump_reader(session);
  // Held until the cycle ends, since `table` below is a reference into it.
  const std::shared_ptr<const ddl::Table> chosen = choose_table(session, reader);
  const ddl::Table& table = *chosen;
  const ddl::Column column = ask_column(session.console, table, dialect.rules(),
                                        "\nWhat column do you want to update? ", ColumnUse::set);
  const char col_or_row = ask_either(
      session.console,
      "\nWould you like to update the entire [C]olumn or only specific [R]ow(s)? ", 'C', 'R');
  const dialects::Value value = ask_new_value(session, dialect, column);
  std::string statement = "UPDATE " + table_reference(dialect, table) + "\nSET " +
                          dialect.quote_identifier(column.name) + " = " + value_text(value);
  if (col_or_row == 'R') {
    const DialectCondition condition = ask_dialect_condition(
        session.console, dialect, table,
        "\nWhat column contains the information unique to the row(s) you want to update? ");
    statement += "\n" + condition.where;
    // `statement_of` clears the warning before each cycle, so a condition not marked as picking
    // several rows shows none.
    if (condition.several_rows) session.warning = rows_warning(several_rows_of(dialect, table));
  } else {
    session.warning = rows_warning(every_row_of(dialect, table));
  }
  return statement + ";\n";
}

}  // namespace

int dialect_update_query(const RunSettings& settings, const dialects::SqlDialect& dialect,
                         Console& console) {
  static constexpr GeneratorTraits traits{
      "", true, true, true, "\n\nAre you done entering data?(N/y/u)"};
  return run_dialect(settings, dialect, console, traits, dialect_update_cycle);
}

}  // namespace tablewright
