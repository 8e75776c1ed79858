#pragma once

// The servers' dialects for tests, made in one place.

#include "dialects/sql_dialect.h"
#include "servers/server_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace tablewright::testing {

/// The dialect of the server named `name` as the command line names it ("mariadb", ...).
inline std::unique_ptr<const dialects::SqlDialect> server_dialect(std::string_view name) {
  std::unique_ptr<const dialects::SqlDialect> dialect = servers::make_dialect(name);
  EXPECT_NE(dialect, nullptr) << name;
  return dialect;
}

}  // namespace tablewright::testing
