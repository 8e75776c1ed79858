#pragma once

#include "ddl/dialect_rules.h"
#include "dialects/sql_dialect.h"

#include <memory>

namespace tablewright::servers {

/// How MariaDB's dumps (and MySQL's) are written, and what their types mean.
const ddl::DialectRules& mariadb_rules();

/// How MariaDB (and MySQL) takes names and values in a statement.
std::unique_ptr<dialects::SqlDialect> make_mariadb();

}  // namespace tablewright::servers
