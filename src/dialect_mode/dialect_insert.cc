#include "dialect_mode/dialect_insert.h"

#include "dialect_mode/dialect_session.h"
#include "dialect_mode/statement_text.h"
#include "dialect_mode/table_choice.h"
#include "dialect_mode/value_prompt.h"
#include "platform/ascii_text.h"

#include <string>

namespace tablewright {
namespace {

std::optional<std::string> dialect_insert_cycle(DialectSession& session) {
  const dialects::SqlDialect& dialect = session.dialect;
  ddl::DumpReader reader = dump_reader(session);
  const std::shared_ptr<const ddl::Table> chosen = choose_table(session, reader);
  const ddl::Table& table = *chosen;
  std::vector<std::string> names;
  std::vector<std::string> values;
  for (const ddl::Column& column : table.columns) {
    if (column.generated) continue;
    const dialects::Value value =
        ask_checked_value(session.console, dialect, column,
                          "\nEnter value for " + column.name + " " + type_hint(column) + " ");
    // A dialect without the DEFAULT keyword gets the default by leaving the column out.
    if (value.kind == dialects::Value::Kind::default_value && !dialect.writes_default_keyword()) {
      continue;
    }
    names.push_back(dialect.quote_identifier(column.name));
    values.push_back(value_text(value));
  }
  const std::string target = "INSERT INTO " + table_reference(dialect, table);
  if (names.empty()) {
    return target + std::string(dialect.insert_without_columns()) + ";\n";
  }
  return target + " (" + joined(names, ", ") + ")\nVALUES (" + joined(values, ", ") + ");\n";
}

}  // namespace

int dialect_insert_query(const RunSettings& settings, const dialects::SqlDialect& dialect,
                         Console& console) {
  static constexpr GeneratorTraits traits{
      "", true, true, true, "\n\nAre you done entering data?(N/y/u)"};
  return run_dialect(settings, dialect, console, traits, dialect_insert_cycle);
}

}  // namespace tablewright
