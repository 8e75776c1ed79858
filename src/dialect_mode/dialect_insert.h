#pragma once

#include "dialects/sql_dialect.h"
#include "frame/run_settings.h"
#include "platform/console.h"

namespace tablewright {

/// The insert mode of `dialect`: one INSERT statement per cycle that the
/// server runs with exactly the values typed, a checked value asked for every column that is
/// not generated.
int dialect_insert_query(const RunSettings& settings, const dialects::SqlDialect& dialect,
                         Console& console);

}  // namespace tablewright
