#pragma once

#include <cstddef>
#include <string_view>

namespace tablewright {

/// Writes all of `text` to `fd`, retrying after signals; returns how much of it was written.
std::size_t write_all(int fd, std::string_view text);

/// A descriptor of an unnamed file in the temporary directory (TMPDIR, else the system's own),
/// gone as soon as it is closed; -1 when none can be made there.
int unnamed_temporary_file();

}  // namespace tablewright
