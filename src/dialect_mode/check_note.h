#pragma once

#include "ddl/table_model.h"

#include <string>

namespace tablewright {

/// The CHECKs that name `column`, as written, for its value prompt: ", CHECK (qty > 0)", one
/// after another; "" when none does.
std::string check_note(const ddl::Column& column);

}  // namespace tablewright
