#pragma once

#include "ddl/table_model.h"
#include "dialects/sql_dialect.h"

#include <string_view>

namespace tablewright::dialects {

/// Checks one element of an array: `text` as an answer for `column` of the element's type.
using ElementCheck = Checked (*)(const SqlDialect& dialect, const ddl::Column& column,
                                 std::string_view text);

/// The most dimensions an array value has, as the server allows.
constexpr int most_array_dimensions = 6;

/// Checks `text` (blanks already set aside) as the server's text of an array for `column`:
/// "{1,2,NULL}", "{}", an element in double quotes where it holds blanks, commas or braces
/// (a backslash takes the character after it as it is, in quotes or not), NULL unquoted for
/// NULL, and nested braces for more dimensions, each sub-array of one level as long as the
/// others. Each element is checked by `element` for `column` taken as one value of the
/// element type; taken as the dialect's array literal of the elements' literals.
Checked check_array(const SqlDialect& dialect, const ddl::Column& column, std::string_view text,
                    ElementCheck element);

}  // namespace tablewright::dialects
