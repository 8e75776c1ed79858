#pragma once

#include "dialects/sql_dialect.h"
#include "frame/run_settings.h"
#include "platform/console.h"

namespace tablewright {

/// The update mode of `dialect`: one UPDATE statement per cycle, for a whole
/// column or for the rows that a typed condition picks, every value checked by its column's type.
int dialect_update_query(const RunSettings& settings, const dialects::SqlDialect& dialect,
                         Console& console);

}  // namespace tablewright
