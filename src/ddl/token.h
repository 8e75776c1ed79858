#pragma once

#include "platform/ascii_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tablewright::ddl {

using tablewright::ascii_lower;
using tablewright::equals_ignoring_case;

/// One token of a statement.
struct Token {
  enum class Kind {
    word,    ///< an unquoted name or keyword, as written
    name,    ///< a quoted name: `text` is what the quotes hold, escapes undone
    string,  ///< a string literal: `text` is what the quotes hold, escapes undone
    number,  ///< a number, as written
    symbol,  ///< one character of punctuation or an operator
    end,     ///< the end of the statement: its delimiter or the end of the file
  };
  Kind kind = Kind::end;
  std::string text;
  char quote = 0;             ///< name and string: the opening quote
  bool space_before = false;  ///< white space or a comment stands right before it
  std::uint64_t offset = 0;   ///< where it begins: the characters before it in the file

  /// Whether this is the unquoted word `keyword`, in any letter case.
  [[nodiscard]] bool is(std::string_view keyword) const {
    return kind == Kind::word && equals_ignoring_case(text, keyword);
  }
  /// Whether this is the punctuation `c`.
  [[nodiscard]] bool is(char c) const {
    return kind == Kind::symbol && text.size() == 1 && text[0] == c;
  }
  /// Whether this ends the statement.
  [[nodiscard]] bool at_end() const { return kind == Kind::end; }
};

}  // namespace tablewright::ddl
