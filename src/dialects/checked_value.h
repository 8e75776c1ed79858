#pragma once

#include "ddl/table_model.h"
#include "dialects/sql_dialect.h"

#include <string>
#include <string_view>

namespace tablewright::dialects {

/// An answer taken as the literal `sql`.
Checked taken(std::string sql);

/// An answer refused for `reason` (one line).
Checked refused(std::string reason);

/// The column's type as reasons name it: as declared, or the class when nothing was declared.
std::string type_name(const ddl::Column& column);

/// Whether `text` holds `word`, ignoring the case of ASCII letters.
bool contains_ignoring_case(std::string_view text, std::string_view word);

}  // namespace tablewright::dialects
