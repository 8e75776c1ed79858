#pragma once

#include "ddl/table_model.h"
#include "dialects/sql_dialect.h"
#include "platform/console.h"

#include <string>

namespace tablewright {

/// Asks for the columns that pick the rows (with `first_prompt`, which offers the table's key
/// for an empty answer) and the value those rows hold in each, checked by the column's type,
/// and returns the row condition "WHERE a = 1 AND b = 2" without its end. "\N" picks the rows
/// that hold NULL; an empty value is asked again. When the columns are not a key, one line
/// says that the statement may change several rows.
std::string ask_dialect_condition(Console& console, const dialects::SqlDialect& dialect,
                                  const ddl::Table& table, const std::string& first_prompt);

}  // namespace tablewright
