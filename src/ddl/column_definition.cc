/*
 * Reads one column definition from the lexer: the name, then the type, then options until the
 * element ends. `read_type` and `read_expression` both stop at a word that `at_column_option`
 * takes for the start of an option, so its list decides where one part ends and the next begins.
 * What concerns the column itself is set on its `Column`; a unique key, a descending key and the
 * place from FIRST or AFTER are left in the `ColumnDefinition` for the caller.
 */
#include "ddl/column_definition.h"

#include "ddl/column_checks.h"
#include "ddl/foreign_key.h"
#include "ddl/parse_support.h"

#include <algorithm>
#include <initializer_list>
#include <span>

namespace tablewright::ddl {
namespace {

bool is_any(const Token& token, std::span<const std::string_view> words) {
  // A quoted name never counts as a keyword, even when it is spelled like one.
  if (token.kind != Token::Kind::word) return false;
  for (const std::string_view word : words) {
    if (equals_ignoring_case(token.text, word)) return true;
  }
  return false;
}

bool is_any(const Token& token, std::initializer_list<std::string_view> words) {
  return is_any(token, std::span<const std::string_view>(words.begin(), words.size()));
}

// Whether the lexer stands at a word that begins a column option, so that no type word and no
// expression goes on there. `in_type`: SERIAL then is "SERIAL DEFAULT VALUE", not the type.
bool at_column_option(StatementLexer& in, bool type_begun) {
  const Token& token = in.peek();
  if (token.kind != Token::Kind::word) return false;
  if (is_any(token, {"CONSTRAINT", "NOT", "NULL", "DEFAULT", "PRIMARY", "UNIQUE", "CHECK",
                     "REFERENCES", "COLLATE", "GENERATED", "AS", "AUTO_INCREMENT",
                     "AUTOINCREMENT", "COMMENT", "ON", "INVISIBLE", "VISIBLE", "KEY", "CHARSET",
                     "COLUMN_FORMAT", "STORAGE", "COMPRESSION", "COMPRESSED", "ENGINE_ATTRIBUTE",
                     "REF_SYSTEM_ID", "DEFERRABLE", "INITIALLY", "FIRST", "AFTER", "USING"})) {
    return true;
  }
  // These words also belong to types, so the next word decides: CHARACTER SET is an option but
  // CHARACTER VARYING a type, and WITH SYSTEM is an option but WITH TIME ZONE part of a type.
  if (token.is("CHARACTER")) return in.peek(1).is("SET");
  if (token.is("WITH") || token.is("WITHOUT")) return in.peek(1).is("SYSTEM");
  if (token.is("SERIAL")) return type_begun && in.peek(1).is("DEFAULT");
  return false;
}

// Adds the token as written, with one space before it where the source had any space, but none at
// the very start.
void append_written(std::string& declared, const Token& token) {
  if (!declared.empty() && token.space_before) declared += ' ';
  declared += written(token);
}

// Takes a parenthesised argument list of a type: numbers, strings, words, one per element.
void read_type_arguments(StatementLexer& in, TypeSpelling& type, std::string& declared) {
  append_written(declared, in.peek());
  in.advance();
  int depth = 1;
  // Only the first token of each element becomes an argument: `(10, 2)` gives 10 and 2. Tokens of
  // nested groups are left out of the arguments but still reach `declared`.
  bool element_begun = false;
  while (depth > 0) {
    const Token& token = in.peek();
    if (token.at_end()) in.fail(token, ") to end the type's arguments");
    if (token.is('(')) ++depth;
    if (token.is(')')) --depth;
    if (depth == 1 && token.is(',')) {
      element_begun = false;
    } else if (depth == 1 && !element_begun && !token.is('(') && !token.is(')')) {
      type.arguments.push_back(token.text);
      element_begun = true;
    }
    append_written(declared, token);
    in.advance();
  }
}

// Sorts one word of a type: an attribute, a time zone phrase and ARRAY set flags, and anything
// else extends `base`. `declared` gets the word in every case. For `int unsigned`, `base` stays
// `int` and `is_unsigned` is set.
void read_type_word(StatementLexer& in, TypeSpelling& type, std::string& declared,
                    std::vector<std::string>& parts) {
  const Token& token = in.peek();
  const bool begun = !type.base.empty();
  // BINARY and the words listed with it are attributes only after a type name; at the start,
  // BINARY is the type itself.
  if (token.kind == Token::Kind::word && in.rules().type_attribute_words &&
      (is_any(token, {"UNSIGNED", "SIGNED", "ZEROFILL"}) ||
       (begun && is_any(token, {"BINARY", "ASCII", "UNICODE", "BYTE"})))) {
    if (!token.is("SIGNED") && (token.is("UNSIGNED") || token.is("ZEROFILL"))) type.is_unsigned = true;
  } else if ((token.is("WITH") || token.is("WITHOUT")) && in.peek(1).is("TIME")) {
    // Set before the loop takes the word that tells WITH from WITHOUT. TIME was already seen, so
    // only the third word needs a check.
    type.with_time_zone = token.is("WITH");
    for (int i = 0; i < 3; ++i) {
      if (i == 2 && !in.peek().is("ZONE")) in.fail(in.peek(), "ZONE after TIME");
      append_written(declared, in.peek());
      in.advance();
    }
    return;
  } else if (token.is("ARRAY") && in.rules().array_word) {
    type.array = true;
  } else {
    if (begun) type.base += ' ';
    type.base += ascii_lower(token.text);
    // `base` is always lower case, for comparing, while `parts` keeps the case of a quoted name,
    // because a user type is known by its exact name.
    parts.push_back(token.kind == Token::Kind::word && in.rules().folds_to_lower
                        ? ascii_lower(token.text)
                        : token.text);
  }
  append_written(declared, token);
  in.advance();
}

void read_generated(StatementLexer& in, Column& column) {
  in.advance();
  bool always = false;
  if (in.peek().is("ALWAYS")) {
    always = true;
    in.advance();
  } else if (in.peek().is("BY") && in.peek(1).is("DEFAULT")) {
    in.advance();
    in.advance();
  } else {
    in.fail(in.peek(), "ALWAYS or BY DEFAULT after GENERATED");
  }
  if (!in.peek().is("AS")) in.fail(in.peek(), "AS after GENERATED " + std::string(always ? "ALWAYS" : "BY DEFAULT"));
  in.advance();
  if (in.peek().is("IDENTITY")) {
    in.advance();
    if (in.peek().is('(')) skip_group(in);
    // An identity column gets its values from the server and takes no NULL, whichever of the two
    // forms was written; `identity_always` keeps them apart.
    column.identity = true;
    column.identity_always = always;
    column.server_filled = true;
    column.nullable = false;
    return;
  }
  if (!in.peek().is('(')) in.fail(in.peek(), "( or IDENTITY after GENERATED ... AS");
  // The expression itself is not kept, only the fact that the column is computed.
  skip_group(in);
  column.generated = true;
}

// The short form `c AS (...)`, without GENERATED before it.
void read_computed(StatementLexer& in, Column& column) {
  in.advance();
  if (!in.peek().is('(')) in.fail(in.peek(), "( after AS");
  skip_group(in);
  column.generated = true;
}

// Takes one column option, or one token it does not know.
void read_column_option(StatementLexer& in, ColumnDefinition& definition) {
  Column& column = definition.column;
  const Token& token = in.peek();
  if (token.is("CONSTRAINT")) {
    in.advance();
    std::string name;
    // The name may be left out, as in `CONSTRAINT CHECK (...)`, so a word that begins an option is
    // not taken for one.
    if (is_name(in.peek(), in.rules()) && !at_column_option(in, true)) {
      name = read_name(in, "a constraint name");
    }
    // Only a CHECK keeps the name. For any other constraint the name is dropped here, and the
    // constraint itself is read as the next option.
    if (in.peek().is("CHECK") && in.peek(1).is('(')) {
      in.advance();
      CheckText check = read_check(in);
      check.name = std::move(name);
      give_column_check(check, column, in.rules());
    }
  } else if (token.is("NOT")) {
    in.advance();
    // NOT may also begin NOT DEFERRABLE; then only NOT is taken, and the next round passes over
    // the other word.
    if (in.peek().is("NULL")) {
      column.nullable = false;
      in.advance();
    }
  } else if (token.is("NULL")) {
    column.nullable = true;
    in.advance();
  } else if (token.is("DEFAULT")) {
    in.advance();
    read_default(in, column, "an expression after DEFAULT");
  } else if (token.is("UNIQUE")) {
    in.advance();
    if (in.peek().is("KEY")) in.advance();  // not MariaDB's KEY alone, which is PRIMARY KEY
    definition.unique_key = true;
  } else if (token.is("PRIMARY") || token.is("KEY")) {
    // For PRIMARY KEY the first `advance` takes PRIMARY and the second KEY; a lone KEY needs only
    // the second.
    if (token.is("PRIMARY") && in.peek(1).is("KEY")) in.advance();
    in.advance();
    column.primary_key = true;
    // Noted before the next line takes the word.
    if (in.peek().is("DESC")) definition.descending_key = true;
    if (in.peek().is("ASC") || in.peek().is("DESC")) in.advance();
  } else if (token.is("CHECK")) {
    in.advance();
    if (!in.peek().is('(')) in.fail(in.peek(), "( after CHECK");
    give_column_check(read_check(in), column, in.rules());
  } else if (token.is("REFERENCES")) {
    note_reference(column, reference_of(read_references(in), 0));
  } else if (token.is("COLLATE")) {
    in.advance();
    column.own_collation = true;
    read_qualified_name(in, "a collation after COLLATE");
  } else if (token.is("CHARACTER") || token.is("CHARSET")) {
    // CHARACTER SET is two words and CHARSET one, so the long form takes one token more.
    if (token.is("CHARACTER")) in.advance();
    in.advance();
    if (in.peek().is('=')) in.advance();
    column.own_charset = true;
    column.not_utf8 = !is_utf8_charset(read_name(in, "a character set"));
  } else if (token.is("GENERATED")) {
    read_generated(in, column);
  } else if (token.is("AS")) {
    read_computed(in, column);
  } else if (token.is("AUTO_INCREMENT") || token.is("AUTOINCREMENT")) {
    column.server_filled = true;
    in.advance();
  } else if (token.is("ON") && in.peek(1).is("UPDATE")) {
    in.advance();
    in.advance();
    // Read only to get past it; its text is not kept.
    read_expression(in, "an expression after ON UPDATE");
  } else if (token.is("SERIAL") && in.peek(1).is("DEFAULT") && in.peek(2).is("VALUE")) {
    for (int i = 0; i < 3; ++i) in.advance();
    column.server_filled = true;
    column.nullable = false;
  } else if (token.is("FIRST")) {
    definition.first = true;
    in.advance();
  } else if (token.is("AFTER")) {
    in.advance();
    definition.after = read_name(in, "a column name after AFTER");
  } else if (token.is('(')) {
    // Skipped as a whole, so that no word inside the group is read as an option.
    skip_group(in);
  } else {
    // Taking the token keeps the caller's loop moving. An argument such as the string after
    // COMMENT comes back here in the next round and is passed over too.
    in.advance();  // STORED, VIRTUAL, PERSISTENT, INVISIBLE, COMMENT '...', ON CONFLICT x...
  }
}

}  // namespace

// Only looks ahead and takes nothing. A quoted word is a column's name here, and PERIOD needs FOR
// behind it, since a column may be called period.
bool at_table_constraint(StatementLexer& in) {
  const Token& token = in.peek();
  if (token.kind != Token::Kind::word) return false;
  if (is_any(token, {"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN", "LIKE"})) return true;
  if (token.is("PERIOD") && in.rules().period_constraints) return in.peek(1).is("FOR");
  return is_any(token, in.rules().constraint_words);
}

// Fills `declared` with the type as written while sorting its parts into the result. `numeric(10,
// 2)` gives the base `numeric`, the arguments 10 and 2 and no user type; `app.mood` gives the base
// `mood` and a user type joined from both parts. A column without a type leaves everything empty.
TypeSpelling read_type(StatementLexer& in, std::string& declared) {
  TypeSpelling type;
  std::vector<std::string> parts;
  bool single_name = true;  // only one name so far, qualified or not: perhaps a user type
  for (;;) {
    const Token& token = in.peek();
    if (at_element_end(in) || at_column_option(in, !type.base.empty())) break;
    if (token.is('(')) {
      read_type_arguments(in, type, declared);
      single_name = false;
    } else if (token.is('[')) {
      type.array = true;
      // Bounds go to `declared` only; each further pair of brackets comes round the outer loop
      // again.
      while (!in.peek().is(']') && !in.peek().at_end()) {
        append_written(declared, in.peek());
        in.advance();
      }
      if (in.peek().at_end()) in.fail(in.peek(), "] to end the array bounds");
      append_written(declared, in.peek());
      in.advance();
    } else if (token.is('.')) {
      // what came before was the schema of a type name
      type.base.clear();
      append_written(declared, token);
      in.advance();
    } else if (token.kind == Token::Kind::word || token.kind == Token::Kind::name) {
      // A second word that does not follow a dot, as in `double precision`, means a type of
      // several words, which cannot be a user type's name.
      if (!parts.empty() && !declared.empty() && declared.back() != '.') single_name = false;
      read_type_word(in, type, declared, parts);
    } else {
      append_written(declared, token);
      in.advance();
    }
  }
  if (single_name && !parts.empty()) type.user_type = joined_name(parts, in.rules());
  return type;
}

// Takes an expression up to the end of the element or the next option, and tells whether it begins
// with a call of `nextval`. Inside parentheses neither commas nor option words end it. The first
// token is taken before any option is looked for, because NULL is an option word too: in `DEFAULT
// NULL NOT NULL` the first NULL is the expression, and NOT ends it.
bool read_expression(StatementLexer& in, std::string_view what, std::string* text) {
  if (at_element_end(in)) in.fail(in.peek(), what);
  const bool sequence = in.peek().is("nextval") && in.peek(1).is('(');
  int depth = 0;  // of the groups open: the expression goes on to their end
  do {
    const Token& token = in.peek();
    if (token.at_end()) in.fail(token, ") to end the group that is open");
    if (token.is('(')) ++depth;
    if (token.is(')')) --depth;
    // Past the limit the text stops growing, but the tokens are still taken, so that the lexer
    // ends up behind the expression.
    if (text != nullptr && text->size() < kept_expression_bytes) {
      append_written(*text, token);
      text->resize(std::min(text->size(), kept_expression_bytes));
    }
    in.advance();
  } while (depth > 0 || (!at_element_end(in) && !at_column_option(in, false)));
  return sequence;
}

void read_default(StatementLexer& in, Column& column, std::string_view what) {
  std::string text;
  column.has_default = true;
  // `read_expression` has to stay the first operand: it takes the tokens, which must happen
  // whatever the dialect says.
  if (read_expression(in, what, &text) && in.rules().filled_through_default) {
    column.server_filled = true;
  }
  // A NULL default, which MariaDB writes for every column that takes NULL, needs no text.
  column.default_null = equals_ignoring_case(text, "NULL");
  // The notes are changed only when there is a text to store or an earlier one to clear.
  if (!column.default_null) {
    column.notes.change().default_text = std::move(text);
  } else if (!column.notes.get().default_text.empty()) {
    column.notes.change().default_text.clear();
  }
}

ColumnDefinition read_column_definition(StatementLexer& in) {
  ColumnDefinition definition;
  Column& column = definition.column;
  column.name = read_name(in, "a column name or a table constraint");
  const TypeSpelling type = read_type(in, column.declared_type);
  // Comes before the options, so that what an option sets on the column has the last word.
  classify_type(type, in.rules(), column);
  while (!at_element_end(in)) read_column_option(in, definition);
  // Done after all options, so that a NULL written behind PRIMARY KEY does not make the column
  // nullable again where the dialect forbids it.
  if (column.primary_key && in.rules().primary_key_not_null) column.nullable = false;
  return definition;
}

}  // namespace tablewright::ddl
