/*
 * Gives a table's listed name, bare for an empty or default schema; the default is matched with or
 * without regard to case, as the dialect treats table names.
 */
#include "ddl/table_model.h"

#include "ddl/dialect_rules.h"
#include "ddl/token.h"

namespace tablewright::ddl {

std::string listed_name(const Table& table, Dialect dialect) {
  const DialectRules& rules = rules_for(dialect);
  const bool default_schema = rules.table_names_ignore_case
                                  ? equals_ignoring_case(table.schema, rules.default_schema)
                                  : table.schema == rules.default_schema;
  if (table.schema.empty() || default_schema) return table.name;
  return table.schema + "." + table.name;
}

}  // namespace tablewright::ddl
