/*
 * Supplies the small pieces of text that statements and their warnings are put together from. The
 * two row phrases are made to be passed to `rows_warning`, which sets them in its sentence.
 */
#include "dialect_mode/statement_text.h"

namespace tablewright {

std::string table_reference(const dialects::SqlDialect& dialect, const ddl::Table& table) {
  std::string reference;
  // An empty schema adds no dot: the name then stands alone.
  if (!table.schema.empty()) reference = dialect.quote_identifier(table.schema) + ".";
  return reference + dialect.quote_identifier(table.name);
}

std::string value_text(const dialects::Value& value) {
  switch (value.kind) {
    case dialects::Value::Kind::null:
      return "NULL";
    case dialects::Value::Kind::default_value:
      return "DEFAULT";
    case dialects::Value::Kind::literal:
      break;
  }
  // A literal is already SQL text, so it goes out unchanged; quoting it here would quote it twice.
  return value.sql;
}

std::string every_row_of(const dialects::SqlDialect& dialect, const ddl::Table& table) {
  return "every row of \"" + ddl::listed_name(table, dialect.rules()) + "\"";
}

std::string several_rows_of(const dialects::SqlDialect& dialect, const ddl::Table& table) {
  return "several rows of \"" + ddl::listed_name(table, dialect.rules()) + "\"";
}

std::string rows_warning(std::string_view rows) {
  return "\nThis statement may touch " + std::string(rows) + "; answer u to take it back.\n";
}

}  // namespace tablewright
