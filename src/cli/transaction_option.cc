/*
 * Handles --transaction in two steps around the parsing: the word is removed beforehand, since the
 * parser would refuse it, and applied afterwards, once the settings tell whether there is an
 * output file.
 */
#include "cli/transaction_option.h"

#include "platform/fatal_error.h"

#include <string_view>
#include <utility>

namespace tablewright {

bool take_transaction_option(std::vector<std::string>& arguments) {
  static constexpr std::string_view option = "--transaction";
  bool taken = false;
  std::vector<std::string> rest;
  rest.reserve(arguments.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // The program's own name is never an option, whatever it is called.
    if (i > 0 && arguments[i] == option) {
      taken = true;
    } else {
      rest.push_back(std::move(arguments[i]));
    }
  }
  arguments = std::move(rest);
  return taken;
}

void apply_transaction_option(CommandLine& line) {
  if (line.request != Request::statements) return;
  // take_file_names clears useoutputfile for p with at most three arguments, so "-ip s.sql" is
  // refused here.
  if (!line.settings.useoutputfile) {
    throw FatalError("\n--transaction needs an output file: with -p alone the statements are "
                     "only shown.\n",
                     exit_failure);
  }
  line.settings.transaction = true;
}

}  // namespace tablewright
