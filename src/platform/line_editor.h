#pragma once

#include "platform/console.h"

#include <cstdio>
#include <memory>

namespace tablewright {

/// A line editor for the console's prompts when `in` and `out` are both terminals: editing
/// keys, the answers of this run for recall, and Tab completion where a prompt offers names.
/// nullptr off a terminal, or in a build without the editor: the plain reader stays.
std::unique_ptr<LineSource> open_line_editor(std::FILE* in, std::FILE* out, std::FILE* err);

}  // namespace tablewright
