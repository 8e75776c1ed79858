#pragma once

#include "ddl/table_model.h"
#include "dialects/sql_dialect.h"

#include <string_view>

namespace tablewright::dialects {

/// Checks `text` (blanks already set aside) as a whole number in the range of `column`'s width
/// and signedness; taken in canonical decimal (no plus, no leading zeros, -0 as 0).
Checked check_integer(const ddl::Column& column, std::string_view text);

/// Checks `text` as an exact number that fits `column`'s precision and scale without rounding
/// (an exponent is taken when it shifts the point exactly), and that a double holds as typed
/// where `dialect` keeps it as one; taken in canonical decimal.
Checked check_decimal(const SqlDialect& dialect, const ddl::Column& column,
                      std::string_view text);

/// Checks `text` as a finite floating-point number in the range of the precision `dialect`
/// stores for `column`; taken as the shortest text that reads back as the same number.
Checked check_approximate(const SqlDialect& dialect, const ddl::Column& column,
                          std::string_view text);

}  // namespace tablewright::dialects
