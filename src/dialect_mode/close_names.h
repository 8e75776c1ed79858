#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright {

/// Collects, from names offered one by one, the few that come closest to a name that was typed
/// wrong, letter case ignored: those a few edits away (a letter added, dropped, changed, or two
/// neighbours swapped), and those that begin with the typed name; a name qualified with a
/// schema comes close by its last part too.
class CloseNames {
 public:
  /// How many names a suggestion lists at most.
  static constexpr std::size_t most = 5;

  explicit CloseNames(std::string_view typed);
  /// Keeps `name` when it comes close to the typed one and is among the closest so far.
  void offer(std::string_view name);
  /// " Did you mean: a, b?" with the names kept, closest first, or " " + `fallback` when none
  /// came close.
  [[nodiscard]] std::string suggestion(std::string_view fallback = {}) const;

 private:
  // How close `name`, in lower case, comes to the typed name; nullopt when it is not close.
  [[nodiscard]] std::optional<std::size_t> distance_to(std::string_view name) const;

  struct Kept {
    std::size_t distance;
    std::string name;
  };

  std::string typed_;  // in lower case
  std::size_t most_edits_;
  std::vector<Kept> kept_;  // closest first; among equals, in the order offered
  bool more_ = false;
};

/// The edits that turn `a` into `b`, or `most` + 1 when more are needed: letters added,
/// dropped or changed, and two neighbours swapped, each one edit.
std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t most);

}  // namespace tablewright
