#include "ddl/table_life.h"

#include "ddl/alter_table_applier.h"
#include "ddl/parse_support.h"
#include "platform/ascii_text.h"
#include "platform/byte_set.h"
#include "platform/fatal_error.h"
#include "platform/text_hash.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace tablewright::ddl {
namespace {

bool take(StatementLexer& in, std::string_view word) {
  if (!in.peek().is(word)) return false;
  in.advance();
  return true;
}

bool take_comma(StatementLexer& in) {
  if (!in.peek().is(',')) return false;
  in.advance();
  return true;
}

// DROP [TEMPORARY] TABLE [IF EXISTS] a, b ..., after DROP.
void read_drop(StatementLexer& in, LifeStatement& life) {
  take(in, "TEMPORARY");
  if (!take(in, "TABLE")) return;
  if (take(in, "IF") && !take(in, "EXISTS")) return;
  for (;;) {
    std::vector<std::string> name;
    if (!try_read_qualified_name(in, name)) break;
    life.names.push_back(std::move(name));
    if (!take_comma(in)) break;
  }
  if (!life.names.empty()) life.kind = LifeStatement::Kind::drop;
}

// RENAME TABLE [IF EXISTS] a TO b, ..., after RENAME.
void read_rename(StatementLexer& in, LifeStatement& life) {
  if (!take(in, "TABLE") && !take(in, "TABLES")) return;
  if (take(in, "IF") && !take(in, "EXISTS")) return;
  for (;;) {
    std::vector<std::string> from;
    std::vector<std::string> to;
    if (!try_read_qualified_name(in, from) || !take(in, "TO") ||
        !try_read_qualified_name(in, to)) {
      break;
    }
    life.names.push_back(std::move(from));
    life.names.push_back(std::move(to));
    if (!take_comma(in)) break;
  }
  if (!life.names.empty()) life.kind = LifeStatement::Kind::rename;
}

// Whether the lexer stands at a RENAME of the table: RENAME TO or AS, and where RENAME may follow
// other actions, a RENAME of a name that no COLUMN, INDEX, KEY or CONSTRAINT comes before.
bool renames_table(StatementLexer& in) {
  if (!in.peek().is("RENAME")) return false;
  const Token& next = in.peek(1);
  if (next.is("TO") || next.is("AS")) return true;
  return in.rules().rename_among_actions && is_name(next, in.rules()) && !next.is("COLUMN") &&
         !next.is("INDEX") && !next.is("KEY") && !next.is("CONSTRAINT");
}

// The actions of an ALTER TABLE after its target: the last RENAME TO or AS among them, outside
// groups, into `life`.
void read_actions_rename(StatementLexer& in, const std::vector<std::string>& target,
                         LifeStatement& life) {
  bool action_start = true;
  // Elsewhere a RENAME TO is the one action of its statement.
  while (!in.peek().at_end() && (action_start || in.rules().rename_among_actions)) {
    if (in.peek().is('(')) {
      skip_group(in);
      action_start = false;
      continue;
    }
    if (action_start && renames_table(in)) {
      in.advance();
      if (in.peek().is("TO") || in.peek().is("AS")) in.advance();
      std::vector<std::string> to;
      if (!try_read_qualified_name(in, to)) return;
      life.names = {target, std::move(to)};
      life.kind = LifeStatement::Kind::rename;  // the last one names the table
      action_start = false;
      continue;
    }
    action_start = in.peek().is(',');
    in.advance();
  }
}

}  // namespace

void read_alter_rename(StatementLexer& in, const std::vector<std::string>& target,
                       LifeStatement& life) {
  life.kind = LifeStatement::Kind::none;
  life.names.clear();
  try {
    read_actions_rename(in, target, life);
  } catch (const FatalError&) {
    // What the listing passes over unread does not end the run here either: the rest of the
    // statement is passed over from where the lexer stands.
    life.kind = LifeStatement::Kind::none;
    life.names.clear();
  }
}

void read_life_statement(StatementLexer& in, LifeStatement& life) {
  life.kind = LifeStatement::Kind::none;
  life.names.clear();
  if (take(in, "DROP")) {
    read_drop(in, life);
  } else if (in.peek().is("RENAME")) {
    in.advance();
    read_rename(in, life);
  } else if (in.peek().is("ALTER")) {
    std::vector<std::string> target;
    if (try_read_alter_table_target(in, target) == AlterTarget::named) {
      // The tokens that the index's listing looks at after a target, which end the run alike.
      static_cast<void>(only_sets_owner(in));
      read_alter_rename(in, target, life);
    }
  }
}

namespace {

// Whether the text up to its first ";" outside strings may hold RENAME; true when it cannot
// tell.
bool mentions_rename(std::string_view text) {
  // One pass: strings without escapes, as pg_dump's nextval('...'), are common,
  // so an even number of single quotes before it, and nothing else that quotes or comments,
  // puts it outside them. Only an "r" can begin RENAME. The characters that matter are found
  // 64 at a time.
  static constexpr std::string_view rename = "rename";
  static const ByteSet stops = byte_set(";'`\"$#[\\-/rR");
  std::size_t quotes = 0;
  bool renames = false;
  std::size_t block = 0;
  while (block < text.size()) {
    std::size_t next = block + std::min<std::size_t>(64, text.size() - block);
    for (std::uint64_t found = members(text.substr(block), stops); found != 0;
         found &= found - 1) {
      const std::size_t at = block + static_cast<std::size_t>(std::countr_zero(found));
      const char c = text[at];
      if (c == ';') {
        if (quotes % 2 == 0) return renames;
      } else if (c == '\'') {
        ++quotes;
      } else if (c == '`') {
        // A name in backticks holds no escape, and no keyword (a doubled backtick is two
        // names side by side here, which reads the same). Outside a string only.
        if (quotes % 2 != 0) continue;
        const std::size_t close = text.find('`', at + 1);
        if (close == std::string_view::npos) return true;
        next = close + 1;
        break;
      } else if (c == '-' || c == '/') {
        if (at + 1 < text.size() && text[at + 1] == (c == '-' ? '-' : '*')) return true;
      } else if (c == 'r' || c == 'R') {
        renames = renames || equals_ignoring_case(text.substr(at, rename.size()), rename);
      } else {
        return true;  // a quote, a comment or an escape that this pass does not follow
      }
    }
    block = next;
  }
  return true;  // its end is not in the text
}

}  // namespace

bool may_rename(std::string_view text, const QuickAlterTarget& target, const DialectRules& rules) {
  return target.renames_first || (rules.rename_among_actions && mentions_rename(text));
}

namespace {

// The plainest DROP TABLE, as dump tools write it: "DROP TABLE ", perhaps IF EXISTS, a name of
// plain words or quoted names parted by dots, and ";"; false wherever it is any other, which
// the quick tokens then read.
std::size_t plain_drop_table(std::string_view text, const DialectRules& rules,
                             std::vector<std::string>& name) {
  static constexpr std::string_view start = "DROP TABLE ";
  if (!text.starts_with(start)) return 0;
  PlainWords in(text, start.size() - 1);  // at the blank before the first word
  QuickToken token = in.next_name(rules);
  if (token.is("IF")) {
    if (!in.next_name(rules).is("EXISTS")) return 0;
    token = in.next_name(rules);
  }
  if (!read_plain_name(in, token, rules, name)) return 0;
  in.skip_blanks();
  return in.take(';') ? in.at() : 0;
}

}  // namespace

std::size_t quick_drop_table(std::string_view text, const DialectRules& rules,
                             std::vector<std::string>& name) {
  if (const std::size_t end = plain_drop_table(text, rules, name); end != 0) return end;
  QuickTokens in(text, rules);
  if (!in.next().is("DROP")) return 0;
  QuickToken token = in.next();
  if (token.is("TEMPORARY")) token = in.next();
  if (!token.is("TABLE")) return 0;
  token = in.next();
  if (token.is("IF")) {
    if (!in.next().is("EXISTS")) return 0;
    token = in.next();
  }
  const bool read = read_quick_name(in, token, rules, name) && token.kind == QuickToken::Kind::end;
  return read ? in.at() : 0;
}

std::vector<std::string> renamed_name(const std::vector<std::string>& from,
                                      const std::vector<std::string>& to) {
  if (to.size() >= 2 || from.size() < 2) return to;
  return {from[from.size() - 2], to.back()};
}

std::string_view put_index_key(std::string_view listed, const DialectRules& rules,
                               std::string& key) {
  if (!rules.table_names_ignore_case) return listed;
  key.assign(listed);
  make_ascii_lower(key);
  return key;
}

std::uint64_t index_key_hash(std::string_view listed, const DialectRules& rules) {
  if (!rules.table_names_ignore_case) return key_text_hash(listed);
  return key_text_hash_of(listed, lower_word);
}

std::string index_key(std::string_view listed, const DialectRules& rules) {
  std::string key;
  return std::string(put_index_key(listed, rules, key));
}

void put_life_key(const std::vector<std::string>& parts, const DialectRules& rules,
                  std::string& key) {
  key.clear();
  if (parts.size() >= 2) {
    const std::string& schema = parts[parts.size() - 2];
    if (rules.default_schema.empty() || schema != rules.default_schema) key = schema;
  }
  key.push_back('\0');  // in no name: the lexer refuses NUL bytes
  key += parts.back();
  if (rules.table_names_ignore_case) {
    make_ascii_lower(key);
  }
}

std::string life_key(const std::vector<std::string>& parts, const DialectRules& rules) {
  std::string key;
  put_life_key(parts, rules, key);
  return key;
}

void TableLife::create(const std::string& key, std::uint64_t id, bool if_not_exists,
                       bool or_replace) {
  const auto [at, made] = current_.try_emplace(key, id);
  if (made) return;
  changed_ = true;
  static_cast<void>(if_not_exists);  // without it the server refuses the statement: no table
  if (or_replace) {
    gone_.insert(at->second);
    at->second = id;
  } else {
    gone_.insert(id);
  }
}

void TableLife::drop(const std::string& key) {
  const auto at = current_.find(key);
  if (at == current_.end()) return;
  changed_ = true;
  gone_.insert(at->second);
  current_.erase(at);
}

void TableLife::rename(const std::string& from, const std::string& to, std::uint64_t statement,
                       std::vector<std::string> name, std::string listed) {
  const auto at = current_.find(from);
  if (at == current_.end() || current_.count(to) != 0) return;  // the server refuses it
  changed_ = true;
  const std::uint64_t id = at->second;
  current_.erase(at);
  current_.emplace(to, id);
  renames_[id].push_back({statement, std::move(name), std::move(listed)});
}

std::optional<std::uint64_t> TableLife::table_of(const std::string& key) const {
  const auto at = current_.find(key);
  if (at == current_.end()) return std::nullopt;
  return at->second;
}

const std::vector<Rename>& TableLife::renames_of(std::uint64_t id) const {
  static const std::vector<Rename> none;
  const auto at = renames_.find(id);
  return at == renames_.end() ? none : at->second;
}

namespace {

// 2^25 bits in words of 64, three bits of one word a key: one cache line each time. At three
// million keys, a key not added still finds its bits unset but about twice in a thousand.
constexpr std::size_t filter_words = std::size_t{1} << 19;

// The word of `hash` and the three bits in it.
std::pair<std::size_t, std::uint64_t> key_bits(std::uint64_t hash) {
  const auto word = static_cast<std::size_t>(hash % filter_words);
  const std::uint64_t mask = (std::uint64_t{1} << ((hash >> 40) & 63)) |
                             (std::uint64_t{1} << ((hash >> 46) & 63)) |
                             (std::uint64_t{1} << ((hash >> 52) & 63));
  return {word, mask};
}

}  // namespace

KeyFilter::KeyFilter(PageUse use) : bits_(filter_words, use) {}

std::uint64_t KeyFilter::hash_of_text(std::uint64_t text_hash) {
  // Mixed once more, so that the filter's bits depend on every byte of the key.
  const std::uint64_t hash = text_hash * 0xBF58476D1CE4E5B9ULL;
  return hash ^ (hash >> 29);
}

void KeyFilter::add(std::uint64_t hash) {
  const auto [word, mask] = key_bits(hash);
  bits_[word] |= mask;
}

bool KeyFilter::may_hold(std::uint64_t hash) const {
  const auto [word, mask] = key_bits(hash);
  return (bits_[word] & mask) == mask;
}

void KeyFilter::prefetch(std::uint64_t hash) const {
  __builtin_prefetch(&bits_[key_bits(hash).first]);
}

}  // namespace tablewright::ddl
