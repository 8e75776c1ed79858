#pragma once

#include "frame/run_settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace tablewright {

/// What a run is asked for: statements, or one of the two texts about the program itself.
enum class Request { statements, help, version };

/// What the command line asks for: the request and, for statements, the operation mode ('i',
/// 'u', 'd') and the run settings.
struct CommandLine {
  Request request = Request::statements;
  char call_function = '\0';
  RunSettings settings;
};

/// Reads the arguments (`arguments[0]` is the program's name). `--help` or `--version` as the
/// one argument asks for that text. A command line that cannot be used throws the usage screen,
/// on standard output with status 1.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

/// Throws the usage screen for `progname`, with `before` printed ahead of it.
[[noreturn]] void show_usage(std::string_view progname, std::string_view before = {});

}  // namespace tablewright
