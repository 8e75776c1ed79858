#pragma once

#include "dialects/sql_dialect.h"
#include "frame/run_settings.h"
#include "platform/console.h"

namespace tablewright {

/// The delete mode of `dialect`: one DELETE statement per cycle, for the whole
/// table or for the rows that a typed condition picks.
int dialect_delete_query(const RunSettings& settings, const dialects::SqlDialect& dialect,
                         Console& console);

}  // namespace tablewright
