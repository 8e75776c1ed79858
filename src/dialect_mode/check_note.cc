#include "dialect_mode/check_note.h"

#include "dialects/check_constraint.h"

namespace tablewright {

std::string check_note(const ddl::Column& column) {
  std::string note;
  for (const auto* checks : {&column.checks(), &column.notes.get().wider_checks}) {
    for (const std::string& check : *checks) note += ", " + dialects::shown_check(check);
  }
  return note;
}

}  // namespace tablewright
