#pragma once

#include "ddl/alter_table_applier.h"
#include "ddl/dialect_rules.h"
#include "ddl/statement_lexer.h"
#include "platform/fresh_memory.h"
#include "platform/text_hash.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tablewright::ddl {

/// What a statement does to tables other than making one: drops them or gives them new names.
struct LifeStatement {
  enum class Kind { none, drop, rename } kind = Kind::none;
  /// drop: each table's name parts; rename: the old name and the new one, pair after pair
  std::vector<std::vector<std::string>> names;
};

/// Reads DROP [TEMPORARY] TABLE [IF EXISTS] a, b [CASCADE | RESTRICT], RENAME TABLE [IF EXISTS]
/// a TO b, ... and ALTER TABLE ... RENAME {TO | AS} b at the start of a statement into `life`,
/// without failing: its kind is none for any other statement, and for one it cannot read.
/// Tokens of the statement are taken either way.
void read_life_statement(StatementLexer& in, LifeStatement& life);

/// Reads a DROP TABLE of one table from its text as the read buffer holds it (perhaps cut
/// short), for the common shape only: DROP [TEMPORARY] TABLE [IF EXISTS] and a name of unquoted
/// words and names quoted without escapes, parted by dots, then ";". True, with the name's
/// parts in `name` as the tokens read them, when the text shows that shape: then how many
/// characters the statement takes with its ";"; else 0.
std::size_t quick_drop_table(std::string_view text, const DialectRules& rules,
                             std::vector<std::string>& name);

/// Reads the actions of an ALTER TABLE after its `target` up to the end of the statement into
/// `life`: a rename when RENAME TO or RENAME AS is among them, else none.
void read_alter_rename(StatementLexer& in, const std::vector<std::string>& target,
                       LifeStatement& life);

/// Whether the text of an ALTER TABLE that ends at ";", as the read buffer holds it, may rename
/// its table, where `target` is what the text shows of its start (a named target): its first
/// action is RENAME, or, where RENAME may follow other actions, the text shows no end without a
/// quote or comment before it, or a RENAME before it.
bool may_rename(std::string_view text, const QuickAlterTarget& target, const DialectRules& rules);

/// The name a table renamed from `from` to `to` gets: `to`, in the schema of `from` when `to`
/// names none.
std::vector<std::string> renamed_name(const std::vector<std::string>& from,
                                      const std::vector<std::string>& to);

/// The key a table named `parts` lives under: its schema, when not the default one, and its
/// name, in lower case where the server's table names are case-blind; "a.b" and a.b differ.
std::string life_key(const std::vector<std::string>& parts, const DialectRules& rules);
/// As `life_key`, into `key`, whose room is used again.
void put_life_key(const std::vector<std::string>& parts, const DialectRules& rules,
                  std::string& key);

/// The key the index keeps a table listed as `listed` under: the listed name, in lower case
/// where the server's table names are case-blind.
std::string index_key(std::string_view listed, const DialectRules& rules);
/// As `index_key`, as a view of `listed` or of `key`, whose room is used again.
std::string_view put_index_key(std::string_view listed, const DialectRules& rules,
                               std::string& key);
/// The `key_text_hash` of `index_key`, without making the key.
std::uint64_t index_key_hash(std::string_view listed, const DialectRules& rules);

/// A table's new name, from the statement numbered `statement` on.
struct Rename {
  std::uint64_t statement = 0;
  std::vector<std::string> name;  ///< the name's parts, as the server stores them
  std::string listed;             ///< as the listing shows it
};

/// The lives of a dump's tables, as the server lives them statement by statement: a CREATE
/// TABLE of a name that exists makes nothing (IF NOT EXISTS; without it the server refuses it)
/// unless it is OR REPLACE, which drops the old one; DROP TABLE ends a table; a rename moves it
/// to its new name, where a later CREATE TABLE of the old name makes a new one. Tables are
/// numbered by their CREATE TABLE, keyed by `life_key`.
class TableLife {
 public:
  /// Takes a CREATE TABLE of the table numbered `id` under `key`.
  void create(const std::string& key, std::uint64_t id, bool if_not_exists, bool or_replace);
  /// Takes a DROP TABLE of `key`.
  void drop(const std::string& key);
  /// Takes the statement numbered `statement`, which renames `from` to `to`.
  void rename(const std::string& from, const std::string& to, std::uint64_t statement,
              std::vector<std::string> name, std::string listed);

  /// Whether some statement made a listing of every CREATE TABLE wrong: a table dropped,
  /// renamed, replaced, or a CREATE TABLE that made none.
  [[nodiscard]] bool changed() const { return changed_; }
  /// Whether the table numbered `id` exists at the end.
  [[nodiscard]] bool lives(std::uint64_t id) const { return gone_.count(id) == 0; }
  /// The table under `key` at the end, or none.
  [[nodiscard]] std::optional<std::uint64_t> table_of(const std::string& key) const;
  /// The renames of the table numbered `id`, in file order (none when it keeps its name).
  [[nodiscard]] const std::vector<Rename>& renames_of(std::uint64_t id) const;

 private:
  std::unordered_map<std::string, std::uint64_t> current_;
  std::unordered_set<std::uint64_t> gone_;
  std::unordered_map<std::uint64_t, std::vector<Rename>> renames_;
  bool changed_ = false;
};

/// A fixed set of bits that tells, of a key, whether it was surely never added: each key sets
/// three bits of one word, so that a key not added finds all of them set only seldom. Its
/// memory is the same for any number of keys.
class KeyFilter {
 public:
  /// An empty filter, its pages taken as `use` says.
  explicit KeyFilter(PageUse use);
  /// The hash of `key` that the filter goes by.
  static std::uint64_t hash(std::string_view key) { return hash_of_text(key_text_hash(key)); }
  /// The same, of the key whose `key_text_hash` is `text_hash`.
  static std::uint64_t hash_of_text(std::uint64_t text_hash);
  /// Adds `key`.
  void add(std::string_view key) { add(hash(key)); }
  /// Adds the key of `hash`.
  void add(std::uint64_t hash);
  /// Whether `key` may have been added; false when it surely was not.
  [[nodiscard]] bool may_hold(std::string_view key) const { return may_hold(hash(key)); }
  /// Whether the key of `hash` may have been added.
  [[nodiscard]] bool may_hold(std::uint64_t hash) const;
  /// Has the processor fetch the bits of `hash` meanwhile, for an `add` or `may_hold` soon.
  void prefetch(std::uint64_t hash) const;

 private:
  ZeroedArray<std::uint64_t> bits_;  // the words a dump of few tables never writes cost nothing
};

}  // namespace tablewright::ddl
