/*
 * Builds the name a table is listed under: schema, dot and table name, or the bare name when the
 * shown schema is empty.
 */
#include "ddl/table_model.h"

#include "ddl/dialect_rules.h"
#include "ddl/token.h"

namespace tablewright::ddl {

std::string listed_name(const Table& table, const DialectRules& rules) {
  const std::string_view schema = shown_schema(table.schema, rules);
  if (schema.empty()) return table.name;
  return std::string(schema) + "." + table.name;
}

std::string_view shown_schema(std::string_view schema, const DialectRules& rules) {
  const bool default_schema = rules.table_names_ignore_case
                                  ? equals_ignoring_case(schema, rules.default_schema)
                                  : schema == rules.default_schema;
  // The view points into the caller's text, so it must not outlive it.
  return default_schema ? std::string_view() : schema;
}

}  // namespace tablewright::ddl
