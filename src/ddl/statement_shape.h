#pragma once

#include "ddl/compound_statement.h"
#include "ddl/dialect_rules.h"

#include <array>
#include <string_view>

namespace tablewright::ddl {

/// What the first words of a statement make of it, which decides how it ends: a SQLite CREATE
/// [TEMP] TRIGGER only at a delimiter right after END, a PostgreSQL CREATE [OR REPLACE]
/// FUNCTION or PROCEDURE not at one between BEGIN (or CASE) and its END, a PostgreSQL COPY ...
/// FROM stdin with the data lines that follow it; any other statement at its first delimiter.
/// In a block that the client sends whole, where the server ends each statement at ";", a
/// stored program's compound body holds the ";" inside it.
class StatementShape {
 public:
  /// Tells statements apart in the ways of `rules`.
  explicit StatementShape(const DialectRules& rules) : rules_(rules) {}

  /// Starts on a new statement, no word of it read; `in_block` when it stands in a block that
  /// the client sends whole.
  void restart(bool in_block = false);
  /// Takes the next unquoted word of the statement.
  void note_word(std::string_view word) {
    if (settled_) {
      ++words_;
      return;
    }
    note_telling_word(word);
  }
  /// Takes the next token, by its first character, before `note_word` when it is a word;
  /// a token that is none comes between END and the delimiter.
  void note_other_token(int first) {
    last_word_end_ = false;
    if (block_ && !settled_ && !starts_word(first)) compound_.note_token(first);
  }
  /// Takes it as known, without more words, that the statement ends at its first delimiter.
  void know_plain() { known_ = true; }

  /// Whether some word of the statement has been taken.
  [[nodiscard]] bool begun() const { return words_ != 0; }
  /// Whether the words taken so far decide how the statement ends.
  [[nodiscard]] bool known() const { return known_ && (!block_ || compound_.known()); }
  /// Whether the statement has to be read token by token to its end: it may hold a ";" that
  /// does not end it, or data lines after it.
  [[nodiscard]] bool read_to_end() const {
    return trigger_ || routine_ || copy_ || (block_ && compound_.compound());
  }
  /// Whether the delimiter ";" that stands next ends the statement.
  [[nodiscard]] bool ends_at_semicolon() const {
    if (trigger_ && !last_word_end_) return false;
    if (block_ && !compound_.ends_at_semicolon()) return false;
    return !(routine_ && begin_depth_ > 0);
  }
  /// Whether data lines up to "\." follow the statement: COPY ... FROM stdin.
  [[nodiscard]] bool data_follows() const { return copy_from_stdin_; }

 private:
  static bool starts_word(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
  }
  void note_telling_word(std::string_view word);
  void note_first_word(int code);

  const DialectRules& rules_;
  int words_ = 0;
  std::array<int, 4> first_words_{};
  bool known_ = false;
  bool settled_ = false;  // no later word can change what is known
  bool trigger_ = false;
  bool routine_ = false;
  int begin_depth_ = 0;
  bool copy_ = false;
  bool copy_from_stdin_ = false;
  bool last_word_end_ = false;
  bool block_ = false;  // the statement stands in a block that the client sends whole
  CompoundStatement compound_;
};

}  // namespace tablewright::ddl
