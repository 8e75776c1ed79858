#pragma once

#include "platform/text_file.h"

#include <array>
#include <cstddef>
#include <string>

namespace tablewright::ddl {

/// A set of bytes, for scanning up to the first byte that belongs to it.
using ByteSet = std::array<bool, 256>;

/// Makes the set of the bytes in `bytes`.
ByteSet byte_set(std::string_view bytes);

/// The characters of a dump with their place: the line and the column (in characters of
/// UTF-8, both from 1) of the next character, lookahead of any length, and a fast scan.
class SourceCursor {
 public:
  static constexpr int end_of_file = TextReader::end_of_file;

  /// Reads `file` from where it stands.
  explicit SourceCursor(TextReader& file) : file_(file) {}

  /// Goes back to the first character of the file, line 1, column 1.
  void rewind();

  /// The character `ahead` places after the next one (0: the next one), or `end_of_file`.
  int peek(std::size_t ahead = 0);
  /// Takes the next character, or returns `end_of_file`.
  int get();
  /// Takes the next `count` characters (which `peek` has shown).
  void skip(std::size_t count);

  /// Takes characters up to the first one in `stop` and returns it, left untaken; or
  /// `end_of_file`. When `kept` is not null the characters taken are appended to it.
  int scan_until(const ByteSet& stop, std::string* kept = nullptr);

  /// The line of the next character.
  [[nodiscard]] int line() const { return line_; }
  /// The column of the next character.
  [[nodiscard]] int column() const { return column_; }
  /// The last character taken, or a line feed at the start of the file.
  [[nodiscard]] int last() const { return last_; }
  /// The character taken before `last()`, or a line feed.
  [[nodiscard]] int before_last() const { return before_last_; }

 private:
  void count(unsigned char c) {
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else if ((c & 0xC0) != 0x80) {
      ++column_;  // a continuation byte of UTF-8 is no new character
    }
    before_last_ = last_;
    last_ = c;
  }

  TextReader& file_;
  std::string look_;  // characters read from the file but not taken yet
  std::size_t look_pos_ = 0;
  int line_ = 1;
  int column_ = 1;
  int last_ = '\n';
  int before_last_ = '\n';
};

}  // namespace tablewright::ddl
