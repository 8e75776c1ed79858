#pragma once

#include <string>
#include <string_view>

namespace tablewright {

/// The text `--help` prints: the usage lines for `progname`, the options, the rule by which the
/// file names are taken, the exit statuses and where the manual is; lines of at most 79 columns.
std::string help_text(std::string_view progname);

/// The line `--version` prints: the program's name and version.
std::string version_text();

}  // namespace tablewright
