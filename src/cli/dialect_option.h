#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tablewright {

/// Takes every "--dialect=NAME" out of `arguments`, wherever it stands, so that the rest reads
/// as a classic command line. Returns the last NAME, or nullopt when there is none; a NAME that
/// is not a known dialect is fatal (status 1).
std::optional<std::string> take_dialect_option(std::vector<std::string>& arguments);

}  // namespace tablewright
