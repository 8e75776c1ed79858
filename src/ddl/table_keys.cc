/*
 * Reads PRIMARY KEY, UNIQUE and unique index definitions token by token into `TableKey` values,
 * then keeps a table's list of them in step with later changes and answers which key can single
 * out a row. The readers consume a key they cannot use as fully as one they can, so the lexer is
 * left where the caller can go on. Names come out as written; `name_key_columns` has to bring them
 * to the table's spelling before the later functions, which compare column names exactly. The
 * order of the list matters too, since `offered_key` settles for the first key that fits.
 */
#include "ddl/table_keys.h"

#include "ddl/parse_support.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace tablewright::ddl {
namespace {

// Takes the rest of a key's element after its column's name: a prefix length "(10)", an
// operator class, ASC or DESC, NULLS FIRST or LAST. False when it holds anything else (an
// operator, a cast, a call) or a COLLATE; the element is then taken up to its end.
bool read_element_rest(StatementLexer& in) {
  bool plain = true;
  if (in.peek().is('(')) {
    // Only a lone number counts as a prefix length: "(10)" stays plain, while "(10, 2)" or the
    // arguments of a call do not. The group is taken either way.
    plain = in.peek(1).kind == Token::Kind::number && in.peek(2).is(')');
    skip_group(in);
  }
  while (!at_element_end(in)) {
    const Token& token = in.peek();
    // A token that is neither a word nor "(" means an expression: in "a || b" the name `a` has
    // already been read, and "||" shows that the element is more than a column.
    if (token.is("COLLATE") || (token.kind != Token::Kind::word && !token.is('('))) {
      plain = false;
    }
    if (token.is('(')) {
      skip_group(in);  // an operator class's parameters
    } else {
      in.advance();
    }
  }
  return plain;
}

// Stops at the first word that does not match and does not go back, so words matched before it
// stay taken.
void skip_words(StatementLexer& in, std::initializer_list<std::string_view> words) {
  for (const std::string_view word : words) {
    if (!in.peek().is(word)) return;
    in.advance();
  }
}

// Takes USING and the index method's name after it, where there is one.
void skip_method(StatementLexer& in) {
  if (!in.peek().is("USING")) return;
  in.advance();
  if (in.peek().kind == Token::Kind::word) in.advance();
}

// The words that may stand between PRIMARY KEY or UNIQUE and the column list without naming
// the index: KEY, INDEX, USING and its method, NULLS [NOT] DISTINCT.
bool is_key_word(const Token& token) {
  return token.is("KEY") || token.is("INDEX") || token.is("NULLS") || token.is("NOT") ||
         token.is("DISTINCT");
}

// Takes what stands between PRIMARY KEY or UNIQUE and the column list; the index's own name,
// where it gives one, into `name`.
void read_index_name(StatementLexer& in, std::string& name) {
  while (!at_element_end(in) && !in.peek().is('(')) {
    const Token& token = in.peek();
    if (token.is("USING")) {
      // Taken together with its method, so that BTREE in "USING BTREE" is not read as the index's
      // name.
      skip_method(in);
    } else if (!is_key_word(token) && is_name(token, in.rules())) {
      // Overwrites the name passed in: "CONSTRAINT c UNIQUE KEY k (a)" arrives with `c` and leaves
      // with `k`.
      name = read_name(in, "an index name");
    } else {
      in.advance();
    }
  }
}

bool same_name(std::string_view a, std::string_view b, const DialectRules& rules) {
  return same_column(a, b, rules);
}

}  // namespace

std::optional<std::vector<std::string>> read_key_columns(StatementLexer& in) {
  std::vector<std::string> names;
  bool plain = true;
  in.advance();  // the "("
  while (!in.peek().is(')')) {
    // After one element that is not plain, the names no longer matter; the remaining elements are
    // only skipped to reach the ")".
    if (is_name(in.peek(), in.rules()) && plain) {
      names.push_back(read_name(in, "a column name"));
      plain = read_element_rest(in);
    } else {
      plain = false;
      skip_to_element_end(in);
    }
    // A list cut off by the end of the input never shows its ")", so the loop needs this way out.
    if (in.peek().at_end()) in.fail(in.peek(), ") to end the key's columns");
    if (in.peek().is(',')) in.advance();
  }
  in.advance();
  if (!plain || names.empty()) return std::nullopt;
  return names;
}

std::optional<TableKey> read_key_constraint(StatementLexer& in, std::string name) {
  const bool primary = in.peek().is("PRIMARY");
  if (!primary && !in.peek().is("UNIQUE")) return std::nullopt;
  in.advance();
  TableKey key{std::move(name), {}, primary};
  read_index_name(in, key.name);
  std::optional<std::vector<std::string>> columns;
  if (in.peek().is('(')) columns = read_key_columns(in);
  // Takes options after the column list too, and runs before the check for columns, so a key that
  // is given up still leaves the lexer at the token that closes it.
  skip_to_element_end(in);
  if (!columns) return std::nullopt;
  key.columns = std::move(*columns);
  return key;
}

bool at_unique_index(StatementLexer& in) {
  if (!in.peek().is("CREATE")) return false;
  int at = 1;
  // `at` is the offset of the next word to test: for CREATE OR REPLACE ONLINE UNIQUE INDEX it goes
  // from 1 to 3 to 4, with UNIQUE at 4 and INDEX at 5.
  if (in.peek(at).is("OR") && in.peek(at + 1).is("REPLACE")) at += 2;
  if (in.peek(at).is("ONLINE") || in.peek(at).is("OFFLINE")) ++at;
  return in.peek(at).is("UNIQUE") && in.peek(at + 1).is("INDEX");
}

bool try_read_unique_index_start(StatementLexer& in, std::string& index_name,
                                 std::vector<std::string>& table) {
  // Only this refusal leaves the lexer untouched; a false further down comes after tokens were
  // taken.
  if (!at_unique_index(in)) return false;
  while (!in.peek().is("INDEX")) in.advance();
  in.advance();
  skip_words(in, {"CONCURRENTLY"});
  skip_words(in, {"IF", "NOT", "EXISTS"});
  index_name.clear();
  // ON directly after INDEX means an index without a name, and `index_name` then stays empty.
  if (!in.peek().is("ON")) {
    if (!try_read_qualified_name(in, table) || table.empty()) return false;
    // `table` holds the index's name parts for the moment; of "s.idx" only "idx" is kept.
    index_name = std::move(table.back());
  }
  skip_method(in);
  if (!in.peek().is("ON")) return false;
  in.advance();
  skip_words(in, {"ONLY"});
  return try_read_qualified_name(in, table) && !table.empty();
}

bool at_drop_index(StatementLexer& in) { return in.peek().is("DROP") && in.peek(1).is("INDEX"); }

bool read_drop_index(StatementLexer& in, std::vector<std::string>& index_names,
                     std::vector<std::string>& table) {
  if (!at_drop_index(in)) return false;
  in.advance();
  in.advance();
  skip_words(in, {"CONCURRENTLY"});
  skip_words(in, {"IF", "EXISTS"});
  index_names.clear();
  table.clear();
  while (try_read_qualified_name(in, table) && !table.empty()) {
    index_names.push_back(std::move(table.back()));
    // Emptied after each name, so that a schema written before an index is not reported as the
    // table when no ON follows.
    table.clear();
    if (!in.peek().is(',')) break;
    in.advance();
  }
  if (in.peek().is("ON")) {
    in.advance();
    if (!try_read_qualified_name(in, table)) table.clear();
  }
  return true;
}

std::optional<TableKey> read_unique_index_rest(StatementLexer& in, std::string index_name) {
  skip_method(in);
  if (!in.peek().is('(')) return std::nullopt;
  std::optional<std::vector<std::string>> columns = read_key_columns(in);
  bool partial = false;
  while (!in.peek().at_end()) {
    // Seen only outside parentheses, as groups are skipped whole. A partial index keeps apart just
    // the rows its WHERE accepts, so it cannot vouch for the table.
    if (in.peek().is("WHERE")) partial = true;
    if (in.peek().is('(')) {
      skip_group(in);
    } else {
      in.advance();
    }
  }
  if (!columns || partial) return std::nullopt;
  return TableKey{std::move(index_name), std::move(*columns), false};
}

bool name_key_columns(TableKey& key, const std::function<const Column*(std::string_view)>& find) {
  for (std::string& name : key.columns) {
    const Column* column = find(name);
    if (column == nullptr) return false;
    // Replaces the written spelling in place; a name not found stops the loop with the earlier
    // ones already replaced.
    name = column->name;
  }
  return true;
}

void add_key(std::vector<TableKey>& keys, TableKey key) {
  if (!key.primary) {
    keys.push_back(std::move(key));
    return;
  }
  // The old primary key goes first, so the list never holds two after this; the other keys keep
  // their order.
  drop_primary_key(keys);
  keys.insert(keys.begin(), std::move(key));
}

// `from` and `to` must not be views of names held in `keys`, because the loop overwrites those.
void rename_key_column(std::vector<TableKey>& keys, std::string_view from, std::string_view to) {
  for (TableKey& key : keys) {
    for (std::string& name : key.columns) {
      if (name == from) name = to;
    }
  }
}

// The whole key goes, even if other columns remain: rows (1, 1) and (1, 2) differ under a key on
// (a, b), but not on `a` alone.
void drop_keys_of_column(std::vector<TableKey>& keys, std::string_view column) {
  std::erase_if(keys, [column](const TableKey& key) {
    return std::find(key.columns.begin(), key.columns.end(), column) != key.columns.end();
  });
}

void drop_primary_key(std::vector<TableKey>& keys) {
  std::erase_if(keys, [](const TableKey& key) { return key.primary; });
}

void drop_named_key(std::vector<TableKey>& keys, std::string_view name,
                    const DialectRules& rules) {
  const std::size_t before = keys.size();
  drop_index_keys(keys, name, rules);
  // An unchanged size means that no name matched. With an unnamed primary key and a UNIQUE key
  // `u`, dropping `u` removes just that one, while dropping `t_pkey` removes the primary key.
  if (keys.size() != before) return;
  std::erase_if(keys, [](const TableKey& key) { return key.name.empty(); });
}

void drop_index_keys(std::vector<TableKey>& keys, std::string_view name,
                     const DialectRules& rules) {
  std::erase_if(keys, [name, &rules](const TableKey& key) {
    // A key without a name is passed over here, even when `name` is empty.
    return !key.name.empty() && same_name(key.name, name, rules);
  });
}

void rename_named_key(std::vector<TableKey>& keys, std::string_view from, std::string_view to,
                      const DialectRules& rules) {
  for (TableKey& key : keys) {
    if (!key.name.empty() && same_name(key.name, from, rules)) key.name = to;
  }
}

namespace {

// Whether the first column of each name is NOT NULL, by name: one look-up for each column of
// each key, however many columns the table has.
using NotNullByName = std::unordered_map<std::string_view, bool>;

// The map's keys are views of the column names in `table`, so it must not outlive them or be used
// after they change.
NotNullByName not_null_by_name(const Table& table) {
  NotNullByName not_null;
  not_null.reserve(table.columns.size());
  for (const Column& column : table.columns) not_null.try_emplace(column.name, !column.nullable);
  return not_null;
}

bool all_not_null(const NotNullByName& not_null, const TableKey& key) {
  return std::all_of(key.columns.begin(), key.columns.end(), [&not_null](const std::string& name) {
    const auto found = not_null.find(name);
    // A key column that the table does not list counts as nullable, which rules the key out.
    return found != not_null.end() && found->second;
  });
}

}  // namespace

const TableKey* offered_key(const Table& table) {
  for (const TableKey& key : table.keys) {
    // A primary key is taken without looking at its columns' nullability, and before the map is
    // built. The pointer refers into `table.keys` and is good only until that vector changes.
    if (key.primary) return &key;
  }
  if (table.keys.empty()) return nullptr;
  const NotNullByName not_null = not_null_by_name(table);
  for (const TableKey& key : table.keys) {
    if (all_not_null(not_null, key)) return &key;
  }
  return nullptr;
}

bool picks_one_row(const Table& table, std::span<const ConditionColumn> condition) {
  const auto kept_apart = [condition](const std::string& name) {
    return std::any_of(condition.begin(), condition.end(), [&name](const ConditionColumn& c) {
      // With UNIQUE (a, b) and `b` nullable, "a = 1 AND b IS NULL" can match many rows, so `b`
      // does not count and the key fails. Every `column` pointer in the condition must be set.
      return c.column->name == name && (!c.is_null || !c.column->nullable);
    });
  };
  return std::any_of(table.keys.begin(), table.keys.end(), [&kept_apart](const TableKey& key) {
    // Columns of the condition outside the key do no harm, as they can only narrow the match. A
    // key with no columns would pass here, which is why the readers refuse an empty list.
    return std::all_of(key.columns.begin(), key.columns.end(), kept_apart);
  });
}

}  // namespace tablewright::ddl
