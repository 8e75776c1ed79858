#pragma once

#include "dialects/sql_dialect.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace tablewright::servers {

/// One server the dialect mode reads dumps of and writes statements for.
struct Server {
  std::string_view name;   ///< its name on the command line
  std::string_view alias;  ///< another name the command line takes for it ("" when none)
  std::unique_ptr<dialects::SqlDialect> (*make_dialect)();  ///< its names, values and rules
};

/// Every server, in the order an unknown name's message offers them.
std::span<const Server> all_servers();

/// The dialect of the server called `name` (its name or its alias); nullptr for any other name.
std::unique_ptr<dialects::SqlDialect> make_dialect(std::string_view name);

/// The names the command line takes, as a message offers them: "a (or b), c (or d) or e".
std::string known_names();

}  // namespace tablewright::servers
