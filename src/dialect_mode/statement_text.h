#pragma once

#include "ddl/table_model.h"
#include "dialects/sql_dialect.h"

#include <string>
#include <string_view>

namespace tablewright {

/// The table as a statement names it: its schema too when the dump qualifies it, every part
/// quoted.
std::string table_reference(const dialects::SqlDialect& dialect, const ddl::Table& table);

/// A checked value as it stands in a statement: its literal, NULL or DEFAULT.
std::string value_text(const dialects::Value& value);

/// The rows of a statement without a row condition, in words: every row of "NAME", the table
/// named as the listing shows it.
std::string every_row_of(const dialects::SqlDialect& dialect, const ddl::Table& table);
/// "several rows of \"t\"": the rows that a condition on no key of `table` may pick.
std::string several_rows_of(const dialects::SqlDialect& dialect, const ddl::Table& table);

/// The line shown right above the done question (through `DialectSession::warning`) for a
/// statement that may touch many rows: `rows` says which, in words (`every_row_of`, or what a
/// row condition that names no key picks), and `u` is offered to take the statement back.
std::string rows_warning(std::string_view rows);

}  // namespace tablewright
