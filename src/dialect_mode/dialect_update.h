#pragma once

#include "generators/run_settings.h"
#include "platform/console.h"

namespace tablewright {

/// The update mode for the dialect in `settings`: one UPDATE statement per cycle, for a whole
/// column or for the rows that a typed condition picks, every value checked by its column's type.
int dialect_update_query(const RunSettings& settings, Console& console);

}  // namespace tablewright
