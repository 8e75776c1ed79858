/*
 * Holds the one table of servers, from which both the lookup by name and the text of known names
 * are made, so a new row reaches both.
 */
#include "servers/server_list.h"

#include "servers/mariadb.h"
#include "servers/postgresql.h"
#include "servers/sqlite.h"

#include <array>

namespace tablewright::servers {
namespace {

constexpr std::array<Server, 3> servers{{
    {"mariadb", "mysql", make_mariadb},
    {"postgresql", "postgres", make_postgresql},
    {"sqlite", "", make_sqlite},
}};

}  // namespace

std::span<const Server> all_servers() { return servers; }

std::unique_ptr<dialects::SqlDialect> make_dialect(std::string_view name) {
  for (const Server& server : servers) {
    // Without the test for an empty alias, an empty name would match SQLite.
    if (name == server.name || (!server.alias.empty() && name == server.alias)) {
      return server.make_dialect();
    }
  }
  return nullptr;
}

std::string known_names() {
  std::string names;
  for (std::size_t i = 0; i < servers.size(); ++i) {
    // Gives "mariadb (or mysql), postgresql (or postgres) or sqlite".
    if (i > 0) names += i + 1 == servers.size() ? " or " : ", ";
    names += servers[i].name;
    if (!servers[i].alias.empty()) names.append(" (or ").append(servers[i].alias).append(")");
  }
  return names;
}

}  // namespace tablewright::servers
