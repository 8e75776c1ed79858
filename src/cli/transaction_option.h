#pragma once

#include "cli/command_line.h"

#include <string>
#include <vector>

namespace tablewright {

/// Takes every "--transaction" out of `arguments`, wherever it stands (never the program's own
/// name), so that the rest reads as a classic command line; whether there was one.
bool take_transaction_option(std::vector<std::string>& arguments);

/// Sets the dialect mode's `line` to write its statements inside one transaction, which it
/// writes only into an output file: without one it is fatal (status 1). Nothing for `--help`
/// and `--version`.
void apply_transaction_option(CommandLine& line);

}  // namespace tablewright
