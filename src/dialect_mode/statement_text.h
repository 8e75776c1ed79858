#pragma once

#include "ddl/table_model.h"
#include "dialects/sql_dialect.h"

#include <string>

namespace tablewright {

/// The table as a statement names it: its schema too when the dump qualifies it, every part
/// quoted.
std::string table_reference(const dialects::SqlDialect& dialect, const ddl::Table& table);

/// A checked value as it stands in a statement: its literal, NULL or DEFAULT.
std::string value_text(const dialects::Value& value);

}  // namespace tablewright
