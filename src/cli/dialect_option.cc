#include "cli/dialect_option.h"

#include "platform/fatal_error.h"
#include "servers/server_list.h"

#include <optional>
#include <string_view>

namespace tablewright {

std::unique_ptr<const dialects::SqlDialect> take_dialect_option(
    std::vector<std::string>& arguments) {
  static constexpr std::string_view prefix = "--dialect=";
  std::optional<std::string> dialect;
  std::vector<std::string> rest;
  rest.reserve(arguments.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    // The program's own name is never an option, whatever it is called.
    if (i > 0 && arguments[i].starts_with(prefix)) {
      dialect = arguments[i].substr(prefix.size());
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
