#include "ddl/quick_addition.h"

#include "ddl/parse_support.h"
#include "ddl/statement_lexer.h"
#include "platform/ascii_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace tablewright::ddl {
namespace {

// A scan of the text after the column's name, which gives up (`failed`) wherever the tokens
// might read it otherwise than the few forms taken here.
class Rest {
 public:
  Rest(std::string_view text, std::size_t at) : text_(text), at_(at) {}

  [[nodiscard]] bool failed() const { return failed_; }
  void fail() { failed_ = true; }
  [[nodiscard]] std::size_t at() const { return at_; }

  void skip_blanks() {
    while (at_ < text_.size() && is_white_space(text_[at_])) ++at_;
  }
  // Whether the next character is `c`, taking it if so.
  bool take(char c) {
    if (failed_ || at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  // Whether a word begins here.
  [[nodiscard]] bool at_word() const { return at_ < text_.size() && is_word_start(text_[at_]); }
  // A word, or empty (and failed) where none stands.
  std::string_view word() {
    const std::size_t start = at_;
    if (!failed_ && at_ < text_.size() && is_word_start(text_[at_])) {
      while (at_ < text_.size() && is_word_char(text_[at_])) ++at_;
    }
    if (at_ == start || at_ - start > StatementLexer::max_token_text) failed_ = true;
    return failed_ ? std::string_view{} : text_.substr(start, at_ - start);
  }
  // Digits, or empty (and failed) where none stand.
  std::string_view digits() {
    const std::size_t start = at_;
    while (!failed_ && at_ < text_.size() && is_digit(text_[at_]) && at_ - start < 20) ++at_;
    if (at_ == start) failed_ = true;
    return failed_ ? std::string_view{} : text_.substr(start, at_ - start);
  }
  // A number, or a short string without quotes or backslashes in it, as a DEFAULT has it:
  // its text as written.
  std::string_view literal() {
    const std::size_t start = at_;
    if (take('\'')) {
      while (at_ < text_.size() && text_[at_] != '\'' && text_[at_] != '\\') ++at_;
      if (!take('\'') || at_ - start > longest_literal) fail();
    } else {
      digits();
      if (take('.')) digits();
    }
    return failed_ ? std::string_view{} : text_.substr(start, at_ - start);
  }
  // What ends a word or a literal here: a blank or the ";" (left untaken).
  void expect_separator() {
    if (at_ >= text_.size() || (!is_white_space(text_[at_]) && text_[at_] != ';')) failed_ = true;
  }

 private:
  // Longer ones go to the tokens, which keep only the start of a long default.
  static constexpr std::size_t longest_literal = 64;

  std::string_view text_;
  std::size_t at_;
  bool failed_ = false;
};

// The words that, where a type would begin or go on, the tokens read as something else: the
// column options, and the words that qualify a type.
constexpr std::array<std::string_view, 42> special_words = {
    "CONSTRAINT", "NOT", "NULL", "DEFAULT", "PRIMARY", "UNIQUE", "CHECK", "REFERENCES",
    "COLLATE", "GENERATED", "AS", "AUTO_INCREMENT", "AUTOINCREMENT", "COMMENT", "ON",
    "INVISIBLE", "VISIBLE", "KEY", "CHARSET", "COLUMN_FORMAT", "STORAGE", "COMPRESSION",
    "COMPRESSED", "ENGINE_ATTRIBUTE", "REF_SYSTEM_ID", "DEFERRABLE", "INITIALLY", "FIRST",
    "AFTER", "USING", "CHARACTER", "WITH", "WITHOUT", "SERIAL", "UNSIGNED", "SIGNED",
    "ZEROFILL", "BINARY", "ASCII", "UNICODE", "BYTE", "ARRAY"};

// Bit n of the entry of a letter: a special word of n characters begins with it.
std::array<std::uint32_t, 26> special_word_lengths() {
  std::array<std::uint32_t, 26> lengths{};
  for (const std::string_view word : special_words) {
    lengths[static_cast<std::size_t>(word[0] - 'A')] |= std::uint32_t{1} << word.size();
  }
  return lengths;
}

bool is_special_word(std::string_view word) {
  // Most type words are none of them, which their first letter and length tell at once.
  static const std::array<std::uint32_t, 26> lengths = special_word_lengths();
  const char first = ascii_upper(word.front());
  if (first < 'A' || first > 'Z' || word.size() >= 32 ||
      (lengths[static_cast<std::size_t>(first - 'A')] >> word.size() & 1U) == 0) {
    return false;
  }
  for (const std::string_view special : special_words) {
    if (equals_ignoring_case(word, special)) return true;
  }
  return false;
}

// Where the parts of a statement lie in its text: its column's name (`name_start` 0 where the
// start was not read plainly), and its end, behind the ";".
struct AdditionSpan {
  std::size_t name_start = 0;
  std::size_t name_end = 0;
  std::size_t end = 0;
};

// Whether the token after ADD COLUMN is a column's name that the tokens take as one.
bool acceptable_column_name(const QuickToken& column) {
  return column.names() && !column.is("IF") &&
         column.text.size() <= StatementLexer::max_token_text;
}

// ALTER TABLE [ONLY] name ADD COLUMN: the target into `added`, and the column's name token.
bool read_head(QuickTokens& in, const DialectRules& rules, QuickAddition& added,
               QuickToken& column) {
  if (!in.next().is("ALTER") || !in.next().is("TABLE")) return false;
  QuickToken token = in.next();
  if (token.is("ONLY")) token = in.next();
  if (!read_quick_name(in, token, rules, added.target)) return false;
  if (!token.is("ADD") || !in.next().is("COLUMN")) return false;
  column = in.next();
  return acceptable_column_name(column);
}

// The same from plain words, read byte by byte, as the dump tools write them; false wherever
// the start is any other, which the quick tokens then read. `span` is where the column's name
// begins and ends.
bool read_plain_head(std::string_view text, const DialectRules& rules, QuickAddition& added,
                     QuickToken& column, AdditionSpan& span) {
  static constexpr std::string_view start = "ALTER TABLE ";
  if (!text.starts_with(start)) return false;
  PlainWords in(text, start.size() - 1);  // at the blank before the first word
  QuickToken token = in.next_name(rules);
  if (token.is("ONLY")) token = in.next_name(rules);
  if (!read_plain_name(in, token, rules, added.target)) return false;
  if (!equals_ignoring_case(in.next_word(), "ADD") ||
      !equals_ignoring_case(in.next_word(), "COLUMN")) {
    return false;
  }
  // As `next_name`, noting where the name begins.
  const std::size_t before = in.at();
  in.skip_blanks();
  if (in.at() == before) return false;
  span.name_start = in.at();
  column = in.name_here(rules);
  if (!acceptable_column_name(column)) return false;
  span.name_end = in.at();
  return true;
}

// The type: one word, perhaps with one or two numbers in parentheses.
void read_type(Rest& rest, const DialectRules& rules, QuickAddition& added) {
  TypeSpelling& type = added.type;
  std::string& declared = added.column.declared_type;
  rest.skip_blanks();
  const std::string_view word = rest.word();
  if (rest.failed() || is_special_word(word)) return rest.fail();
  type.base.assign(word);
  make_ascii_lower(type.base);
  declared.assign(word);
  type.arguments.clear();
  type.user_type.clear();
  if (!rest.take('(')) {
    type.user_type.assign(word);
    if (rules.folds_to_lower) type.user_type = type.base;
    return rest.expect_separator();
  }
  declared += '(';
  do {
    const std::string_view number = rest.digits();
    if (rest.failed()) return;
    type.arguments.emplace_back(number);
    if (type.arguments.size() > 1) declared += ',';
    declared += number;
  } while (type.arguments.size() < 2 && rest.take(','));
  if (!rest.take(')')) return rest.fail();
  declared += ')';
  rest.expect_separator();
}

// NOT NULL, NULL and DEFAULT x, up to the ";".
void read_options(Rest& rest, Column& column) {
  for (;;) {
    rest.skip_blanks();
    if (rest.take(';') || rest.failed()) return;
    const std::string_view word = rest.word();
    if (equals_ignoring_case(word, "NOT")) {
      rest.expect_separator();
      rest.skip_blanks();
      if (!equals_ignoring_case(rest.word(), "NULL")) return rest.fail();
      column.nullable = false;
    } else if (equals_ignoring_case(word, "NULL")) {
      column.nullable = true;
    } else if (equals_ignoring_case(word, "DEFAULT")) {
      rest.expect_separator();
      rest.skip_blanks();
      column.has_default = true;
      // A NULL default is a flag; another keeps its text.
      column.default_null = rest.at_word();
      if (column.default_null) {
        if (!equals_ignoring_case(rest.word(), "NULL")) return rest.fail();
        if (!column.notes.get().default_text.empty()) column.notes.change().default_text.clear();
      } else {
        column.notes.change().default_text = rest.literal();
      }
    } else {
      return rest.fail();
    }
    rest.expect_separator();
  }
}

// The column from its name on, into `added.column`; `span.end` is set.
bool read_rest(std::string_view text, const DialectRules& rules, const QuickToken& name,
               QuickAddition& added, AdditionSpan& span) {
  Column& column = added.column;
  column = Column{};
  put_quick_name_part(name, rules, column.name);
  Rest rest(text, span.name_end);
  read_type(rest, rules, added);
  if (rest.failed()) return false;
  classify_type(added.type, rules, column);
  read_options(rest, column);
  span.end = rest.at();
  return !rest.failed();
}

bool read_addition(std::string_view text, const DialectRules& rules, QuickAddition& added,
                   AdditionSpan& span) {
  QuickToken name;
  if (!read_plain_head(text, rules, added, name, span)) {
    span.name_start = 0;
    QuickTokens in(text, rules);
    if (!read_head(in, rules, added, name)) return false;
    span.name_end = in.at();
  }
  return read_rest(text, rules, name, added, span);
}

}  // namespace

bool quick_addition(std::string_view text, const DialectRules& rules, QuickAddition& added) {
  AdditionSpan span;
  return read_addition(text, rules, added, span);
}

void QuickAdditions::forget() {
  head_.clear();
  tail_.clear();
}

bool QuickAdditions::read(std::string_view text, const DialectRules& rules,
                          std::optional<Column>& column) {
  head_repeated_ = !head_.empty() && text.starts_with(head_);
  if (head_repeated_ && read_after_head(text, rules)) {
    // Made anew: a copy assigned changes each of the column's flags in its byte one by one.
    column.emplace(read_.column);
    return true;
  }
  head_repeated_ = false;
  AdditionSpan span;
  if (!read_addition(text, rules, read_, span)) {
    forget();
    return false;
  }
  if (span.name_start == 0) {
    head_.clear();
  } else {
    head_.assign(text.substr(0, span.name_start));
  }
  tail_.assign(text.substr(span.name_end, span.end - span.name_end));
  column.emplace(read_.column);
  return true;
}

bool QuickAdditions::read_after_head(std::string_view text, const DialectRules& rules) {
  // The start read up to here as the statement before read it; the name is read as there.
  PlainWords in(text, head_.size());
  const QuickToken name = in.name_here(rules);
  if (!acceptable_column_name(name)) return false;
  AdditionSpan span;
  span.name_start = head_.size();
  span.name_end = in.at();
  if (text.substr(span.name_end).starts_with(tail_)) {
    // The same text behind the name makes the same column but for its name.
    put_quick_name_part(name, rules, read_.column.name);
    return true;
  }
  if (!read_rest(text, rules, name, read_, span)) return false;
  tail_.assign(text.substr(span.name_end, span.end - span.name_end));
  return true;
}

void add_quick_addition(AlteredColumns& columns, Column&& column, std::size_t hashed) {
  columns.add_last_unless_named(std::move(column), hashed);
}

}  // namespace tablewright::ddl
