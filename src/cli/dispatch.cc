/*
 * Runs the program from its arguments to its exit status. The dialect option is taken out first,
 * then the transaction option, and only then is the rest parsed, because the parser refuses both
 * as unknown. The parsed line leads to a help or version text, a dialect generator or a classic
 * one. A FatalError from any of these steps ends in report(), which prints it and gives the
 * status.
 */
#include "cli/dispatch.h"

#include "cli/command_line.h"
#include "cli/dialect_option.h"
#include "cli/help.h"
#include "cli/transaction_option.h"
#include "dialect_mode/dialect_delete.h"
#include "dialect_mode/dialect_insert.h"
#include "dialect_mode/dialect_update.h"
#include "generators/delete.h"
#include "generators/insert.h"
#include "generators/update.h"
#include "platform/fatal_error.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright {
namespace {

int dispatch_dialect(const CommandLine& line, const dialects::SqlDialect& dialect,
                     Console& console) {
  // Names and types of a dump reach the screen; none of them may steer the terminal.
  console.escape_control_characters();
  switch (line.call_function) {
    case 'i':
      return dialect_insert_query(line.settings, dialect, console);
    case 'u':
      return dialect_update_query(line.settings, dialect, console);
    default:
      return dialect_delete_query(line.settings, dialect, console);
  }
}

// The two texts come first, since for them no mode letter is set and the default case below would
// take them for a delete. "--dialect=sqlite --help" prints the help too, as the dialect option is
// gone before the arguments are counted.
int dispatch(const CommandLine& line, const dialects::SqlDialect* dialect,
             std::string_view progname, Console& console) {
  if (line.request == Request::help) {
    console.print(help_text(progname));
    return exit_done;
  }
  if (line.request == Request::version) {
    console.print(version_text());
    return exit_done;
  }
  if (dialect != nullptr) return dispatch_dialect(line, *dialect, console);
  switch (line.call_function) {
    case 'i':
      return insert_query(line.settings, console);
    case 'u':
      return update_query(line.settings, console);
    default:
      return delete_query(line.settings, console);
  }
}

// Printing the error can itself fail; then the output failure is reported as a message and its
// status replaces the first one.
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
    const std::unique_ptr<const dialects::SqlDialect> dialect = take_dialect_option(arguments);
    // Without --dialect the command line is a classic one, --transaction an unknown option.
    const bool transaction = dialect != nullptr && take_transaction_option(arguments);
    CommandLine line = parse_command_line(arguments);
    // This has to follow the parsing, which settles whether there is an output file.
    if (transaction) apply_transaction_option(line);
    const std::string_view progname =
        arguments.empty() ? std::string_view() : std::string_view(arguments[0]);
    const int status = dispatch(line, dialect.get(), progname, console);
    // Flushed inside the try block, so that output which cannot be written changes the status
    // instead of passing as a finished run.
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
