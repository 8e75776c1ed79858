#pragma once

#include "platform/completions.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tablewright {

/// Names for completion that a function gathers at the first call, by a pass of its own that
/// prints nothing: a fatal error met on the way only means no names.
class GatheredNames : public Completions {
 public:
  /// What gathers the names, appending them to the vector it is given.
  using Gather = std::function<void(std::vector<std::string>& names)>;

  explicit GatheredNames(Gather gather) : gather_(std::move(gather)) {}
  const std::vector<std::string>& names() final;

 private:
  Gather gather_;
  bool gathered_ = false;
  std::vector<std::string> names_;
};

}  // namespace tablewright
