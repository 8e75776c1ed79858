#pragma once

#include <string>
#include <vector>

namespace tablewright {

/// The names that Tab may complete at one line prompt. They are gathered only when a line
/// editor asks for them, so a run off a terminal never pays for them.
class Completions {
 public:
  virtual ~Completions() = default;
  /// The candidate names, in the order they are offered; empty when there are none.
  virtual const std::vector<std::string>& names() = 0;
};

}  // namespace tablewright
