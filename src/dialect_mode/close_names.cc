#include "dialect_mode/close_names.h"

#include "platform/ascii_text.h"

#include <algorithm>
#include <optional>

namespace tablewright {
namespace {

// A name of a few letters is close only one edit away, a longer one up to three; and at least
// one letter typed must stay, so that "e" never suggests "k".
std::size_t edits_allowed(std::size_t length) {
  return std::min(std::clamp<std::size_t>(length / 3, 1, 3), length > 0 ? length - 1 : 0);
}

}  // namespace

std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t most) {
  const std::size_t beyond = most + 1;
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > most) return beyond;
  // Three rows of the table of distances between the starts of `a` and `b`.
  std::vector<std::size_t> before_last(b.size() + 1);
  std::vector<std::size_t> last(b.size() + 1);
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    std::size_t least = row[0];
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + changed});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        row[j] = std::min(row[j], before_last[j - 2] + 1);
      }
      least = std::min(least, row[j]);
    }
    // Every later row is at least as far: nothing closer can come.
    if (least > most) return beyond;
    std::swap(before_last, last);
    std::swap(last, row);
  }
  return std::min(last[b.size()], beyond);
}

CloseNames::CloseNames(std::string_view typed)
    : typed_(ascii_lower(typed)), most_edits_(edits_allowed(typed.size())) {}

std::optional<std::size_t> CloseNames::distance_to(std::string_view name) const {
  const std::size_t distance = edit_distance(typed_, name, most_edits_);
  if (distance <= most_edits_) return distance;
  // A longer name that the typed one begins: as far as the letters still to type.
  if (name.starts_with(typed_)) return name.size() - typed_.size();
  return std::nullopt;
}

void CloseNames::offer(std::string_view name) {
  if (typed_.empty()) return;
  const std::string lower = ascii_lower(name);
  std::optional<std::size_t> found = distance_to(lower);
  // "schema.name" comes close by its name too, when no schema was typed.
  const std::size_t dot = lower.rfind('.');
  if (dot != std::string::npos && typed_.find('.') == std::string::npos) {
    const std::optional<std::size_t> bare = distance_to(std::string_view(lower).substr(dot + 1));
    if (bare && (!found || *bare < *found)) found = bare;
  }
  if (!found) return;
  const std::size_t distance = *found;
  const auto place = std::upper_bound(
      kept_.begin(), kept_.end(), distance,
      [](std::size_t wanted, const Kept& kept) { return wanted < kept.distance; });
  if (place == kept_.end() && kept_.size() == most) {
    more_ = true;
    return;
  }
  kept_.insert(place, Kept{distance, std::string(name)});
  if (kept_.size() > most) {
    kept_.pop_back();
    more_ = true;
  }
}

std::string CloseNames::suggestion(std::string_view fallback) const {
  if (kept_.empty()) return fallback.empty() ? std::string() : " " + std::string(fallback);
  std::string text = " Did you mean: ";
  for (const Kept& kept : kept_) {
    if (&kept != &kept_.front()) text += ", ";
    text += kept.name;
  }
  if (more_) text += ", ...";
  return text + "?";
}

}  // namespace tablewright
