#pragma once

#include "dialects/sql_dialect.h"

#include <memory>
#include <string>
#include <vector>

namespace tablewright {

/// Takes every "--dialect=NAME", and every "--dialect" with the argument NAME after it, out of
/// `arguments`, wherever it stands, so that the rest reads as a classic command line. Returns
/// the server that the last NAME names, made once for the run, or nullptr when there is none;
/// a NAME that is not a known dialect, and a "--dialect" with no argument or an option after
/// it, are fatal (status 1).
std::unique_ptr<const dialects::SqlDialect> take_dialect_option(
    std::vector<std::string>& arguments);

}  // namespace tablewright
