#pragma once

#include "ddl/dialect_rules.h"
#include "ddl/source_cursor.h"
#include "ddl/statement_shape.h"
#include "ddl/token.h"
#include "platform/text_file.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright::ddl {

/// Splits a dump into statements and a statement into tokens, as the dialect's own client does:
/// statements end at the delimiter (";", or what a MariaDB "DELIMITER" line sets) outside
/// strings, quoted names, comments and bodies; sqlite3 dot lines and DELIMITER lines between
/// statements are passed over, and so are the data lines that follow COPY ... FROM stdin. A psql
/// meta-command is passed over wherever it stands, and \g, \gexec and their kin end the
/// statement before them; "\;" ends it as ";" does. A NUL byte anywhere, and a control
/// character outside quoted text and comments where a token is read, end the run. MariaDB's
/// /*!...*/ and /*M!...*/ are comments like any other. Inside a SQLite CREATE TRIGGER only a
/// ";" right after END ends the statement; inside a PostgreSQL CREATE FUNCTION or PROCEDURE a
/// ";" between BEGIN (or CASE) and its END does not. In MariaDB, a block that another
/// delimiter ends, and the rest of a file whose last DELIMITER is not set back, is sent whole,
/// and the server ends each of its statements at ";" but for a stored program's compound
/// body; a DELIMITER line after such a ";" in the block is no command but a statement the
/// server refuses, which ends the run. Places are 1-based lines and columns counted in
/// characters of UTF-8.
class StatementLexer {
 public:
  /// The most bytes of a token's text that are kept while it is read: more than any name,
  /// type, enum member, comment or default of a server's dump. A name, string or body that runs
  /// on past it is passed over unkept, and read again whole when it closes after all; a longer
  /// word, number, dollar quote's tag or delimiter ends the run.
  static constexpr std::size_t max_token_text = std::size_t{64} * 1024;

  /// Reads `file` in the ways of `rules`; `path` names the file in messages.
  StatementLexer(TextReader& file, const DialectRules& rules, std::string path);

  /// Goes back to the start of the file, with the delimiter ";" again.
  void rewind();

  /// Passes over what is left of the current statement and whatever stands before the next
  /// one; false at the end of the file. The next statement's first token is then `peek()`.
  bool next_statement();

  /// Where the current statement begins, as `next_statement` found it, for `seek_statement`.
  [[nodiscard]] const SourcePlace& statement_place() const { return statement_place_; }
  /// Whether the current statement ends at ";", as a statement read after `seek_statement` does.
  [[nodiscard]] bool plain_delimiter() const { return delimiter_ == ";"; }
  /// Goes to a statement's beginning that `statement_place` gave while the file was as it is
  /// now, the delimiter ";": its first token is then `peek()`.
  void seek_statement(const SourcePlace& at);

  /// The token `ahead` places after the current one (at most 7); past the end of the
  /// statement, its end token.
  const Token& peek(std::size_t ahead = 0);
  /// Takes the current token; the end token stays.
  void advance();
  /// Takes the current token and returns a copy of it.
  Token take();
  /// Takes the rest of the statement unread, fast.
  void skip_statement();
  /// What the read buffer holds from the start of the current statement on, while none of its
  /// tokens has been read (else empty): perhaps cut short, perhaps running past its end.
  [[nodiscard]] std::string_view statement_text() const;
  /// Takes the whole current statement unread, fast, when none of its tokens has been read and
  /// its first words say it ends at its first delimiter (ALTER ..., CREATE TABLE ...).
  void pass_statement();
  /// As `pass_statement`, for a statement whose whole text, up to and with its delimiter ";",
  /// is the first `length` characters that `statement_text` shows.
  void pass_statement_of(std::size_t length);

  /// Ends the run: "FILE:LINE:COLUMN: expected WHAT" at `where` (the file is read again up to
  /// it, to count its line and column).
  [[noreturn]] void fail(const Token& where, std::string_view what);
  /// Ends the run: "FILE:LINE:COLUMN: expected WHAT" at the character of `offset`.
  [[noreturn]] void fail_at(std::uint64_t offset, std::string_view what);

  /// The line of the character of `offset` (the file is read again up to it: the lexer then
  /// stands there).
  int line_of(std::uint64_t offset) { return cursor_.place_of(offset).line; }
  /// The lines of `offsets`, which go up, in one reading of the file up to the last.
  std::vector<int> lines_of(std::span<const std::uint64_t> offsets) {
    return cursor_.lines_of(offsets);
  }
  /// The name of the file in messages.
  [[nodiscard]] const std::string& path() const { return cursor_.path(); }

  /// The rules the dump is read by.
  [[nodiscard]] const DialectRules& rules() const { return rules_; }

 private:
  static constexpr std::size_t ring_size = 8;
  struct Quoting;

  void start_statement();
  void lex(Token& token);
  // Whether it passed any; with `buffered_passed`, the read buffer's run of them has been
  // passed just before.
  bool skip_blanks_and_comments(bool buffered_passed = false);
  // How many characters at the start of `text` are blanks and line comments, each comment to
  // the line feed that ends it, and, where comments do not nest, block comments; none of what
  // may be something else or is not all in `text`.
  [[nodiscard]] std::size_t blanks_and_line_comments(std::string_view text) const;
  bool at_line_comment();
  void skip_block_comment();
  void skip_between_statements();
  // Whether the statement that `text` (not empty) begins with begins there, with nothing to
  // pass before it.
  [[nodiscard]] bool begins_plainly(std::string_view text) const;
  bool skip_client_line();
  void read_delimiter_line();
  [[nodiscard]] bool at_delimiter();
  bool delimiter_ends_statement() const;
  void end_statement(Token& token);
  Quoting quoting(int open, std::uint32_t behind);
  void read_quoted_text(const Quoting& how, std::string* kept, std::size_t keep_at_most);
  void read_quoted_token(const Quoting& how, int open, Token& token);
  void read_quoted(const Quoting& how, std::string* kept, std::size_t keep_at_most);
  bool dollar_tag(std::string& tag, int before);
  bool long_dollar_tag();
  void read_dollar_body(const std::string& tag, std::string* kept, std::size_t keep_at_most);
  void fail_if_cut(const std::string& text, std::uint64_t offset, std::string_view what);
  void read_word(Token& token);
  bool read_prefixed_quote(Token& token);
  void read_number(Token& token);
  void skip_fast();
  // Passes over the whole blocks of 64 buffered characters, from the cursor on, whose stops of
  // the fast skip are names in backticks only; the stop it then stands at, or -1 where the
  // scans are to find the next one.
  int pass_name_blocks();
  // Passes over the buffered characters, from the cursor on, up to the first stop of the fast
  // skip; that stop, or -1 where the buffer shows none and the scans are to find it.
  int pass_to_buffered_stop();
  /// Passes over the meta-commands at the cursor and the blanks and comments after each; true
  /// when one ends the statement (sends or drops it). Of a backslash before ";" or ":",
  /// which puts that character alone into the statement, only the backslash is taken.
  bool pass_meta_commands();
  /// Passes over one meta-command, from its backslash, with its arguments; whether it ends
  /// the query.
  bool pass_meta_command();
  void pass_quoted_argument(int quote);
  [[noreturn]] void refuse_control(int c);
  void skip_copy_data();
  void set_delimiter(std::string delimiter);

  SourceCursor cursor_;
  const DialectRules& rules_;
  std::string delimiter_ = ";";
  bool block_ = false;     // the server ends each statement of the block at ";"
  bool in_block_ = false;  // a statement of the block has ended: the client has text to send
  SourcePlace statement_place_;
  ByteSet fast_stop_;   // what the fast skip stops at: quotes, comment starts, delimiter
  bool name_blocks_ = false;  // the fast skip passes over blocks of names in backticks
  std::array<Token, ring_size> ring_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  bool finished_ = true;  // the current statement's end has been read
  std::string scratch_;
  std::string meta_name_;
  StatementShape shape_;
};

}  // namespace tablewright::ddl
