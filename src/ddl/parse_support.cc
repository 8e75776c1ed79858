/*
 * Turns a statement's text into names, comparing and printing them by the dialect's rules. One
 * group of functions works on lexer tokens, checking each token before moving past it. QuickTokens
 * and PlainWords read the raw text instead, and answer with an unsure token or an empty word
 * wherever they cannot be certain, so that a caller can turn to a fuller reader. Both feed one
 * loop that builds qualified names in the caller's vector, reusing its strings.
 */
#include "ddl/parse_support.h"

#include "platform/byte_set.h"

#include <array>
#include <bit>
#include <cstdint>
#include <optional>

namespace tablewright::ddl {

bool is_name(const Token& token, const DialectRules& rules) {
  switch (token.kind) {
    case Token::Kind::word:
    case Token::Kind::name: return true;
    // A dollar-quoted string is no name, even where the dialect takes strings as names.
    case Token::Kind::string: return rules.string_names && token.quote != '$';
    default: return false;
  }
}

namespace {

// Takes a name into `name`, whose room is used again.
void read_name_into(StatementLexer& in, std::string_view what, std::string& name) {
  const Token& token = in.peek();
  if (!is_name(token, in.rules())) in.fail(token, what);
  name.assign(token.text);
  // Only a bare word is folded: Users becomes users, while a quoted "Users" keeps its capital.
  if (token.kind == Token::Kind::word && in.rules().folds_to_lower) {
    make_ascii_lower(name);
  }
  in.advance();
}

}  // namespace

std::string read_name(StatementLexer& in, std::string_view what) {
  std::string name;
  read_name_into(in, what, name);
  return name;
}

std::vector<std::string> read_qualified_name(StatementLexer& in, std::string_view what) {
  std::vector<std::string> parts;
  read_qualified_name(in, what, parts);
  return parts;
}

void read_qualified_name(StatementLexer& in, std::string_view what,
                         std::vector<std::string>& parts) {
  std::size_t count = 0;
  for (;;) {
    // Grows only when a slot is missing, so strings already there are overwritten and keep their
    // room. With three old parts and the input a.b, slots 0 and 1 are rewritten and the last
    // resize cuts the third.
    if (parts.size() <= count) parts.resize(count + 1);
    read_name_into(in, what, parts[count]);
    ++count;
    if (!in.peek().is('.')) break;
    in.advance();
  }
  parts.resize(count);
}

bool try_read_qualified_name(StatementLexer& in, std::vector<std::string>& parts) {
  std::size_t count = 0;
  for (;;) {
    // Checking first means the read below cannot fail, so its empty `what` never reaches a
    // message. On false, earlier parts and their dots are already taken and `parts` may still hold
    // old entries.
    if (!is_name(in.peek(), in.rules())) return false;
    if (parts.size() <= count) parts.resize(count + 1);
    read_name_into(in, "", parts[count]);
    ++count;
    if (!in.peek().is('.')) break;
    in.advance();
  }
  parts.resize(count);
  return true;
}

void skip_group(StatementLexer& in) {
  int depth = 0;
  // The body runs before the test because depth is 0 until the opening "(" is taken. For (a(b))
  // the depth goes 1, 1, 2, 2, 1, 0.
  do {
    const Token& token = in.peek();
    if (token.at_end()) in.fail(token, ") to end the group that is open");
    if (token.is('(')) ++depth;
    if (token.is(')')) --depth;
    in.advance();
  } while (depth > 0);
}

bool at_element_end(StatementLexer& in) {
  const Token& token = in.peek();
  return token.at_end() || token.is(',') || token.is(')');
}

void skip_to_element_end(StatementLexer& in) {
  while (!at_element_end(in)) {
    // Taking the group whole keeps the comma in numeric(10,2) from ending the element.
    if (in.peek().is('(')) {
      skip_group(in);
    } else {
      in.advance();
    }
  }
}

bool same_column(std::string_view a, std::string_view b, const DialectRules& rules) {
  return rules.column_names_ignore_case ? equals_ignoring_case(a, b) : a == b;
}

namespace {

// The schema and the name, with the dialect's default schema left out.
std::pair<std::string_view, std::string_view> schema_and_name(const std::vector<std::string>& parts,
                                                              const DialectRules& rules) {
  // Only the last two parts count. With the default schema public, t, public.t and db.public.t all
  // give an empty schema and t. The views point into `parts`, which must outlive them.
  std::string_view schema = parts.size() >= 2 ? std::string_view(parts[parts.size() - 2]) : "";
  if (!rules.default_schema.empty() && schema == rules.default_schema) schema = "";
  return {schema, parts.empty() ? std::string_view() : std::string_view(parts.back())};
}

}  // namespace

bool same_table(const std::vector<std::string>& a, const std::vector<std::string>& b,
                const DialectRules& rules) {
  const auto [schema_a, name_a] = schema_and_name(a, rules);
  const auto [schema_b, name_b] = schema_and_name(b, rules);
  if (rules.table_names_ignore_case) {
    return equals_ignoring_case(schema_a, schema_b) && equals_ignoring_case(name_a, name_b);
  }
  return schema_a == schema_b && name_a == name_b;
}

std::string joined_name(const std::vector<std::string>& parts, const DialectRules& rules) {
  std::size_t first = 0;
  if (parts.size() >= 2 && !rules.default_schema.empty() &&
      parts[parts.size() - 2] == rules.default_schema) {
    // Dropping the default schema drops what stands before it too: with public as default,
    // db.public.t gives t, while db.app.t stays whole.
    first = parts.size() - 1;
  }
  std::string joined;
  for (std::size_t i = first; i < parts.size(); ++i) {
    if (i > first) joined += '.';
    joined += parts[i];
  }
  return joined;
}

std::string written(const Token& token) {
  if (token.kind != Token::Kind::name && token.kind != Token::Kind::string) return token.text;
  // A dollar-quoted string is written in single quotes, and those inside it are doubled: it's
  // becomes 'it''s'.
  const char open = token.quote == '$' ? '\'' : token.quote;
  const char close = open == '[' ? ']' : open;
  std::string text(1, open);
  for (const char c : token.text) {
    text.push_back(c);
    if (c == close && open != '[') text.push_back(c);
  }
  text.push_back(close);
  return text;
}

namespace {

ByteSet word_chars() {
  ByteSet set;
  // The counter is an int because an unsigned char would wrap at 255 and never end the loop.
  for (int c = 0; c < 256; ++c) {
    if (is_word_char(static_cast<char>(c))) set.add(static_cast<unsigned char>(c));
  }
  return set;
}

const ByteSet blank_set = byte_set(" \t\n\v\f\r");
const ByteSet word_set = word_chars();

}  // namespace

// Bit n of each mask stands for the character at `at` + n. Bits past the end of the text must be
// zero, since `next` finds the end by comparing positions for equality.
void QuickTokens::look_at(std::size_t at) {
  window_ = at;
  const std::string_view from = text_.substr(at);
  blanks_ = members(from, blank_set);
  words_ = members(from, word_set);
}

std::size_t QuickTokens::end_past_window(bool words, std::size_t from) {
  for (;;) {
    if (from >= text_.size()) return text_.size();
    // Keeps the shift below 64, as shifting a 64-bit value by 64 or more is undefined.
    if (from < window_ || from - window_ >= window_size) look_at(from);
    const auto shift = static_cast<unsigned>(from - window_);
    // The characters past the window are shifted in as zeros, which end the run of ones there.
    const auto run = static_cast<std::size_t>(std::countr_one((words ? words_ : blanks_) >> shift));
    // A run that fills the window may go on in the next. With the window at 0 and `from` at 60, a
    // run of 4 proves nothing, so reading resumes at 64; 3 more characters there give 67.
    if (run < window_size - shift) return from + run;
    from = window_ + window_size;
  }
}

// Inlined where the tokens are read: most runs end in the window at hand.
inline std::size_t QuickTokens::end_of(bool words, std::size_t from) {
  // Before the first load `window_` is npos, so this test fails and the slow path makes the masks.
  // The subtraction may wrap, but is used only once `from` is known not to lie before the window.
  if (const std::size_t shift = from - window_; from >= window_ && shift < window_size) {
    const auto run =
        static_cast<std::size_t>(std::countr_one((words ? words_ : blanks_) >> shift));
    if (run < window_size - shift) return from + run;
  }
  return end_past_window(words, from);
}

// Inlined where the tokens are read, like `end_of`.
inline bool QuickTokens::at_token_end() const {
  // The end of the text is no token end, because a word cut off there might go on.
  if (at_ == text_.size()) return false;
  const char after = text_[at_];
  return blank_set[static_cast<unsigned char>(after)] || after == '.' || after == '(' ||
         after == ';';
}

// An unsure result can leave `at_` behind the word or quoted name it turned down, so a caller
// cannot carry on from there.
QuickToken QuickTokens::next() {
  at_ = end_of(false, at_);
  if (at_ == text_.size()) return {};
  const char c = text_[at_];
  if (c == ';' || c == '.' || c == '(') {
    ++at_;
    const auto kind = c == ';' ? QuickToken::Kind::end
                      : c == '.' ? QuickToken::Kind::dot : QuickToken::Kind::open;
    return {kind, {}};
  }
  const std::size_t start = at_;
  if (is_word_start(c)) {
    at_ = end_of(true, at_);
    if (at_ - start > StatementLexer::max_token_text) return {};  // the lexer refuses it
    if (!at_token_end()) return {};
    return {QuickToken::Kind::word, text_.substr(start, at_ - start)};
  }
  if ((c == '"' && rules_.double_quote_names) || (c == '`' && rules_.backtick_names)) {
    const std::size_t close = text_.find(c, start + 1);
    if (close == std::string_view::npos) return {};
    const std::string_view inside = text_.substr(start + 1, close - start - 1);
    // A backslash matters only inside double quotes; a backtick name may hold one.
    if (c == '"' && rules_.backslash_escapes && inside.find('\\') != std::string_view::npos) {
      return {};
    }
    at_ = close + 1;
    // In "a""b" the search stops at the first inner quote, and the quote right behind it shows
    // that the name goes on.
    if (at_ < text_.size() && text_[at_] == c) return {};
    if (!at_token_end()) return {};
    return {QuickToken::Kind::name, inside};
  }
  return {};
}

std::string_view PlainWords::word_here() {
  // Read from locals: the loop then keeps its place in a register.
  const char* const data = text_.data();
  const std::size_t size = text_.size();
  const std::size_t start = at_;
  if (start >= size || (class_of(data[start]) & starts) == 0) return {};
  std::size_t at = start + 1;
  while (at < size && (class_of(data[at]) & goes_on) != 0) ++at;
  // The place moves even when the word is then refused, so an empty result does not mean that
  // nothing was passed over.
  at_ = at;
  if (at >= size || at - start > longest_word) return {};
  // A comma or a byte beyond ASCII has no `ends` bit, so a word running into either is refused
  // rather than cut short.
  if ((class_of(data[at]) & ends) == 0) return {};
  return {data + start, at - start};
}

QuickToken PlainWords::name_here(const DialectRules& rules) {
  if (at_ < text_.size()) {
    const char quote = text_[at_];
    if ((quote == '`' && rules.backtick_names) || (quote == '"' && rules.double_quote_names)) {
      const std::size_t close = text_.find(quote, at_ + 1);
      // The character behind the closing quote decides whether the name is over, so a quote that
      // ends the text is not enough. Refusing a quoted name leaves `at_` on its opening quote.
      if (close == std::string_view::npos || close + 1 >= text_.size()) return {};
      const std::string_view inside = text_.substr(at_ + 1, close - at_ - 1);
      if (quote == '"' && rules.backslash_escapes && inside.find('\\') != std::string_view::npos) {
        return {};
      }
      const char after = text_[close + 1];
      if (after == quote || (class_of(after) & ends) == 0) return {};
      at_ = close + 1;
      return {QuickToken::Kind::name, inside};
    }
  }
  const std::string_view word = word_here();
  if (word.empty()) return {};
  return {QuickToken::Kind::word, word};
}

void put_quick_name_part(const QuickToken& token, const DialectRules& rules, std::string& part) {
  part.assign(token.text);
  // The same folding as in `read_name_into`, so a name is stored alike whichever reader took it.
  if (token.kind == QuickToken::Kind::word && rules.folds_to_lower) {
    make_ascii_lower(part);
  }
}

namespace {

// The parts of a name, `token` its first, into `name` (its room used again), each as the
// server stores it; `after` gives the part after a dot, or nullopt where the name ends. False
// where a part is no name.
template <class After>
bool put_name_parts(QuickToken token, const DialectRules& rules, std::vector<std::string>& name,
                    After after) {
  std::size_t count = 0;
  for (;;) {
    if (!token.names()) return false;
    if (name.size() <= count) name.resize(count + 1);
    put_quick_name_part(token, rules, name[count++]);
    // Nullopt ends the name with success, while an unsure token is still a value and fails the
    // check on the next round. After a failure `name` may mix new and old parts.
    const std::optional<QuickToken> next = after();
    if (!next) break;
    token = *next;
  }
  name.resize(count);
  return true;
}

}  // namespace

bool read_quick_name(QuickTokens& in, QuickToken& token, const DialectRules& rules,
                     std::vector<std::string>& name) {
  return put_name_parts(token, rules, name, [&in, &token]() -> std::optional<QuickToken> {
    // Changes the caller's token, while the loop works on its own copy. For a.b ADD it goes from a
    // to the dot, to b, and is left at ADD.
    token = in.next();
    if (token.kind != QuickToken::Kind::dot) return std::nullopt;
    token = in.next();
    return token;
  });
}

bool read_plain_name(PlainWords& in, const QuickToken& token, const DialectRules& rules,
                     std::vector<std::string>& name) {
  return put_name_parts(token, rules, name, [&in, &rules]() -> std::optional<QuickToken> {
    // Blanks are not skipped, so in "a .b" the name ends at a and the reader stays on the blank.
    if (!in.take('.')) return std::nullopt;
    return in.name_here(rules);
  });
}

}  // namespace tablewright::ddl
