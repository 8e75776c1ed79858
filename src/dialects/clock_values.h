#pragma once

#include "ddl/table_model.h"
#include "dialects/sql_dialect.h"

#include <string_view>

namespace tablewright::dialects {

/// Checks `text` (blanks already set aside) as an ISO date YYYY-MM-DD of the years 0001 to
/// 9999 that the calendar has; taken as the dialect's string literal of `text`.
Checked check_date(const SqlDialect& dialect, const ddl::Column& column, std::string_view text);

/// Checks `text` as a time of day HH:MM[:SS[.fraction]] from 00:00 to 23:59:59 with no more
/// fractional digits than the column keeps (24:00:00 too where the dialect takes it), and a
/// zone (Z, +HH or +HH:MM) only for a column with a time zone; taken as a string literal.
Checked check_time(const SqlDialect& dialect, const ddl::Column& column, std::string_view text);

/// Checks `text` as a date, a space or T, and a time of day, as `check_date` and `check_time`
/// do (never 24:00); taken as a string literal.
Checked check_timestamp(const SqlDialect& dialect, const ddl::Column& column,
                        std::string_view text);

}  // namespace tablewright::dialects
