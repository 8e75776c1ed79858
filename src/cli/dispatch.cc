#include "cli/dispatch.h"

#include "cli/command_line.h"
#include "cli/dialect_option.h"
#include "cli/help.h"
#include "dialect_mode/dialect_delete.h"
#include "dialect_mode/dialect_insert.h"
#include "dialect_mode/dialect_update.h"
#include "generators/delete.h"
#include "generators/insert.h"
#include "generators/update.h"
#include "platform/fatal_error.h"
#include "servers/server_list.h"

#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright {
namespace {

int dispatch_dialect(const CommandLine& line, Console& console) {
  switch (line.call_function) {
    case 'i':
      return dialect_insert_query(line.settings, console);
    case 'u':
      return dialect_update_query(line.settings, console);
    default:
      return dialect_delete_query(line.settings, console);
  }
}

int dispatch(const CommandLine& line, std::string_view progname, Console& console) {
  if (line.request == Request::help) {
    console.print(help_text(progname));
    return exit_done;
  }
  if (line.request == Request::version) {
    console.print(version_text());
    return exit_done;
  }
  if (!line.settings.dialect.empty()) return dispatch_dialect(line, console);
  switch (line.call_function) {
    case 'i':
      return insert_query(line.settings, console);
    case 'u':
      return update_query(line.settings, console);
    default:
      return delete_query(line.settings, console);
  }
}

int report(const FatalError& error, Console& console) {
  try {
    if (error.channel() == Channel::standard_output) {
      console.print(error.what());
      console.flush();
    } else {
      console.message(error.what());
    }
    return error.status();
  } catch (const FatalError& output_failure) {
    console.message(output_failure.what());
    return output_failure.status();
  }
}

}  // namespace

int run(int argc, const char* const* argv, Console& console) {
  try {
    std::vector<std::string> arguments(argv, argv + argc);
    const std::optional<std::string> dialect = take_dialect_option(arguments);
    CommandLine line = parse_command_line(arguments);
    if (dialect) {
      line.settings.dialect = *dialect;
      line.settings.server = servers::make_dialect(*dialect);
    }
    const int status = dispatch(line, arguments.empty() ? "" : arguments[0], console);
    console.flush();
    return status;
  } catch (const FatalError& error) {
    return report(error, console);
  } catch (const std::bad_alloc&) {
    console.message("\nOut of memory.\n");
    return exit_failure;
  }
}

}  // namespace tablewright
