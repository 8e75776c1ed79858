#pragma once

#include "frame/run_settings.h"
#include "platform/console.h"

namespace tablewright {

/// The delete mode: per cycle a DELETE FROM statement for the whole table or for certain rows.
int delete_query(const RunSettings& settings, Console& console);

}  // namespace tablewright
