#pragma once

#include "generators/run_settings.h"
#include "platform/console.h"

namespace tablewright {

/// The insert mode for the dialect in `settings`: one INSERT statement per cycle that the
/// server runs with exactly the values typed, a checked value asked for every column that is
/// not generated.
int dialect_insert_query(const RunSettings& settings, Console& console);

}  // namespace tablewright
