#pragma once

#include "frame/run_settings.h"
#include "platform/console.h"

namespace tablewright {

/// The update mode: per cycle an UPDATE statement that sets one column, in every row or in the
/// rows that a condition picks.
int update_query(const RunSettings& settings, Console& console);

}  // namespace tablewright
