#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright {

/// Collects, from names offered one by one, the few that come close to a name that was typed
/// wrong: the same name in other letter case, or one that begins with or contains it.
class CloseNames {
 public:
  /// How many names a suggestion lists at most.
  static constexpr std::size_t most = 8;

  explicit CloseNames(std::string_view typed);
  /// Keeps `name` when it comes close to the typed one and there is room left.
  void offer(std::string_view name);
  /// " Did you mean: a, b?" with the names kept, or " " + `fallback` when none came close.
  [[nodiscard]] std::string suggestion(std::string_view fallback = {}) const;

 private:
  std::string typed_;  // in lower case
  std::vector<std::string> names_;
  bool more_ = false;
};

}  // namespace tablewright
