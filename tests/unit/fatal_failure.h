#pragma once

// What a FatalError that ends a piece of work says, in one line a test can compare.

#include "platform/fatal_error.h"

#include <functional>
#include <string>

namespace tablewright::testing {

/// "status S on standard error: MESSAGE" (or "on standard output") for the FatalError that
/// `work` throws; "none" when it throws none.
inline std::string fatal_failure(const std::function<void()>& work) {
  try {
    work();
  } catch (const FatalError& error) {
    const char* channel =
        error.channel() == Channel::standard_output ? "standard output" : "standard error";
    return "status " + std::to_string(error.status()) + " on " + channel + ": " + error.what();
  }
  return "none";
}

}  // namespace tablewright::testing
