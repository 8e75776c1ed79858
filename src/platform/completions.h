#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tablewright {

/// The names that Tab may complete at one line prompt. They are gathered only when a line
/// editor asks for them, so a run off a terminal never pays for them.
class Completions {
 public:
  virtual ~Completions() = default;
  /// The candidate names, in the order they are offered; empty when there are none.
  virtual const std::vector<std::string>& names() = 0;
};

/// Completions from names known in advance, such as the tables just listed.
class NameList : public Completions {
 public:
  const std::vector<std::string>& names() override { return names_; }
  void add(std::string name) { names_.push_back(std::move(name)); }

 private:
  std::vector<std::string> names_;
};

}  // namespace tablewright
