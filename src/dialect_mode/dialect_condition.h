#pragma once

#include "ddl/table_model.h"
#include "dialects/sql_dialect.h"
#include "platform/console.h"

#include <string>

namespace tablewright {

/// Asks for the column that picks the rows (with `first_prompt`) and the value those rows hold,
/// checked by the column's type, and returns the row condition "WHERE ..." without its end.
/// "\N" picks the rows that hold NULL; an empty answer is asked again.
std::string ask_dialect_condition(Console& console, const dialects::SqlDialect& dialect,
                                  const ddl::Table& table, const std::string& first_prompt);

}  // namespace tablewright
