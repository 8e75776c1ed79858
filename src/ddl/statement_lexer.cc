#include "ddl/statement_lexer.h"

#include "ddl/escape_decoding.h"
#include "platform/ascii_text.h"
#include "platform/fatal_error.h"
#include "platform/utf8.h"

#include <bit>
#include <cstring>
#include <utility>

namespace tablewright::ddl {
namespace {

constexpr int end_of_file = SourceCursor::end_of_file;

// One byte more than a token keeps tells a text that was cut from one that was not; a quote
// that nothing closes thus holds no more than this. A longer meta-command name is none that psql
// has, cut or whole.
constexpr std::size_t keep_limit = StatementLexer::max_token_text + 1;
constexpr std::size_t keep_all = std::string::npos;

// Appends `c` to `kept`, when there is one, while it holds fewer than `keep_at_most` bytes.
void keep(std::string* kept, std::size_t keep_at_most, char c) {
  if (kept != nullptr && kept->size() < keep_at_most) kept->push_back(c);
}

bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_name_start(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80;
}
bool is_name_char(int c) { return is_name_start(c) || is_digit(c) || c == '$'; }
// A control character that is no blank: no server reads one outside quoted text and comments.
bool is_refused_control(int c) { return (c < ' ' && !is_blank(c)) || c == 0x7F; }

ByteSet name_chars() {
  ByteSet set;
  for (int c = 0; c < 256; ++c) {
    if (is_name_char(c)) set.add(static_cast<unsigned char>(c));
  }
  return set;
}

// The sets the scans stop at, made once.
const ByteSet not_blank_set = byte_set(" \t\n\v\f\r").complement();
// Scans stop at members of a set, so passing over a run of name characters takes the complement of
// that run.
const ByteSet not_name_char_set = name_chars().complement();
const ByteSet not_number_char_set = [] {
  ByteSet chars = name_chars();
  chars.add('.');
  return chars.complement();
}();
const ByteSet line_end_set = byte_set("\n");

const ByteSet& not_blank() { return not_blank_set; }
const ByteSet& not_name_char() { return not_name_char_set; }
const ByteSet& not_number_char() { return not_number_char_set; }
const ByteSet& line_end() { return line_end_set; }

// The set a quoted text is scanned with: its closing quote and, with escapes, the backslash.
const ByteSet& quote_stop(int close, bool escapes) {
  // Only the two quotes that can take escapes have a second set; a backslash never stops the scan
  // of a backtick or bracket name.
  static const ByteSet single = byte_set("'");
  static const ByteSet single_escaped = byte_set("'\\");
  static const ByteSet dquote = byte_set("\"");
  static const ByteSet dquote_escaped = byte_set("\"\\");
  static const ByteSet backtick = byte_set("`");
  static const ByteSet bracket = byte_set("]");
  switch (close) {
    case '\'': return escapes ? single_escaped : single;
    case '"': return escapes ? dquote_escaped : dquote;
    case '`': return backtick;
    default: return bracket;
  }
}

// Whether byte `at` of `behind` (0 the last character) is `letter`, in either case.
bool letter_at(std::uint32_t behind, unsigned at, char letter) {
  return (((behind >> (8 * at)) & 0xFF) | 0x20) == static_cast<unsigned>(letter);
}

// Whether byte `at` of `behind` is a character that a word goes on with.
bool name_char_at(std::uint32_t behind, unsigned at) {
  return is_name_char(static_cast<int>((behind >> (8 * at)) & 0xFF));
}

}  // namespace

// How a quoted text is read, as its opening tells.
struct StatementLexer::Quoting {
  Token::Kind kind = Token::Kind::symbol;  ///< string or name; symbol where no quote opens
  int close = 0;                           ///< the closing quote; '$' for a dollar body
  bool escapes = false;                    ///< a backslash escapes the character after it
  bool doubled = true;                     ///< a doubled closing quote stands for itself
  bool prefixed = false;                   ///< letters before the quote belong to it: E, U&
  bool unicode = false;                    ///< the text holds the escapes of a U&"..." name

  /// Whether a quoted text opens.
  [[nodiscard]] bool opens() const { return kind != Token::Kind::symbol; }
};

StatementLexer::StatementLexer(TextReader& file, const DialectRules& rules, std::string path)
    : cursor_(file, std::move(path)), rules_(rules), shape_(rules) {
  set_delimiter(";");
}

void StatementLexer::set_delimiter(std::string delimiter) {
  delimiter_ = std::move(delimiter);
  std::string stops = "'\"-/";
  if (rules_.backtick_names) stops += '`';
  if (rules_.bracket_names) stops += '[';
  if (rules_.hash_comments) stops += '#';
  if (rules_.dollar_quotes) stops += '$';
  if (rules_.meta_command != nullptr) stops += '\\';
  stops += delimiter_[0];
  block_ = rules_.block_statements && delimiter_ != ";";
  if (block_) stops += ';';
  fast_stop_ = byte_set(stops);
  // A delimiter that begins with a backtick ends the statement there, before any name.
  name_blocks_ = rules_.backtick_names && delimiter_[0] != '`';
}

void StatementLexer::rewind() {
  cursor_.rewind();
  set_delimiter(";");
  head_ = count_ = 0;
  finished_ = true;
  in_block_ = false;
}

void StatementLexer::start_statement() {
  head_ = count_ = 0;
  finished_ = false;
  shape_.restart(block_);
}

bool StatementLexer::next_statement() {
  if (!finished_) skip_statement();
  // Drops the old end token; left in the ring, it would be the first thing peek returns for the
  // new statement.
  head_ = count_ = 0;
  skip_between_statements();
  if (cursor_.peek() == end_of_file) return false;
  // Taken only after blanks, comments and client lines are behind, so a later seek lands on the
  // first token itself.
  statement_place_ = cursor_.place();
  start_statement();
  return true;
}

void StatementLexer::seek_statement(const SourcePlace& at) {
  cursor_.seek(at);
  if (delimiter_ != ";") set_delimiter(";");
  in_block_ = false;
  statement_place_ = at;
  start_statement();
}

// Lexes until the ring holds the token asked for. The ring has 8 slots, so `ahead` may be 7 at
// most: with head_ 6 and count_ 3, the next token goes to slot (6 + 3) % 8 = 1. The reference
// points into a slot that later tokens reuse, so copy what must last.
const Token& StatementLexer::peek(std::size_t ahead) {
  while (count_ <= ahead) {
    if (count_ > 0) {
      const Token& last = ring_[(head_ + count_ - 1) % ring_size];
      // Nothing is lexed beyond an end token, since the cursor already stands in what follows the
      // statement.
      if (last.at_end()) return last;
    } else if (finished_) {
      // The statement was finished without leaving a token, as after a fast skip, so an end token
      // is made at the cursor.
      Token& end = ring_[head_];
      end.kind = Token::Kind::end;
      end.text.clear();
      end.offset = cursor_.offset();
      count_ = 1;
      return end;
    }
    lex(ring_[(head_ + count_) % ring_size]);
    ++count_;
  }
  return ring_[(head_ + ahead) % ring_size];
}

void StatementLexer::advance() {
  if (peek().at_end()) return;
  head_ = (head_ + 1) % ring_size;
  --count_;
}

Token StatementLexer::take() {
  Token token = peek();
  advance();
  return token;
}

void StatementLexer::skip_statement() {
  if (!finished_ && !shape_.known()) peek(3);  // the first words decide how the rest is read
  // In a block, a stored program's kind may come after its DEFINER's many tokens.
  while (!finished_ && !shape_.known() && !peek().at_end()) advance();
  if (!finished_ && shape_.read_to_end()) {
    while (!peek().at_end()) advance();
  }
  head_ = count_ = 0;
  if (!finished_) skip_fast();
}

std::string_view StatementLexer::statement_text() const {
  if (finished_ || count_ != 0 || shape_.begun()) return {};
  return cursor_.buffered();
}

void StatementLexer::pass_statement() {
  shape_.know_plain();  // such a statement ends at its first delimiter
  skip_statement();
}

void StatementLexer::pass_statement_of(std::size_t length) {
  shape_.know_plain();
  head_ = count_ = 0;
  cursor_.take_buffered(length);
  finished_ = true;
  in_block_ = false;
}

void StatementLexer::fail(const Token& where, std::string_view what) {
  fail_at(where.offset, what);
}

void StatementLexer::fail_at(std::uint64_t offset, std::string_view what) {
  cursor_.fail_at(offset, "expected " + std::string(what));
}

bool StatementLexer::at_line_comment() {
  const int c = cursor_.peek();
  if (c == '#') return rules_.hash_comments;
  if (c != '-' || cursor_.peek(1) != '-') return false;
  // Under this rule 5--1 is a number, two minus signs and a number, while "-- 1" begins a comment;
  // a control character or the end of the file counts as a blank here.
  if (!rules_.dash_comment_needs_blank) return true;
  const int after = cursor_.peek(2);
  return after == end_of_file || after <= ' ';
}

namespace {

// Where the block comment that begins `text` ends, behind its first "*/"; npos when `text`
// does not show it. A slash is rarer than a star in comments, and `memchr` finds it at once.
std::size_t comment_end(std::string_view text) {
  for (std::size_t from = 3; from < text.size();) {
    const void* found = std::memchr(text.data() + from, '/', text.size() - from);
    if (found == nullptr) break;
    const auto slash = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
    if (text[slash - 1] == '*') return slash + 1;
    from = slash + 1;
  }
  return std::string_view::npos;
}

}  // namespace

void StatementLexer::skip_block_comment() {
  static const ByteSet stars = byte_set("*/");
  if (!rules_.nested_comments) {
    // Where comments do not nest, the first "*/" ends it: one search where it is buffered.
    const std::string_view text = cursor_.buffered();
    if (const std::size_t end = comment_end(text); end != std::string_view::npos) {
      cursor_.take_buffered(end);
      return;
    }
  }
  const std::uint64_t start = cursor_.offset();
  cursor_.skip(2);
  int depth = 1;
  while (depth > 0) {
    const int c = cursor_.scan_until(stars);
    if (c == end_of_file) fail_at(start, "*/ to end the comment that begins here");
    cursor_.get();
    if (c == '*' && cursor_.peek() == '/') {
      cursor_.get();
      --depth;
    } else if (c == '/' && cursor_.peek() == '*' && rules_.nested_comments) {
      cursor_.get();
      ++depth;
    }
  }
}

std::size_t StatementLexer::blanks_and_line_comments(std::string_view text) const {
  std::size_t at = 0;
  for (;;) {
    while (at < text.size() && is_blank(static_cast<unsigned char>(text[at]))) ++at;
    if (at == text.size()) return at;
    bool comment = false;
    if (text[at] == '/' && !rules_.nested_comments) {
      // A block comment that ends where the buffer shows it, as where comments do not nest its
      // first "*/" ends it.
      if (text.size() - at < 2 || text[at + 1] != '*') return at;
      const std::size_t end = comment_end(text.substr(at));
      if (end == std::string_view::npos) return at;
      at += end;
      continue;
    }
    if (text[at] == '#') {
      comment = rules_.hash_comments;
    } else if (text[at] == '-') {
      // Where the characters that tell a comment are not all at hand, the cursor looks on.
      const std::size_t told = rules_.dash_comment_needs_blank ? 3 : 2;
      if (text.size() - at < told) return at;
      const bool blank_after = !rules_.dash_comment_needs_blank ||
                               static_cast<unsigned char>(text[at + 2]) <= ' ';
      comment = text[at + 1] == '-' && blank_after;
    }
    if (!comment) return at;
    // The dump tools' "--" lines around each comment end at once.
    if (text.size() - at > 2 && text[at] == '-' && text[at + 2] == '\n') {
      at += 2;
      continue;
    }
    const void* line_feed = std::memchr(text.data() + at, '\n', text.size() - at);
    if (line_feed == nullptr) return at;  // the line goes on past what is at hand
    at = static_cast<std::size_t>(static_cast<const char*>(line_feed) - text.data());
  }
}

bool StatementLexer::skip_blanks_and_comments(bool buffered_passed) {
  bool skipped = false;
  for (;; buffered_passed = false) {
    // The common run of blanks and line comments straight from the read buffer; the rest, and
    // whatever the buffer does not show whole, one piece at a time.
    if (!buffered_passed) {
      const std::string_view text = cursor_.buffered();
      const std::size_t passed = blanks_and_line_comments(text);
      if (passed > 0) {
        cursor_.take_buffered(passed);
        skipped = true;
      }
      // A letter is neither a blank nor the start of a comment.
      if (passed < text.size() && is_ascii_letter(text[passed])) return skipped;
    }
    const int c = cursor_.peek();
    if (is_blank(c)) {
      cursor_.scan_until(not_blank());
    } else if (at_line_comment()) {
      cursor_.scan_until(line_end());
    } else if (c == '/' && cursor_.peek(1) == '*') {
      skip_block_comment();
    } else {
      return skipped;
    }
    skipped = true;
  }
}

bool StatementLexer::begins_plainly(std::string_view text) const {
  // A letter begins no comment, client line or empty statement, unless the delimiter or a
  // DELIMITER line begins with it.
  const char c = text[0];
  if (!is_ascii_letter(c) || c == delimiter_[0]) return false;
  if (!rules_.delimiter_command || ascii_lower(c) != 'd') return true;
  static constexpr std::string_view command = "delimiter";
  if (text.size() <= command.size()) return false;  // the cursor looks on
  const char after = text[command.size()];
  return !equals_ignoring_case(text.substr(0, command.size()), command) ||
         (after != ' ' && after != '\t');
}

void StatementLexer::skip_between_statements() {
  // The common runs up to the next statement straight from the read buffer: blanks, comments
  // and empty statements, as a dump's /*!40101 SET ... */; lines are.
  for (;;) {
    const std::string_view text = cursor_.buffered();
    const std::size_t passed = blanks_and_line_comments(text);
    cursor_.take_buffered(passed);
    if (passed == text.size()) break;
    if (begins_plainly(text.substr(passed))) return;
    if (text[passed] != ';' || delimiter_ != ";") break;
    cursor_.take_buffered(1);
    in_block_ = false;
  }
  for (bool buffered_passed = true;; buffered_passed = false) {
    skip_blanks_and_comments(buffered_passed);
    if (cursor_.peek() == end_of_file) return;
    if (skip_client_line()) continue;
    if (at_delimiter()) {
      cursor_.skip(delimiter_.size());  // an empty statement
      in_block_ = false;
    } else if (block_ && cursor_.peek() == ';') {
      cursor_.get();  // an empty statement, which the client sends with the block
      in_block_ = true;
    } else {
      return;
    }
  }
}

bool StatementLexer::skip_client_line() {
  const int c = cursor_.peek();
  if (c == '\\' && rules_.meta_command != nullptr) {
    pass_meta_commands();  // what one sends is empty
    return true;
  }
  if (c == '.' && rules_.dot_command_lines && cursor_.last() == '\n') {
    cursor_.scan_until(line_end());
    return true;
  }
  if (!rules_.delimiter_command) return false;
  static constexpr std::string_view command = "delimiter";
  for (std::size_t i = 0; i < command.size(); ++i) {
    if (ascii_lower(static_cast<char>(cursor_.peek(i))) != command[i]) return false;
  }
  const int after = cursor_.peek(command.size());
  if (after != ' ' && after != '\t') return false;
  if (in_block_) {
    // The client takes the line for a command only where it has nothing yet to send.
    fail_at(cursor_.offset(), "the delimiter " + delimiter_ +
                                  " before this DELIMITER line, which the client sends to the "
                                  "server with the statements before it");
  }
  read_delimiter_line();
  return true;
}

void StatementLexer::read_delimiter_line() {
  const std::uint64_t start = cursor_.offset();
  cursor_.skip(std::string_view("delimiter").size());
  while (cursor_.peek() == ' ' || cursor_.peek() == '\t') cursor_.get();
  std::string delimiter;
  while (cursor_.peek() != end_of_file && !is_blank(cursor_.peek())) {
    if (delimiter.size() == max_token_text) fail_at(start, "a delimiter of at most 64 KiB");
    delimiter.push_back(static_cast<char>(cursor_.get()));
  }
  if (delimiter.empty()) fail_at(start, "a delimiter after DELIMITER");
  cursor_.scan_until(line_end());
  set_delimiter(std::move(delimiter));
}

bool StatementLexer::at_delimiter() {
  for (std::size_t i = 0; i < delimiter_.size(); ++i) {
    // The cast matters for bytes from 0x80 up, which would compare as negative numbers where char
    // is signed.
    if (cursor_.peek(i) != static_cast<unsigned char>(delimiter_[i])) return false;
  }
  return true;
}

bool StatementLexer::delimiter_ends_statement() const {
  return delimiter_ != ";" || shape_.ends_at_semicolon();
}

void StatementLexer::end_statement(Token& token) {
  token.kind = Token::Kind::end;
  finished_ = true;
  if (shape_.data_follows()) skip_copy_data();
}

void StatementLexer::lex(Token& token) {
  token.space_before = skip_blanks_and_comments();
  token.offset = cursor_.offset();
  token.text.clear();
  token.quote = 0;
  if (cursor_.peek() == '\\' && rules_.meta_command != nullptr) {
    if (pass_meta_commands()) {
      end_statement(token);
      return;
    }
    token.space_before = true;
    token.offset = cursor_.offset();
  }
  const int c = cursor_.peek();
  if (c == end_of_file) {
    end_statement(token);
    return;
  }
  if (at_delimiter() && delimiter_ends_statement()) {
    cursor_.skip(delimiter_.size());
    in_block_ = false;
    end_statement(token);
    return;
  }
  if (block_ && c == ';' && shape_.ends_at_semicolon()) {
    cursor_.get();  // the server's end of a statement in the block
    in_block_ = true;
    end_statement(token);
    return;
  }
  shape_.note_other_token(c);
  if (const Quoting how = quoting(c, cursor_.recent()); how.opens()) {
    read_quoted_token(how, c, token);
  } else if (is_name_start(c)) {
    read_word(token);
  } else if (is_digit(c) || (c == '.' && is_digit(cursor_.peek(1)))) {
    read_number(token);
  } else {
    if (is_refused_control(c)) refuse_control(c);
    token.kind = Token::Kind::symbol;
    token.text.push_back(static_cast<char>(cursor_.get()));
  }
}

void StatementLexer::refuse_control(int c) {
  std::string message = "the control byte ";
  append_hex_byte(message, static_cast<unsigned char>(c));
  message += ", which the server takes only in a string, a quoted name or a comment";
  cursor_.fail_at(cursor_.offset(), message);
}

bool StatementLexer::pass_meta_commands() {
  while (cursor_.peek() == '\\') {
    const int next = cursor_.peek(1);
    if (next == ';' || next == ':') {
      cursor_.get();  // psql puts the character alone into the statement
      return false;
    }
    if (pass_meta_command()) return true;
    skip_blanks_and_comments();
  }
  return false;
}

bool StatementLexer::pass_meta_command() {
  static const ByteSet name_end = byte_set(" \t\n\v\f\r\\");
  static const ByteSet argument_stop = byte_set("\n\\'\"`");
  cursor_.get();
  meta_name_.clear();
  cursor_.scan_until(name_end, &meta_name_, keep_limit);
  const MetaCommand how = rules_.meta_command(meta_name_);
  while (cursor_.peek() == ' ' || cursor_.peek() == '\t') cursor_.get();
  if (how.whole_line || (how.pipe_argument && cursor_.peek() == '|')) {
    cursor_.scan_until(line_end());
    return how.ends_query;
  }
  for (;;) {
    const int c = cursor_.scan_until(argument_stop);
    if (c == end_of_file || c == '\n') return how.ends_query;
    if (c == '\\') {
      // "\\" ends the arguments and SQL goes on; a lone backslash begins the next command.
      if (cursor_.peek(1) == '\\') cursor_.skip(2);
      return how.ends_query;
    }
    pass_quoted_argument(c);
  }
}

void StatementLexer::pass_quoted_argument(int quote) {
  // Up to its closing quote or, unclosed, the end of the line; a backslash escapes the next
  // character in single quotes only.
  static const ByteSet single_stop = byte_set("'\\\n");
  static const ByteSet double_stop = byte_set("\"\n");
  static const ByteSet back_stop = byte_set("`\n");
  const ByteSet& stop = quote == '\'' ? single_stop : quote == '"' ? double_stop : back_stop;
  cursor_.get();
  for (;;) {
    const int c = cursor_.scan_until(stop);
    if (c == end_of_file || c == '\n') return;
    cursor_.get();
    if (c == quote) return;
    if (cursor_.peek() != '\n') cursor_.get();  // the escaped character
  }
}

// The one place that tells a quoted text from its opening character and the three characters
// before it, for the tokens and the fast skip alike, so that both find the same end: E'...'
// and U&"..." count only where no word goes on into their letters. Inlined, as the fast skip
// asks it at every quote it meets.
__attribute__((always_inline)) inline StatementLexer::Quoting StatementLexer::quoting(
    int open, std::uint32_t behind) {
  using Kind = Token::Kind;
  switch (open) {
    case '\'': {
      const bool prefixed = rules_.escape_string_prefix && letter_at(behind, 0, 'e') &&
                            !name_char_at(behind, 1);
      return {Kind::string, '\'', rules_.backslash_escapes || prefixed, true, prefixed, false};
    }
    case '"': {
      if (rules_.unicode_escape_names && (behind & 0xFF) == '&' && letter_at(behind, 1, 'u') &&
          !name_char_at(behind, 2)) {
        return {Kind::name, '"', false, true, true, true};
      }
      const Kind kind = rules_.double_quote_names ? Kind::name : Kind::string;
      return {kind, '"', rules_.backslash_escapes, true, false, false};
    }
    case '`':
      if (rules_.backtick_names) return {Kind::name, '`', false, true, false, false};
      break;
    case '[':
      if (rules_.bracket_names) return {Kind::name, ']', false, false, false, false};
      break;
    case '$':
      if (dollar_tag(scratch_, static_cast<int>(behind & 0xFF))) {
        return {Kind::string, '$', false, false, false, false};
      }
      break;
    default: break;
  }
  return {};
}

void StatementLexer::read_quoted_text(const Quoting& how, std::string* kept,
                                      std::size_t keep_at_most) {
  if (how.close == '$') {
    read_dollar_body(scratch_, kept, keep_at_most);
  } else {
    read_quoted(how, kept, keep_at_most);
  }
}

void StatementLexer::read_quoted_token(const Quoting& how, int open, Token& token) {
  token.kind = how.kind;
  token.quote = static_cast<char>(open);
  token.text.clear();
  const SourcePlace opening = cursor_.place();
  read_quoted_text(how, &token.text, keep_limit);
  if (token.text.size() > max_token_text) {
    // Cut, but closed after all: read again, whole, as a long body or string is kept.
    cursor_.seek(opening);
    token.text.clear();
    read_quoted_text(how, &token.text, keep_all);
  }
  if (how.unicode) token.text = unicode_unescaped(token.text);
}

void StatementLexer::read_quoted(const Quoting& how, std::string* kept,
                                 std::size_t keep_at_most) {
  const int close = how.close;
  const bool escapes = how.escapes;
  const bool doubled = how.doubled;
  const std::uint64_t start = cursor_.offset();
  const auto unclosed = [&] {
    fail_at(start, std::string(1, static_cast<char>(close)) + " to end the " +
                       (how.kind == Token::Kind::string ? "string" : "name") +
                       " that begins here");
  };
  cursor_.get();
  if (kept == nullptr && !escapes) {
    // Passed over unkept: only the closing quote matters.
    for (;;) {
      if (!cursor_.pass_to(static_cast<char>(close))) unclosed();
      if (!doubled || cursor_.peek() != close) return;
      cursor_.get();
    }
  }
  const ByteSet& stop = quote_stop(close, escapes);
  for (;;) {
    const int c = cursor_.scan_until(stop, kept, keep_at_most);
    if (c == end_of_file) unclosed();
    cursor_.get();
    if (c == '\\') {
      const int escaped = cursor_.get();
      if (escaped == end_of_file) continue;  // the next scan meets the end and says so
      if (kept != nullptr && kept->size() < keep_at_most) append_unescaped(escaped, *kept);
    } else if (doubled && cursor_.peek() == close) {
      cursor_.get();
      keep(kept, keep_at_most, static_cast<char>(close));
    } else {
      return;
    }
  }
}

bool StatementLexer::dollar_tag(std::string& tag, int before) {
  // A "$" inside a name or after a digit is no quote: a$b, $1.
  if (!rules_.dollar_quotes || is_name_char(before)) return false;
  tag.clear();
  std::size_t at = 1;
  int c = cursor_.peek(at);
  if (c == '$') return true;
  if (!is_name_start(c)) return false;
  while (is_name_char(c) && c != '$') {
    if (tag.size() == max_token_text) return long_dollar_tag();
    tag.push_back(static_cast<char>(c));
    c = cursor_.peek(++at);
  }
  return c == '$';
}

bool StatementLexer::long_dollar_tag() {
  // The name characters after the "$" are passed over unkept, not looked at ahead, and gone
  // back over when no "$" ends them. The characters before the "$" that the cursor remembers
  // are lost on the way back; they tell only quotes that open right after them.
  static const ByteSet tag_end = [] {
    ByteSet set = not_name_char();
    set.add('$');
    return set;
  }();
  const SourcePlace dollar = cursor_.place();
  const std::uint64_t start = cursor_.offset();
  cursor_.get();
  if (cursor_.scan_until(tag_end) == '$') fail_at(start, "a dollar quote's tag of at most 64 KiB");
  cursor_.seek(dollar);
  return false;
}

void StatementLexer::read_dollar_body(const std::string& tag, std::string* kept,
                                      std::size_t keep_at_most) {
  static const ByteSet dollar = byte_set("$");
  const std::uint64_t start = cursor_.offset();
  cursor_.skip(tag.size() + 2);
  for (;;) {
    if (cursor_.scan_until(dollar, kept, keep_at_most) == end_of_file) {
      fail_at(start, "$" + tag + "$ to end the body that begins here");
    }
    bool closes = cursor_.peek(tag.size() + 1) == '$';
    for (std::size_t i = 0; closes && i < tag.size(); ++i) {
      closes = cursor_.peek(i + 1) == static_cast<unsigned char>(tag[i]);
    }
    if (closes) {
      cursor_.skip(tag.size() + 2);
      return;
    }
    cursor_.get();
    keep(kept, keep_at_most, '$');
  }
}

void StatementLexer::fail_if_cut(const std::string& text, std::uint64_t offset,
                                 std::string_view what) {
  if (text.size() > max_token_text) fail_at(offset, std::string(what) + " of at most 64 KiB");
}

void StatementLexer::read_word(Token& token) {
  token.kind = Token::Kind::word;
  cursor_.scan_until(not_name_char(), &token.text, keep_limit);
  fail_if_cut(token.text, token.offset, "a word");
  if (token.text.size() == 1 && read_prefixed_quote(token)) return;
  shape_.note_word(token.text);
}

bool StatementLexer::read_prefixed_quote(Token& token) {
  // The quote as the fast skip meets it: after the letter, and the "&" of U&"...".
  int open = cursor_.peek();
  std::uint32_t behind = cursor_.recent();
  const bool ampersand = open == '&';
  if (ampersand) {
    open = cursor_.peek(1);
    behind = behind << 8 | '&';
  }
  if (open != '\'' && open != '"') return false;
  const Quoting how = quoting(open, behind);
  if (!how.prefixed) return false;
  if (ampersand) cursor_.get();
  read_quoted_token(how, open, token);
  return true;
}

void StatementLexer::read_number(Token& token) {
  token.kind = Token::Kind::number;
  for (;;) {
    cursor_.scan_until(not_number_char(), &token.text, keep_limit);
    fail_if_cut(token.text, token.offset, "a number");
    const char last = token.text.back();
    const int sign = cursor_.peek();
    if ((last != 'e' && last != 'E') || (sign != '+' && sign != '-') ||
        !is_digit(cursor_.peek(1))) {
      return;
    }
    token.text.push_back(static_cast<char>(cursor_.get()));
  }
}

int StatementLexer::pass_name_blocks() {
  // Up to the first stop outside the names in backticks, nothing needs a look of its own.
  const std::string_view text = cursor_.buffered();
  const QuotedBlocks pass = pass_quoted_blocks(text, fast_stop_, '`');
  if (pass.stop != std::string_view::npos) {
    cursor_.take_buffered(pass.stop);
    return static_cast<unsigned char>(text[pass.stop]);
  }
  // A name still open is read by the scans, which go on past what is buffered.
  cursor_.take_buffered(pass.passed);
  return -1;
}

int StatementLexer::pass_to_buffered_stop() {
  const std::string_view text = cursor_.buffered();
  const std::size_t stop = first_in(text, fast_stop_);
  cursor_.take_buffered(stop);
  return stop < text.size() ? static_cast<unsigned char>(text[stop]) : -1;
}

void StatementLexer::skip_fast() {
  for (;;) {
    int c = name_blocks_ ? pass_name_blocks() : pass_to_buffered_stop();
    if (c < 0) c = cursor_.scan_until(fast_stop_);
    if (c == end_of_file) {
      finished_ = true;
      return;
    }
    if (c == static_cast<unsigned char>(delimiter_[0]) && at_delimiter()) {
      cursor_.skip(delimiter_.size());
      finished_ = true;
      in_block_ = false;
      return;
    }
    if (c == ';' && block_) {
      cursor_.get();
      finished_ = true;
      in_block_ = true;
      return;
    }
    if (const Quoting how = quoting(c, cursor_.recent()); how.opens()) {
      read_quoted_text(how, nullptr, 0);
    } else if (at_line_comment()) {
      cursor_.scan_until(line_end());
    } else if (c == '/' && cursor_.peek(1) == '*') {
      skip_block_comment();
    } else if (c == '\\' && rules_.meta_command != nullptr) {
      if (pass_meta_commands()) {
        finished_ = true;
        return;
      }
    } else {
      cursor_.get();
    }
  }
}

void StatementLexer::skip_copy_data() {
  cursor_.scan_until(line_end());  // the rest of the COPY line
  cursor_.get();
  for (;;) {
    const int c = cursor_.peek();
    if (c == end_of_file) return;
    if (c == '\\' && cursor_.peek(1) == '.') {
      // psql takes "\." alone on its line, also with a carriage return before the line feed.
      const std::size_t cr = cursor_.peek(2) == '\r' ? 1 : 0;
      const int after = cursor_.peek(2 + cr);
      if (after == '\n' || after == end_of_file) {
        cursor_.skip(2 + cr + (after == '\n' ? 1 : 0));
        return;
      }
    }
    cursor_.scan_until(line_end());
    cursor_.get();
  }
}

}  // namespace tablewright::ddl
