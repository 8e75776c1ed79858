// Arbitrary argument lists, split at NUL bytes (the first piece is the program's name), through
// the option scan and the position rule. A command line is either used, with a mode and file
// names taken by position from the end, or refused with the usage screen and status 1; only
// --help or --version as the one argument asks for the help or the version instead.

#include "cli/command_line.h"
#include "platform/fatal_error.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back().push_back(static_cast<char>(data[i]));
    }
  }
  const std::size_t argc = arguments.size();
  try {
    const tablewright::CommandLine line = tablewright::parse_command_line(arguments);
    if (line.request != tablewright::Request::statements) {
      const auto asked = line.request == tablewright::Request::help ? "--help" : "--version";
      require(argc == 2 && arguments[1] == asked);
      return 0;
    }
    require(argc >= 3 && argc <= 6);
    require(line.call_function == 'i' || line.call_function == 'u' || line.call_function == 'd');
    const tablewright::RunSettings& settings = line.settings;
    if (settings.printstdout && argc <= 4) {
      require(settings.ctqfile == arguments[argc - 1] && settings.out.empty() &&
              !settings.useoutputfile);
    } else {
      require(settings.ctqfile == arguments[argc - 2] && settings.out == arguments[argc - 1] &&
              settings.useoutputfile);
    }
  } catch (const tablewright::FatalError& error) {
    require(error.status() == tablewright::exit_failure);
    require(error.channel() == tablewright::Channel::standard_output);
    const std::string_view usage = error.what();
    require(usage.find("\nusage: " + arguments[0] + " {-i -d -u}") != std::string_view::npos);
  }
  return 0;
}
