#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tablewright {

/// The names that Tab may complete at one line prompt. They are gathered only when a line
/// editor asks for them, so a run off a terminal never pays for them.
class Completions {
 public:
  virtual ~Completions() = default;
  /// The candidate names, in the order they are offered; empty when there are none.
  virtual const std::vector<std::string>& names() = 0;
  /// The characters that end the word before the cursor, which Tab completes: blanks, as
  /// between names; none when the whole answer so far is the word.
  [[nodiscard]] virtual std::string_view word_breaks() const { return " \t"; }
};

/// The names among `names` that begin with `word`, each once, in the order they first come;
/// the views point into `names`. Time grows with the number of names, not with its square.
std::vector<std::string_view> matching_names(const std::vector<std::string>& names,
                                             std::string_view word);

}  // namespace tablewright
