#pragma once

#include "ddl/table_model.h"
#include "platform/completions.h"

#include <string>
#include <string_view>
#include <vector>

namespace tablewright {

/// The words that Tab completes at a value prompt: an enumeration's members, and the boolean
/// words of a boolean column. A set's members are completed one at a time, after each comma;
/// other answers are completed whole, blanks and all.
class ValueWords final : public Completions {
 public:
  /// The words of `column`, which outlives this.
  explicit ValueWords(const ddl::Column& column) : column_(column) {}

  /// Whether the column has words to complete: whether a prompt should offer them.
  [[nodiscard]] bool any() const;
  const std::vector<std::string>& names() override;
  [[nodiscard]] std::string_view word_breaks() const override;

 private:
  const ddl::Column& column_;
  bool gathered_ = false;
  std::vector<std::string> words_;
};

}  // namespace tablewright
