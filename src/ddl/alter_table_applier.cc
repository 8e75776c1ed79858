#include "ddl/alter_table_applier.h"

#include "ddl/column_checks.h"
#include "ddl/column_definition.h"
#include "ddl/foreign_key.h"
#include "ddl/parse_support.h"
#include "ddl/table_keys.h"
#include "ddl/type_classifier.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tablewright::ddl {
namespace {

using Slot = AlteredColumns::Slot;

// Takes the words in order and stops at the first that does not match, without putting back those
// already taken: {"SET", "DATA"} before SET x takes SET alone. Words that are optional
// independently of each other need a call each.
void skip_words(StatementLexer& in, std::initializer_list<std::string_view> words) {
  for (const std::string_view word : words) {
    if (!in.peek().is(word)) return;
    in.advance();
  }
}

// Takes IF EXISTS or IF NOT EXISTS where it stands.
void skip_if_exists(StatementLexer& in) {
  if (!in.peek().is("IF")) return;
  in.advance();
  skip_words(in, {"NOT"});
  skip_words(in, {"EXISTS"});
}

// Puts `definition` into the table: in place of `replaced` when that is a column, else at the
// end; FIRST and AFTER move it.
void place_column(AlteredColumns& columns, ColumnDefinition definition, Slot replaced,
                  const DialectRules& rules) {
  Column column = std::move(definition.column);
  if (replaced != AlteredColumns::none) {
    // the keys are the table's: a redefined column stays in them
    column.primary_key = column.primary_key || columns[replaced].primary_key;
    if (!columns[replaced].references().table.empty()) {
      note_reference(column, columns[replaced].references());
    }
    if (column.primary_key && rules.primary_key_not_null) column.nullable = false;
    if (!definition.first && definition.after.empty()) {
      columns.replace(replaced, std::move(column));
      return;
    }
    columns.drop(replaced);
  }
  if (definition.first) {
    columns.add_first(std::move(column));
    return;
  }
  const Slot after = definition.after.empty() ? AlteredColumns::none : columns.find(definition.after);
  columns.add_after(after, std::move(column));
}

// The keys that a column definition makes of its column `name`: a primary key when it newly
// makes the column one (`was_primary`: it was in the key before), a UNIQUE key.
void add_column_keys(const ColumnDefinition& definition, const std::string& name,
                     bool was_primary, std::vector<TableKey>& keys) {
  if (definition.column.primary_key && !was_primary) add_key(keys, {"", {name}, true});
  if (definition.unique_key) add_key(keys, {"", {name}, false});
}

void add_column(StatementLexer& in, AlteredColumns& columns, std::vector<TableKey>& keys) {
  ColumnDefinition definition = read_column_definition(in);
  if (columns.find(definition.column.name) != AlteredColumns::none) return;
  add_column_keys(definition, definition.column.name, false, keys);
  place_column(columns, std::move(definition), AlteredColumns::none, in.rules());
}

void change_type(StatementLexer& in, Column& column) {
  column.declared_type.clear();
  const TypeSpelling type = read_type(in, column.declared_type);
  classify_type(type, in.rules(), column);
}

void set_identity(StatementLexer& in, Column& column) {
  // Looked at before the word is taken; BY DEFAULT, or neither form, gives false.
  const bool always = in.peek().is("ALWAYS");
  skip_words(in, {"ALWAYS"});
  skip_words(in, {"BY", "DEFAULT"});
  column.identity_always = always;
}

// ALTER [COLUMN] c ...: the actions on one column.
void alter_column(StatementLexer& in, AlteredColumns& columns) {
  const DialectRules& rules = in.rules();
  in.advance();
  skip_words(in, {"COLUMN"});
  const Slot found = columns.find(read_name(in, "a column name after ALTER"));
  if (found == AlteredColumns::none) return;
  Column& column = columns[found];
  const Token& verb = in.peek();
  const Token& what = in.peek(1);
  if (verb.is("SET") && what.is("DEFAULT")) {
    in.advance();
    in.advance();
    read_default(in, column, "an expression after SET DEFAULT");
  } else if (verb.is("DROP") && what.is("DEFAULT")) {
    column.has_default = false;
    column.default_null = false;
    if (!column.notes.get().default_text.empty()) column.notes.change().default_text.clear();
    // such a column is filled by the server through its default, or as an identity
    if (rules.filled_through_default && !column.identity) column.server_filled = false;
  } else if ((verb.is("SET") || verb.is("DROP")) && what.is("NOT") && in.peek(2).is("NULL")) {
    column.nullable = verb.is("DROP");
  } else if (verb.is("ADD") && what.is("GENERATED")) {
    in.advance();
    in.advance();
    set_identity(in, column);
    column.identity = true;
    column.server_filled = true;
    column.nullable = false;
  } else if (verb.is("SET") && what.is("GENERATED")) {
    in.advance();
    in.advance();
    set_identity(in, column);
  } else if (verb.is("DROP") && what.is("IDENTITY")) {
    column.identity = column.identity_always = column.server_filled = false;
  } else if (verb.is("DROP") && what.is("EXPRESSION")) {
    column.generated = false;
  } else if (verb.is("TYPE") || (verb.is("SET") && what.is("DATA") && in.peek(2).is("TYPE"))) {
    skip_words(in, {"SET", "DATA"});
    in.advance();
    change_type(in, column);
  }
}

// ADD [COLUMN] (a ..., b ...): a list of definitions.
void add_columns(StatementLexer& in, AlteredColumns& columns, std::vector<TableKey>& keys) {
  in.advance();
  while (!in.peek().is(')') && !in.peek().at_end()) {
    add_column(in, columns, keys);
    if (in.peek().is(',')) in.advance();
  }
}

void add_foreign_key(StatementLexer& in, AlteredColumns& columns) {
  const ForeignKey key = read_foreign_key(in);
  for (std::size_t place = 0; place < key.columns.size(); ++place) {
    const Slot found = columns.find(key.columns[place]);
    if (found != AlteredColumns::none) note_reference(columns[found], reference_of(key, place));
  }
}

// ADD [CONSTRAINT name] CHECK (...): the columns it names get it.
void add_check(const CheckText& check, AlteredColumns& columns) {
  std::vector<Slot> slots;
  for (const std::string& name : check.names) {
    const Slot found = columns.find(name);
    if (found != AlteredColumns::none &&
        std::find(slots.begin(), slots.end(), found) == slots.end()) {
      slots.push_back(found);
    }
  }
  std::vector<Column*> named;
  named.reserve(slots.size());
  for (const Slot slot : slots) named.push_back(&columns[slot]);
  give_check(check, named);
}

// ADD [CONSTRAINT x] PRIMARY KEY (...) or UNIQUE [KEY|INDEX] [name] (...): the key, on
// columns of the table; ADD [CONSTRAINT x] FOREIGN KEY: the columns' references.
void add_key_constraint(StatementLexer& in, AlteredColumns& columns, std::vector<TableKey>& keys) {
  const DialectRules& rules = in.rules();
  std::string name;
  if (in.peek().is("CONSTRAINT")) {
    in.advance();
    if (!at_table_constraint(in) && is_name(in.peek(), rules)) {
      name = read_name(in, "a constraint name");
    }
  }
  if (in.peek().is("FOREIGN")) {
    add_foreign_key(in, columns);
    return;
  }
  if (in.peek().is("CHECK") && in.peek(1).is('(')) {
    in.advance();
    CheckText check = read_check(in);
    check.name = std::move(name);
    add_check(check, columns);
    return;
  }
  std::optional<TableKey> key = read_key_constraint(in, std::move(name));
  if (!key) return;
  const auto find = [&columns](std::string_view column) -> const Column* {
    const Slot found = columns.find(column);
    return found == AlteredColumns::none ? nullptr : &columns[found];
  };
  if (!name_key_columns(*key, find)) return;
  if (key->primary) {
    for (const std::string& column : key->columns) {
      Column& marked = columns[columns.find(column)];
      marked.primary_key = true;
      if (rules.primary_key_not_null) marked.nullable = false;
    }
  }
  add_key(keys, std::move(*key));
}

void add(StatementLexer& in, AlteredColumns& columns, std::vector<TableKey>& keys) {
  in.advance();
  if (in.peek().is("COLUMN")) {
    in.advance();
    skip_if_exists(in);
    if (in.peek().is('(')) {
      add_columns(in, columns, keys);
    } else {
      add_column(in, columns, keys);
    }
  } else if (in.peek().is('(')) {
    add_columns(in, columns, keys);
  } else if (at_table_constraint(in)) {
    add_key_constraint(in, columns, keys);
  } else if (!in.peek().is("PARTITION")) {
    skip_if_exists(in);
    add_column(in, columns, keys);
  }
}

// DROP PRIMARY KEY, DROP CONSTRAINT / INDEX / KEY [IF EXISTS] name: the key goes.
void drop_key(StatementLexer& in, AlteredColumns& columns, std::vector<TableKey>& keys) {
  const Token& token = in.peek();
  if (token.is("PRIMARY") && in.peek(1).is("KEY")) {
    for (const TableKey& key : keys) {
      if (!key.primary) continue;
      for (const std::string& name : key.columns) {
        const Slot found = columns.find(name);
        if (found != AlteredColumns::none) columns[found].primary_key = false;
      }
    }
    drop_primary_key(keys);
    return;
  }
  if (!token.is("CONSTRAINT") && !token.is("INDEX") && !token.is("KEY")) return;
  in.advance();
  skip_if_exists(in);
  if (is_name(in.peek(), in.rules())) {
    drop_named_key(keys, read_name(in, "a constraint name"), in.rules());
  }
}

void drop(StatementLexer& in, AlteredColumns& columns, std::vector<TableKey>& keys) {
  in.advance();
  const Token& token = in.peek();
  if (token.is("CONSTRAINT") || (token.is("CHECK") && !in.peek(1).is('('))) {
    // DROP CONSTRAINT name, MariaDB's DROP CHECK name: a CHECK or key of that name no longer
    // holds
    const bool constraint = token.is("CONSTRAINT");
    in.advance();
    skip_if_exists(in);
    if (is_name(in.peek(), in.rules())) {
      const std::string name = read_name(in, "a constraint name");
      columns.drop_check(name);
      if (constraint) drop_named_key(keys, name, in.rules());
    }
    return;
  }
  if (token.kind == Token::Kind::word && !token.is("COLUMN") && !token.is("IF") &&
      (at_table_constraint(in) || token.is("PARTITION") || token.is("SYSTEM") ||
       token.is("PERIOD"))) {
    drop_key(in, columns, keys);  // of constraints, only keys matter to the dialogue
    return;
  }
  skip_words(in, {"COLUMN"});
  skip_if_exists(in);
  const Slot found = columns.find(read_name(in, "a column name after DROP"));
  if (found == AlteredColumns::none) return;
  drop_keys_of_column(keys, columns[found].name);
  columns.drop(found);
}

// RENAME INDEX / KEY / CONSTRAINT a TO b.
void rename_key(StatementLexer& in, std::vector<TableKey>& keys) {
  in.advance();
  if (!is_name(in.peek(), in.rules())) return;
  const std::string from = read_name(in, "a key name after RENAME");
  if (!in.peek().is("TO") || !is_name(in.peek(1), in.rules())) return;
  in.advance();
  rename_named_key(keys, from, read_name(in, "the new key name after TO"), in.rules());
}

void rename(StatementLexer& in, AlteredColumns& columns, std::vector<TableKey>& keys) {
  in.advance();
  const Token& token = in.peek();
  if (token.is("TO") || token.is("AS") ||
      (in.rules().rename_among_actions && !token.is("COLUMN") && !token.is("INDEX") &&
       !token.is("KEY") && !token.is("CONSTRAINT"))) {
    return;  // the table's own name (MariaDB's RENAME b too) stays as listed
  }
  if (token.is("INDEX") || token.is("KEY") || token.is("CONSTRAINT")) {
    rename_key(in, keys);
    return;
  }
  skip_words(in, {"COLUMN"});
  const std::string from = read_name(in, "a column name after RENAME");
  if (!in.peek().is("TO")) in.fail(in.peek(), "TO after the column name");
  in.advance();
  std::string to = read_name(in, "the new column name after TO");
  const Slot found = columns.find(from);
  if (found == AlteredColumns::none) return;
  rename_key_column(keys, columns[found].name, to);
  columns.rename(found, std::move(to));
}

// MariaDB MODIFY [COLUMN] definition, CHANGE [COLUMN] old definition.
void redefine(StatementLexer& in, AlteredColumns& columns, std::vector<TableKey>& keys,
              bool renames) {
  in.advance();
  skip_words(in, {"COLUMN"});
  skip_if_exists(in);
  std::string old_name;
  if (renames) old_name = read_name(in, "a column name after CHANGE");
  ColumnDefinition definition = read_column_definition(in);
  if (!renames) old_name = definition.column.name;
  const Slot found = columns.find(old_name);
  if (found == AlteredColumns::none) return;
  rename_key_column(keys, columns[found].name, definition.column.name);
  add_column_keys(definition, definition.column.name, columns[found].primary_key, keys);
  place_column(columns, std::move(definition), found, in.rules());
}

void apply_action(StatementLexer& in, AlteredColumns& columns, std::vector<TableKey>& keys) {
  const bool redefines = in.rules().modify_and_change;
  const Token& token = in.peek();
  if (token.is("ALTER")) {
    alter_column(in, columns);
  } else if (token.is("ADD")) {
    add(in, columns, keys);
  } else if (token.is("DROP")) {
    drop(in, columns, keys);
  } else if (token.is("RENAME")) {
    rename(in, columns, keys);
  } else if (redefines && token.is("MODIFY")) {
    redefine(in, columns, keys, false);
  } else if (redefines && token.is("CHANGE")) {
    redefine(in, columns, keys, true);
  }
}

}  // namespace

std::optional<std::vector<std::string>> read_alter_table_target(StatementLexer& in) {
  std::vector<std::string> name;
  if (!read_alter_table_target(in, name)) return std::nullopt;
  return name;
}

namespace {

// Takes ALTER [ONLINE] [IGNORE] TABLE [IF EXISTS] [ONLY]; false when the statement alters
// something else.
bool read_alter_table_start(StatementLexer& in) {
  if (!in.peek().is("ALTER")) return false;
  in.advance();
  skip_words(in, {"ONLINE"});
  skip_words(in, {"IGNORE"});
  // On false the words taken so far are not put back: for ALTER VIEW v the lexer now stands at
  // VIEW.
  if (!in.peek().is("TABLE")) return false;
  in.advance();
  skip_if_exists(in);
  skip_words(in, {"ONLY"});
  return true;
}

}  // namespace

bool read_alter_table_target(StatementLexer& in, std::vector<std::string>& name) {
  if (!read_alter_table_start(in)) return false;
  read_qualified_name(in, "a table name after ALTER TABLE", name);
  if (in.peek().is('*')) in.advance();
  return true;
}

AlterTarget try_read_alter_table_target(StatementLexer& in, std::vector<std::string>& name) {
  if (!read_alter_table_start(in)) return AlterTarget::none;
  if (!try_read_qualified_name(in, name)) return AlterTarget::unreadable;
  if (in.peek().is('*')) in.advance();
  return AlterTarget::named;
}

void apply_alter_table(StatementLexer& in, AlteredColumns& columns, std::vector<TableKey>& keys) {
  for (;;) {
    apply_action(in, columns, keys);
    // what is left of the action: USING ..., CASCADE, options of its own
    while (in.peek().is(')')) in.advance();
    skip_to_element_end(in);
    if (in.peek().at_end()) return;
    in.advance();
  }
}

// Looks four tokens ahead. OWNER TO bob passes, but OWNER TO bob, DROP c does not, because the
// fourth token is a comma and not the end.
bool only_sets_owner(StatementLexer& in) {
  return in.peek().is("OWNER") && in.peek(1).is("TO") &&
         in.peek(2).kind != Token::Kind::symbol && in.peek(3).at_end();
}

namespace {

// The plainest start, as dump tools write it: "ALTER TABLE ", perhaps ONLY, a name of plain
// words or quoted names parted by dots, and a first action of a word, perhaps OWNER TO a word
// and ";"; nullopt wherever the start is any other, which the tokens then read.
std::optional<QuickAlterTarget> plain_alter_start(std::string_view text,
                                                  const DialectRules& rules) {
  static constexpr std::string_view start = "ALTER TABLE ";
  if (!text.starts_with(start)) {
    // pg_dump's ALTER SEQUENCE ... OWNED BY after each sequence alters no table.
    if (text.starts_with("ALTER SEQUENCE ")) {
      return QuickAlterTarget{QuickAlterTarget::Kind::none, {}, false, false, 0};
    }
    return std::nullopt;
  }
  // pg_dump's ONLY as it writes it is passed at a look; in any other form it is read as a word.
  static constexpr std::string_view only = "ONLY ";
  const bool only_plain = text.substr(start.size()).starts_with(only);
  PlainWords in(text, start.size() + (only_plain ? only.size() : 0) - 1);  // at a blank
  QuickToken token = in.next_name(rules);
  if (!only_plain && token.is("ONLY")) token = in.next_name(rules);
  if (!token.names() || token.is("IF")) return std::nullopt;
  std::string_view last = token.text;
  while (in.take('.')) {
    token = in.name_here(rules);
    if (!token.names()) return std::nullopt;
    last = token.text;
  }
  const std::string_view action = in.next_word();
  if (action.empty()) return std::nullopt;
  QuickAlterTarget target{QuickAlterTarget::Kind::named, last, false,
                          equals_ignoring_case(action, "RENAME"), 0};
  if (!equals_ignoring_case(action, "OWNER")) return target;
  if (!equals_ignoring_case(in.next_word(), "TO") || in.next_word().empty()) return std::nullopt;
  in.skip_blanks();
  if (!in.take(';')) return std::nullopt;
  target.owner_only = true;
  target.end = in.at();
  return target;
}

}  // namespace

QuickAlterTarget quick_alter_table_target(std::string_view text, const DialectRules& rules) {
  if (std::optional<QuickAlterTarget> plain = plain_alter_start(text, rules)) return *plain;
  using Kind = QuickToken::Kind;
  const QuickAlterTarget unsure;
  QuickTokens in(text, rules);
  if (!in.next().is("ALTER")) return unsure;
  QuickToken token = in.next();
  if (token.is("ONLINE")) token = in.next();
  if (token.is("IGNORE")) token = in.next();
  if (token.kind == Kind::unsure) return unsure;
  if (!token.is("TABLE")) return {QuickAlterTarget::Kind::none, {}, false};
  token = in.next();
  if (token.is("IF")) {
    token = in.next();
    if (token.is("NOT")) token = in.next();
    if (token.is("EXISTS")) token = in.next();
  }
  if (token.is("ONLY")) token = in.next();
  std::string_view last;
  for (;;) {
    // Where no name stands, the tokens tell whether the target is unreadable.
    if (!token.names()) return unsure;
    last = token.text;
    token = in.next();
    if (token.kind != Kind::dot) break;
    token = in.next();
  }
  if (token.kind == Kind::unsure) return unsure;  // perhaps "*", or a comment before a dot
  QuickAlterTarget target{QuickAlterTarget::Kind::named, last, false, token.is("RENAME")};
  // OWNER TO, then anything but a symbol, then the end.
  if (!token.is("OWNER")) return target;
  token = in.next();
  if (token.kind == Kind::unsure) return unsure;
  if (!token.is("TO")) return target;
  token = in.next();
  if (token.kind == Kind::unsure) return unsure;
  if (token.names()) token = in.next();
  else if (token.kind != Kind::end) return target;  // a symbol
  if (token.kind == Kind::unsure) return unsure;
  target.owner_only = token.kind == Kind::end;
  if (target.owner_only) target.end = in.at();
  return target;
}

}  // namespace tablewright::ddl
