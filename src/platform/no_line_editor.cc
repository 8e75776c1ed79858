#include "platform/line_editor.h"

namespace tablewright {

// Built without a line editor: every prompt reads through the plain reader.
std::unique_ptr<LineSource> open_line_editor(std::FILE* /*in*/, std::FILE* /*out*/,
                                             std::FILE* /*err*/) {
  return nullptr;
}

}  // namespace tablewright
