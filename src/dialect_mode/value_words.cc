#include "dialect_mode/value_words.h"

#include <array>

namespace tablewright {
namespace {

// The words a boolean answer may be, as the checks take them; the single letters and digits
// need no completing.
constexpr std::array<std::string_view, 6> boolean_words = {"true", "false", "yes",
                                                           "no",   "on",    "off"};

}  // namespace

bool ValueWords::any() const {
  return column_.type_class == ddl::TypeClass::boolean ||
         (column_.type_class == ddl::TypeClass::enumeration && !column_.members().empty());
}

const std::vector<std::string>& ValueWords::names() {
  if (!gathered_) {
    gathered_ = true;
    if (column_.type_class == ddl::TypeClass::boolean) {
      words_.assign(boolean_words.begin(), boolean_words.end());
    } else if (column_.type_class == ddl::TypeClass::enumeration) {
      words_ = column_.members();
    }
  }
  return words_;
}

std::string_view ValueWords::word_breaks() const {
  return column_.type_class == ddl::TypeClass::enumeration && column_.member_set ? "," : "";
}

}  // namespace tablewright
