#pragma once

#include <string>
#include <string_view>

namespace tablewright {

/// A backslash before every single quote and every backslash; nothing else changes.
std::string addslash(std::string_view text);

}  // namespace tablewright
