#include "dialect_mode/dialect_delete.h"

#include "dialect_mode/column_choice.h"
#include "dialect_mode/dialect_condition.h"
#include "dialect_mode/statement_text.h"
#include "dialect_mode/table_choice.h"
#include "generators/frame.h"

#include <memory>

namespace tablewright {
namespace {

std::optional<std::string> dialect_delete_cycle(Session& session) {
  const dialects::SqlDialect* const dialect = session.settings.server.get();
  ddl::DumpReader reader = dump_reader(session, dialect->rules());
  const ddl::Table table = choose_table(session, reader);
  const std::string target = "DELETE FROM " + table_reference(*dialect, table);
  const char table_or_row = ask_either(
      session.console, "\nDo you want to delete the whole [T]able or only certain [R]ow(s)? ",
      'T', 'R');
  if (table_or_row == 'T') return target + ";\n";
  return target + "\n" +
         ask_dialect_condition(
             session.console, *dialect, table,
             "\nWhat column contains unique information about the row(s) that you want to "
             "delete? ") +
         ";\n";
}

}  // namespace

int dialect_delete_query(const RunSettings& settings, Console& console) {
  static constexpr GeneratorTraits traits{
      "", true, true, true, "\nAre you done making delete queries?(N/y)"};
  return run_frame(settings, console, traits, dialect_delete_cycle);
}

}  // namespace tablewright
