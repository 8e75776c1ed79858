#include "dialect_mode/close_names.h"

#include "platform/ascii_text.h"

namespace tablewright {

CloseNames::CloseNames(std::string_view typed) : typed_(ascii_lower(typed)) {}

void CloseNames::offer(std::string_view name) {
  if (typed_.empty() || ascii_lower(name).find(typed_) == std::string::npos) return;
  if (names_.size() == most) {
    more_ = true;
    return;
  }
  names_.emplace_back(name);
}

std::string CloseNames::suggestion(std::string_view fallback) const {
  if (names_.empty()) return fallback.empty() ? std::string() : " " + std::string(fallback);
  std::string text = " Did you mean: " + joined(names_, ", ");
  if (more_) text += ", ...";
  return text + "?";
}

}  // namespace tablewright
