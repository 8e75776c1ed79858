#pragma once

#include "ddl/table_model.h"
#include "dialects/sql_dialect.h"
#include "platform/console.h"

#include <string>
#include <string_view>

namespace tablewright {

/// What a value prompt tells of `column`: its declared type as written and its details, for
/// instance "(datatype numeric(10,2), NOT NULL, empty for DEFAULT 0)".
std::string type_hint(const ddl::Column& column);

/// Asks `prompt` until the answer is a valid value for `column`; each refused answer prints
/// its reason and the same question again. The end of the input is fatal. On a terminal, Tab
/// completes the column's enumeration members or boolean words.
dialects::Value ask_checked_value(Console& console, const dialects::SqlDialect& dialect,
                                  const ddl::Column& column, const std::string& prompt);

}  // namespace tablewright
