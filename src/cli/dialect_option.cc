#include "cli/dialect_option.h"

#include "platform/fatal_error.h"
#include "servers/server_list.h"

#include <optional>
#include <string_view>

namespace tablewright {
namespace {

[[noreturn]] void refuse_missing_name() {
  throw FatalError(
      "\nThe option --dialect needs a name: use " + servers::known_names() + ".\n",
      exit_failure);
}

}  // namespace

std::unique_ptr<const dialects::SqlDialect> take_dialect_option(
    std::vector<std::string>& arguments) {
  static constexpr std::string_view option = "--dialect";
  static constexpr std::string_view prefix = "--dialect=";
  std::optional<std::string> dialect;
  std::vector<std::string> rest;
  rest.reserve(arguments.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // The program's own name is never an option, whatever it is called.
    if (i > 0 && arguments[i].starts_with(prefix)) {
      dialect = arguments[i].substr(prefix.size());
    } else if (i > 0 && arguments[i] == option) {
      // The name is the next argument; an option there, or none, is no name.
      if (i + 1 == arguments.size() || arguments[i + 1].starts_with('-')) refuse_missing_name();
      dialect = std::move(arguments[++i]);
    } else {
      rest.push_back(std::move(arguments[i]));
    }
  }
  arguments = std::move(rest);
  if (!dialect) return nullptr;
  std::unique_ptr<const dialects::SqlDialect> server = servers::make_dialect(*dialect);
  if (server == nullptr) {
    throw FatalError(
        "\nUnknown dialect \"" + *dialect + "\": use " + servers::known_names() + ".\n",
        exit_failure);
  }
  return server;
}

}  // namespace tablewright
