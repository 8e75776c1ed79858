/*
 * Gathers names on first use and keeps them for later calls.
 */
#include "platform/gathered_names.h"

#include "platform/fatal_error.h"

namespace tablewright {

const std::vector<std::string>& GatheredNames::names() {
  if (gathered_) return names_;
  // Set before the call, so a failed gathering is not tried again.
  gathered_ = true;
  try {
    gather_(names_);
  } catch (const FatalError&) {
    names_.clear();
  }
  return names_;
}

}  // namespace tablewright
