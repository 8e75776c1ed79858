#pragma once

#include "ddl/statement_lexer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright::ddl {

/// Whether `token` can stand for a name in the dialect: a word, a quoted name, or a string
/// where the dialect takes one.
bool is_name(const Token& token, const DialectRules& rules);

/// Takes a name and returns it as the server stores it (unquoted words folded where the dialect
/// folds them); fails with "expected `what`" when the token is none.
std::string read_name(StatementLexer& in, std::string_view what);

/// Takes a name with its qualifiers ("schema.table", "db.schema.table"): its parts in order.
std::vector<std::string> read_qualified_name(StatementLexer& in, std::string_view what);

/// As `read_qualified_name`, into `parts`, whose room is used again.
void read_qualified_name(StatementLexer& in, std::string_view what,
                         std::vector<std::string>& parts);

/// As `read_qualified_name`, but false where a part is not a name, which is then left untaken.
bool try_read_qualified_name(StatementLexer& in, std::vector<std::string>& parts);

/// Takes the "(" at the lexer and everything up to its matching ")"; fails at the end of the
/// statement when the ")" is missing.
void skip_group(StatementLexer& in);

/// Takes tokens (a group as a whole) up to a "," or ")" outside groups, or the end, left untaken.
void skip_to_element_end(StatementLexer& in);

/// Whether the lexer stands at a "," or ")" or the end: what ends an element of a list.
bool at_element_end(StatementLexer& in);

/// Whether two column names are the same for the dialect.
bool same_column(std::string_view a, std::string_view b, const DialectRules& rules);

/// Whether two table names (qualified or not) name the same table for the dialect.
bool same_table(const std::vector<std::string>& a, const std::vector<std::string>& b,
                const DialectRules& rules);

/// A qualified name as one text, "a.b", with the dialect's default schema left out.
std::string joined_name(const std::vector<std::string>& parts, const DialectRules& rules);

/// The text of `token` as it would be written back: quotes doubled inside a quoted name or string.
std::string written(const Token& token);

/// The characters that the quick tokens read as a word's first, as the rest of a word, and as
/// white space between tokens, as the lexer reads them.
constexpr bool is_word_start(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u >= 0x80;
}
constexpr bool is_word_char(char c) {
  return is_word_start(c) || (c >= '0' && c <= '9') || c == '$';
}
constexpr bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/// One token of the common shapes of a statement's start, as the read buffer shows it.
struct QuickToken {
  /// `open` is "("; `unsure` is where the lexer might make another token, or the text ends.
  enum class Kind { word, name, dot, open, end, unsure } kind = Kind::unsure;
  std::string_view text;  ///< word: as written; name: what the quotes hold

  /// Whether this is the unquoted word `keyword`, in any letter case.
  [[nodiscard]] bool is(std::string_view keyword) const {
    return kind == Kind::word && equals_ignoring_case(text, keyword);
  }
  /// Whether this is a word or a quoted name.
  [[nodiscard]] bool names() const { return kind == Kind::word || kind == Kind::name; }
};

class QuickTokens;

/// The part of a name that `token` (a word or a quoted name) gives, as the server stores it,
/// into `part`, whose room is used again.
void put_quick_name_part(const QuickToken& token, const DialectRules& rules, std::string& part);

/// Reads a name of parts parted by dots, `token` its first token, into `name` (its room used
/// again), each part as the server stores it; `token` is then the token after the name. False
/// where a part is no name.
bool read_quick_name(QuickTokens& in, QuickToken& token, const DialectRules& rules,
                     std::vector<std::string>& name);

/// The plainest words of a statement's start, read byte by byte where the tokens would cost more
/// than the statement: words of ASCII letters, digits, "_" and "$" (not first), which blanks
/// part and a blank, ".", "(" or ";" ends, where the tokens read the same words. Whatever else
/// stands, and the end of the text, gives an empty word: the tokens are then to tell.
class PlainWords {
 public:
  /// Reads `text` from `at` on.
  PlainWords(std::string_view text, std::size_t at) : text_(text), at_(at) {}

  /// A word that one blank or more come before; else empty.
  std::string_view next_word() {
    const std::size_t before = at_;
    skip_blanks();
    if (at_ == before) return {};
    return word_here();
  }
  /// The word that begins here; else empty.
  std::string_view word_here();
  /// A word or a name quoted as the quick tokens take it (without a doubled quote, or a
  /// backslash where backslashes escape), that one blank or more come before; else unsure.
  QuickToken next_name(const DialectRules& rules) {
    const std::size_t before = at_;
    skip_blanks();
    if (at_ == before) return {};
    return name_here(rules);
  }
  /// The same, beginning here.
  QuickToken name_here(const DialectRules& rules);
  /// Passes over blanks.
  void skip_blanks() {
    while (at_ < text_.size() && (class_of(text_[at_]) & blank) != 0) ++at_;
  }
  /// Where the text goes on.
  [[nodiscard]] std::size_t at() const { return at_; }
  /// Whether `c` stands here, taking it if so.
  bool take(char c) {
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }

 private:
  enum : unsigned char { starts = 1, goes_on = 2, ends = 4, blank = 8 };
  // The quick tokens' characters, but for those beyond ASCII, which the tokens are to read.
  static constexpr std::array<unsigned char, 256> classes = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0; c < 128; ++c) {
      const char ch = static_cast<char>(c);
      if (is_word_start(ch)) table[c] |= starts;
      if (is_word_char(ch)) table[c] |= goes_on;
      if (is_white_space(ch)) table[c] |= ends | blank;
    }
    for (const char c : {'.', '(', ';'}) table[static_cast<unsigned char>(c)] = ends;
    return table;
  }();
  static unsigned char class_of(char c) { return classes[static_cast<unsigned char>(c)]; }
  // Longer ones are left to the tokens, which may refuse them.
  static constexpr std::size_t longest_word = 256;

  std::string_view text_;
  std::size_t at_;
};

/// Reads a name of parts parted by dots (no blanks around them), `token` its first part, into
/// `name` (its room used again), each part as the server stores it; false where a part is no
/// plain word or quoted name.
bool read_plain_name(PlainWords& in, const QuickToken& token, const DialectRules& rules,
                     std::vector<std::string>& name);

/// The tokens of a text that the lexer would make the same way, up to the first one it might
/// make otherwise, which is `unsure`: a word or quoted name must be followed by a blank, a dot,
/// "(" or ";", so that no prefix (E'...', U&"...") or comment can join it; a quoted name holds
/// no doubled quote and, where backslashes escape, no backslash. Statements end at ";".
class QuickTokens {
 public:
  /// Reads `text` in the ways of `rules`.
  QuickTokens(std::string_view text, const DialectRules& rules) : text_(text), rules_(rules) {}
  /// The next token.
  QuickToken next();
  /// Where the text goes on behind the last token.
  [[nodiscard]] std::size_t at() const { return at_; }

 private:
  // Whether what follows the token just read keeps it from joining anything after it.
  [[nodiscard]] bool at_token_end() const;
  // Makes the masks of the window that begins at `at`.
  void look_at(std::size_t at);
  // The first character from `from` on that is no word character (`words`) or no blank, or the
  // end of the text; the window moved on when the run goes past it.
  std::size_t end_of(bool words, std::size_t from);
  std::size_t end_past_window(bool words, std::size_t from);

  static constexpr std::size_t window_size = 64;

  std::string_view text_;
  const DialectRules& rules_;
  std::size_t at_ = 0;
  // The 64 characters from `window_` on, as masks: the blanks and the characters of words.
  std::size_t window_ = std::string_view::npos;
  std::uint64_t blanks_ = 0;
  std::uint64_t words_ = 0;
};

}  // namespace tablewright::ddl
