#include "dialect_mode/dialect_insert.h"

#include "dialect_mode/statement_text.h"
#include "dialect_mode/table_choice.h"
#include "dialect_mode/value_prompt.h"
#include "generators/frame.h"

#include <memory>
#include <string>

namespace tablewright {
namespace {

std::string join(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) {
    if (!text.empty()) text += ", ";
    text += item;
  }
  return text;
}

std::optional<std::string> dialect_insert_cycle(Session& session) {
  const dialects::SqlDialect* const dialect = session.settings.server.get();
  ddl::DumpReader reader = dump_reader(session, dialect->rules());
  const ddl::Table table = choose_table(session, reader);
  std::vector<std::string> names;
  std::vector<std::string> values;
  for (const ddl::Column& column : table.columns) {
    if (column.generated) continue;
    const dialects::Value value = ask_checked_value(
        session.console, *dialect, column, "\nEnter value for " + column.name + " " + type_hint(column) + " ");
    // A dialect without the DEFAULT keyword gets the default by leaving the column out.
    if (value.kind == dialects::Value::Kind::default_value && !dialect->writes_default_keyword()) {
      continue;
    }
    names.push_back(dialect->quote_identifier(column.name));
    values.push_back(value_text(value));
  }
  const std::string target = "INSERT INTO " + table_reference(*dialect, table);
  if (names.empty()) {
    return target + std::string(dialect->insert_without_columns()) + ";\n";
  }
  return target + " (" + join(names) + ")\nVALUES (" + join(values) + ");\n";
}

}  // namespace

int dialect_insert_query(const RunSettings& settings, Console& console) {
  static constexpr GeneratorTraits traits{
      "", true, true, true, "\n\nAre you done entering data?(N/y)"};
  return run_frame(settings, console, traits, dialect_insert_cycle);
}

}  // namespace tablewright
