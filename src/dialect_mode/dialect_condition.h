#pragma once

#include "ddl/table_model.h"
#include "dialects/sql_dialect.h"
#include "platform/console.h"

#include <string>

namespace tablewright {

/// A row condition as the user gave it.
struct DialectCondition {
  std::string where;          ///< "WHERE a = 1 AND b = 2", without its end
  bool several_rows = false;  ///< its columns are not a key: it may pick several rows
};

/// Asks for the columns that pick the rows (with `first_prompt`, which offers the table's key
/// for an empty answer) and the value those rows hold in each, checked by the column's type.
/// "\N" picks the rows that hold NULL; an empty value is asked again. When the columns are not
/// a key, one line says that the statement may change several rows.
DialectCondition ask_dialect_condition(Console& console, const dialects::SqlDialect& dialect,
                                       const ddl::Table& table, const std::string& first_prompt);

}  // namespace tablewright
