#pragma once

#include "ddl/dialect_rules.h"
#include "dialects/sql_dialect.h"

#include <memory>

namespace tablewright::servers {

/// How PostgreSQL's dumps are written, and what their types mean.
const ddl::DialectRules& postgresql_rules();

/// How PostgreSQL takes names and values in a statement.
std::unique_ptr<dialects::SqlDialect> make_postgresql();

}  // namespace tablewright::servers
