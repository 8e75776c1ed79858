#pragma once

#include <string_view>

namespace tablewright::ddl {

/// How the server reads one statement of a text that its client sends whole, as the MariaDB
/// client sends what a DELIMITER block holds: it ends at ";", but a stored program's body
/// (CREATE ... PROCEDURE, FUNCTION, TRIGGER, EVENT or PACKAGE, and BEGIN NOT ATOMIC, IF, CASE,
/// LOOP, WHILE, REPEAT or FOR at the start) holds the ";" of its compound statements up to
/// the END that closes them. It is told the statement's tokens in order, from its first.
class CompoundStatement {
 public:
  /// Starts on a new statement, no token of it taken.
  void restart();
  /// Takes the next token that is no unquoted word, by its first character.
  void note_token(int first) {
    joined_ = first == '=' || first == '@';
    at_start_ = first == ';' || first == ':';
    after_end_ = false;
  }
  /// Takes the next unquoted word.
  void note_word(std::string_view word);

  /// Whether the words taken so far tell whether the statement is a compound one.
  [[nodiscard]] bool known() const { return stage_ == Stage::decided; }
  /// Whether the statement is a compound one, which a ";" may stand inside.
  [[nodiscard]] bool compound() const { return compound_; }
  /// Whether a ";" that stands next ends the statement.
  [[nodiscard]] bool ends_at_semicolon() const { return depth_ == 0; }

 private:
  enum class Stage { first, create, begin, decided };

  void decide(bool compound);
  void note_body_word(int code);

  Stage stage_ = Stage::first;
  bool compound_ = false;
  int depth_ = 0;
  bool joined_ = false;     // the token before the word was "=" or "@": a DEFINER's part
  bool at_start_ = true;    // a statement of the body may begin at the next word
  bool after_end_ = false;  // the next word is END's own: END IF, END LOOP, END label
};

}  // namespace tablewright::ddl
