#pragma once

#include "frame/run_settings.h"
#include "platform/console.h"

namespace tablewright {

/// The insert mode: one INSERT INTO statement per cycle, a value asked for every column.
int insert_query(const RunSettings& settings, Console& console);

}  // namespace tablewright
