#pragma once

#include "generators/run_settings.h"
#include "platform/console.h"

namespace tablewright {

/// The delete mode for the dialect in `settings`: one DELETE statement per cycle, for the whole
/// table or for the rows that a typed condition picks.
int dialect_delete_query(const RunSettings& settings, Console& console);

}  // namespace tablewright
