#include "platform/completions.h"

#include <unordered_set>

namespace tablewright {

std::vector<std::string_view> matching_names(const std::vector<std::string>& names,
                                             std::string_view word) {
  std::vector<std::string_view> matches;
  // A schema may name a table, or a table a column, more than once; each is offered once.
  std::unordered_set<std::string_view> seen;
  seen.reserve(names.size());  // no rehashing on the way, for the price of the buckets
  for (const std::string& name : names) {
    if (name.starts_with(word) && seen.insert(name).second) matches.emplace_back(name);
  }
  return matches;
}

}  // namespace tablewright
