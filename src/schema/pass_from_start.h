#pragma once

#include "schema/schema_file.h"

#include <functional>

namespace tablewright {

/// Runs `pass` over `file` from its start, for a pass that must leave no trace in the dialogue:
/// afterwards, also when `pass` throws, the file is rewound with its word texts as they were.
void pass_from_start(SchemaFile& file, const std::function<void()>& pass);

}  // namespace tablewright
