#include "dialect_mode/dialect_delete.h"

#include "dialect_mode/column_choice.h"
#include "dialect_mode/dialect_condition.h"
#include "dialect_mode/dialect_session.h"
#include "dialect_mode/statement_text.h"
#include "dialect_mode/table_choice.h"

namespace tablewright {
namespace {

std::optional<std::string> dialect_delete_cycle(DialectSession& session) {
  const dialects::SqlDialect& dialect = session.dialect;
  ddl::DumpReader reader = dump_reader(session);
  const std::shared_ptr<const ddl::Table> chosen = choose_table(session, reader);
  const ddl::Table& table = *chosen;
  const std::string target = "DELETE FROM " + table_reference(dialect, table);
  const char table_or_row = ask_either(
      session.console, "\nDo you want to delete the whole [T]able or only certain [R]ow(s)? ",
      'T', 'R');
  if (table_or_row == 'T') {
    session.warning = rows_warning(every_row_of(dialect, table));
    return target + ";\n";
  }
  const DialectCondition condition = ask_dialect_condition(
      session.console, dialect, table,
      "\nWhat column contains unique information about the row(s) that you want to delete? ");
  if (condition.several_rows) session.warning = rows_warning(several_rows_of(dialect, table));
  return target + "\n" + condition.where + ";\n";
}

}  // namespace

int dialect_delete_query(const RunSettings& settings, const dialects::SqlDialect& dialect,
                         Console& console) {
  static constexpr GeneratorTraits traits{
      "", true, true, true, "\nAre you done making delete queries?(N/y/u)"};
  return run_dialect(settings, dialect, console, traits, dialect_delete_cycle);
}

}  // namespace tablewright
