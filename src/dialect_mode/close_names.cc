#include "dialect_mode/close_names.h"

#include "platform/ascii_text.h"

namespace tablewright {
namespace {

// ASCII letters only: names in UTF-8 compare byte for byte beyond them, whatever the locale.
std::string lower_case(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return lower;
}

}  // namespace

CloseNames::CloseNames(std::string_view typed) : typed_(lower_case(typed)) {}

void CloseNames::offer(std::string_view name) {
  if (typed_.empty() || lower_case(name).find(typed_) == std::string::npos) return;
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
