#pragma once

#include "ddl/dialect_rules.h"
#include "dialects/sql_dialect.h"

#include <memory>

namespace tablewright::servers {

/// How SQLite's dumps are written, and what its type names mean.
const ddl::DialectRules& sqlite_rules();

/// How SQLite takes names and values in a statement.
std::unique_ptr<dialects::SqlDialect> make_sqlite();

}  // namespace tablewright::servers
