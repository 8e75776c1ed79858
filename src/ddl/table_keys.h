#pragma once

#include "ddl/dialect_rules.h"
#include "ddl/statement_lexer.h"
#include "ddl/table_model.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright::ddl {

/// Reads a key's column list "(a, b(10) DESC, ...)" from its "(" to its ")": the columns'
/// names, each as the server stores it; nullopt when an element is an expression, or names a
/// collation of its own (such a key does not keep the column's own values apart).
std::optional<std::vector<std::string>> read_key_columns(StatementLexer& in);

/// Reads a PRIMARY KEY or UNIQUE [KEY|INDEX] constraint, of a table or of ALTER TABLE ... ADD,
/// from its first word up to the "," or ")" or end that closes it, left untaken: the key, named
/// `name` (its CONSTRAINT name, perhaps empty) unless the constraint names its index, with the
/// names of its columns as written. Nullopt when the lexer stands at neither word (nothing is
/// taken) and for a key on expressions or without a column list (taken as a whole).
std::optional<TableKey> read_key_constraint(StatementLexer& in, std::string name);

/// Whether the statement at the lexer begins CREATE [OR REPLACE] [ONLINE|OFFLINE] UNIQUE
/// INDEX; nothing is taken.
bool at_unique_index(StatementLexer& in);

/// Reads CREATE ... UNIQUE INDEX [CONCURRENTLY] [IF NOT EXISTS] [name] [USING method] ON [ONLY]
/// table at the start of a statement: the index's name (its last part) into `index_name`, the
/// table's name parts into `table`. False, without failing, where that shape is not there.
bool try_read_unique_index_start(StatementLexer& in, std::string& index_name,
                                 std::vector<std::string>& table);

/// Whether the statement at the lexer begins DROP INDEX; nothing is taken.
bool at_drop_index(StatementLexer& in);

/// Reads DROP INDEX [CONCURRENTLY] [IF EXISTS] name [, name ...] [ON table] at the start of a
/// statement, without failing: the indexes' names (their last parts) into `index_names`, and
/// the table that MariaDB's ON names into `table` (empty where none is named). False where
/// the statement is something else.
bool read_drop_index(StatementLexer& in, std::vector<std::string>& index_names,
                     std::vector<std::string>& table);

/// Reads what follows the table of a CREATE UNIQUE INDEX up to the end of the statement: the
/// key named `index_name`, with its columns' names as written; nullopt when it is partial
/// (WHERE), on expressions, or has no column list.
std::optional<TableKey> read_unique_index_rest(StatementLexer& in, std::string index_name);

/// Gives the columns of `key` the names that `find` finds them by (the table's own spelling);
/// false, with `key` partly renamed, when `find` finds one of them nowhere.
bool name_key_columns(TableKey& key, const std::function<const Column*(std::string_view)>& find);

/// Adds `key` to `keys`: a primary key in front, in place of one that was there.
void add_key(std::vector<TableKey>& keys, TableKey key);

/// Makes every key on the column named `from` name it `to`.
void rename_key_column(std::vector<TableKey>& keys, std::string_view from, std::string_view to);

/// Drops every key on the column named `column`: with the column gone, what is left of such a
/// key is not relied on to keep rows apart.
void drop_keys_of_column(std::vector<TableKey>& keys, std::string_view column);

/// Drops the primary key.
void drop_primary_key(std::vector<TableKey>& keys);

/// Drops the keys named `name` (compared as the dialect compares names). Where no key has that
/// name, every key without a name goes, as the server may have given it that one.
void drop_named_key(std::vector<TableKey>& keys, std::string_view name, const DialectRules& rules);

/// Drops the keys named `name` (compared as the dialect compares names), and no other: an index
/// dropped without naming its table may be another table's.
void drop_index_keys(std::vector<TableKey>& keys, std::string_view name,
                     const DialectRules& rules);

/// Gives the key named `from` the name `to`.
void rename_named_key(std::vector<TableKey>& keys, std::string_view from, std::string_view to,
                      const DialectRules& rules);

/// The key that a row condition on `table` is offered: the primary key, else the first UNIQUE
/// key whose columns all are NOT NULL; none when there is neither.
const TableKey* offered_key(const Table& table);
/// Not for a table that is gone once the call ends.
const TableKey* offered_key(const Table&& table) = delete;

/// One column of a row condition: compared with a value, or with IS NULL.
struct ConditionColumn {
  const Column* column = nullptr;
  bool is_null = false;
};

/// Whether a condition that is the conjunction of `condition` picks at most one row of
/// `table`: it compares every column of a key, each with a value, or with IS NULL where the
/// column is NOT NULL (no row then); rows whose key holds NULL are not kept apart.
bool picks_one_row(const Table& table, std::span<const ConditionColumn> condition);

}  // namespace tablewright::ddl
