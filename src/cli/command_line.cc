/*
 * Turns the argument list into a CommandLine in two passes: every argument after the program's
 * name is scanned for options, then the file names are taken by position from the end. The order
 * matters, because the option p decides how many file names there are. Long options are mapped to
 * their short letter, so both spellings take effect in one place. Each refusal goes through
 * show_usage, which throws, so no caller has to handle an error result.
 */
#include "cli/command_line.h"

#include "platform/ascii_text.h"
#include "platform/fatal_error.h"
#include "version.h"

#include <array>
#include <utility>

namespace tablewright {
namespace {


// A later mode letter overwrites an earlier one, so "-iu" ends as an update. The default case does
// not return: show_usage throws.
void apply_option(char letter, CommandLine& line, std::string_view progname) {
  switch (letter) {
    case 'i':
    case 'u':
    case 'd':
      line.call_function = letter;
      break;
    case 'a':
      line.settings.appendfile = true;
      break;
    case 'p':
      line.settings.printstdout = true;
      break;
    default:
      show_usage(progname);
  }
}

// Letters after a single "-", up to the first character that is not a letter.
void scan_short_options(const std::string& argument, CommandLine& line,
                        std::string_view progname) {
  // A long option passes through here without effect: in "--append-file" the second dash is no
  // letter, so the loop ends at once.
  if (argument.empty() || argument[0] != '-') return;
  for (std::size_t at = 1; at < argument.size() && is_ascii_letter(argument[at]); ++at) {
    apply_option(argument[at], line, progname);
  }
}

void scan_long_option(const std::string& argument, CommandLine& line, std::string_view progname) {
  if (argument.size() < 2 || argument[0] != '-' || argument[1] != '-') return;
  static constexpr std::array<std::pair<std::string_view, char>, 5> long_options = {{
      {"print-stdout", 'p'},
      {"append-file", 'a'},
      {"insert-query", 'i'},
      {"delete-query", 'd'},
      {"update-query", 'u'},
  }};
  const std::string_view longoption = std::string_view(argument).substr(2);
  for (const auto& [name, letter] : long_options) {
    if (longoption == name) {
      apply_option(letter, line, progname);
      return;
    }
  }
  // Only exact names match, so an abbreviation ends here, and so does a bare "--", whose name is
  // empty.
  show_usage(progname, "FLAG 2\n");
}

// The file names are taken by position from the end, whatever those arguments hold.
void take_file_names(const std::vector<std::string>& arguments, CommandLine& line) {
  const std::size_t argc = arguments.size();
  RunSettings& settings = line.settings;
  // argc counts the program's name: "tablewright -ip s.sql" has 3 and "tablewright -i -p s.sql"
  // has 4. At 5 or more, even with p, the last argument is the output file.
  if (settings.printstdout && argc <= 4) {
    settings.ctqfile = arguments[argc - 1];
    settings.useoutputfile = false;
    return;
  }
  // parse_command_line has refused fewer than 3 arguments, so argc - 2 is at least 1 and never
  // picks the program's name.
  settings.ctqfile = arguments[argc - 2];
  settings.out = arguments[argc - 1];
}

}  // namespace

void show_usage(std::string_view progname, std::string_view before) {
  std::string usage(before);
  usage += std::string("\n\nTablewright ") + version + "\t by Brannock\n";
  usage += "\nusage: ";
  usage += progname;
  usage += " {-i -d -u} [OPTIONS] [CREATE TABLE FILE] [OUTPUT FILE]";
  usage += "\n\n\tOperation mode\t\t\tDescription\n";
  usage += "\n\t-i, --insert-query\t\tmake an INSERT INTO query";
  usage += "\n\t-u, --update-query\t\tmake an UPDATE query";
  usage += "\n\t-d, --delete-query\t\tmake a DELETE query";
  usage += "\n\n\n\n\tOption\t\t\t\tDescription\n";
  usage += "\n\t-a, --append-file\t\tappend the output file";
  usage += "\n\t-p, --print-stdout\t\tprint the output to the screen\n\n";
  throw FatalError(usage, exit_failure, Channel::standard_output);
}

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  const std::string_view progname = arguments.empty() ? "" : std::string_view(arguments[0]);
  CommandLine line;
  // Only as the one argument, so that no longer command line changes its meaning.
  if (arguments.size() == 2 && arguments[1] == "--help") {
    line.request = Request::help;
    return line;
  }
  if (arguments.size() == 2 && arguments[1] == "--version") {
    line.request = Request::version;
    return line;
  }
  // The name and two to five more; run() has already removed the dialect and transaction options,
  // so they do not count.
  if (arguments.size() < 3 || arguments.size() > 6) show_usage(progname);
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    scan_short_options(arguments[i], line, progname);
    scan_long_option(arguments[i], line, progname);
  }
  take_file_names(arguments, line);
  if (line.call_function == '\0') show_usage(progname);
  return line;
}

}  // namespace tablewright
