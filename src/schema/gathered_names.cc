/*
 * Caches the completion names that a subclass's `gather` reads through the shared file.
 */
#include "schema/gathered_names.h"

#include "platform/fatal_error.h"

namespace tablewright {

const std::vector<std::string>& GatheredNames::names() {
  if (gathered_) return names_;
  // Set before the pass, so one that fails is not tried again.
  gathered_ = true;
  const std::string buffer = file_.buffer;
  const std::string ucase = file_.ucase;
  file_.fp.rewind();
  try {
    gather(file_, names_);
  } catch (const FatalError&) {
    names_.clear();
  }
  file_.fp.rewind();
  file_.buffer = buffer;
  file_.ucase = ucase;
  return names_;
}

}  // namespace tablewright
