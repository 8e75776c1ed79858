/*
 * Turns the CHECK constraints of a dump into text filed with the columns they concern, and takes
 * them out again by name. `read_check` gathers the expression and the words in it that may be
 * columns; the result then goes through `give_check`, for columns already looked up, or
 * `give_column_check`, for a CHECK inside a column's definition. Both store it through
 * `add_check`, as a text and a name in two lists of the column's notes, and `drop_check` relies on
 * those lists matching index by index.
 */
#include "ddl/column_checks.h"

#include "ddl/parse_support.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace tablewright::ddl {
namespace {

// The words of an expression that are never a column's name.
bool is_expression_word(const Token& token) {
  static constexpr std::string_view words[] = {
      "AND", "OR", "NOT", "IN", "IS", "NULL", "BETWEEN", "TRUE", "FALSE", "UNKNOWN", "ANY",
      "SOME", "ALL", "ARRAY", "LIKE", "ILIKE", "ESCAPE", "SIMILAR", "TO", "CAST", "AS", "CASE",
      "WHEN", "THEN", "ELSE", "END", "COLLATE", "DISTINCT", "FROM", "REGEXP", "RLIKE", "GLOB",
      "MATCH", "DIV", "MOD", "XOR", "BINARY"};
  return std::any_of(std::begin(words), std::end(words),
                     [&token](std::string_view word) { return token.is(word); });
}

// A word that stands for a function, a type or a keyword rather than a column: before "(",
// after "::" or AS.
bool names_no_column(const Token& previous, const Token& before_previous, StatementLexer& in) {
  if (in.peek(1).is('(') || is_expression_word(in.peek())) return true;
  // A "::" arrives as two ":" tokens, so both tokens before the word are needed to know a cast,
  // such as `text` in `a::text`.
  if (previous.is(':') && before_previous.is(':')) return true;
  return previous.is("AS");
}

// Gives `column` the CHECK, to its `wider_checks` when `wider`.
void add_check(Column& column, const CheckText& check, bool wider) {
  ColumnNotes& notes = column.notes.change();
  (wider ? notes.wider_checks : notes.checks).push_back(check.text);
  (wider ? notes.wider_check_names : notes.check_names).push_back(check.name);
}

// Takes out of `texts` the CHECKs whose name in `names` is `name`.
void drop_named(std::vector<std::string>& texts, std::vector<std::string>& names,
                std::string_view name) {
  // Closes the gaps in place: for the names a, b, c and `name` b, c moves from 2 to 1 and `kept`
  // ends at 2. Both lists move together, and an entry already in its place is not moved onto
  // itself.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < texts.size() && i < names.size(); ++i) {
    if (names[i] == name) continue;
    if (kept != i) {
      texts[kept] = std::move(texts[i]);
      names[kept] = std::move(names[i]);
    }
    ++kept;
  }
  texts.resize(kept);
  names.resize(kept);
}

}  // namespace

CheckText read_check(StatementLexer& in) {
  CheckText check;
  in.advance();  // the "("
  int depth = 1;
  Token previous;
  Token before_previous;
  for (;;) {
    const Token& token = in.peek();
    if (token.at_end()) in.fail(token, ") to end the group that is open");
    if (token.is('(')) ++depth;
    // Only the ")" that matches the opening one ends the loop, and it stays out of the text: `((a
    // > 0))` gives `(a > 0)`.
    if (token.is(')') && --depth == 0) break;
    const bool maybe_column = token.kind == Token::Kind::name ||
                              (token.kind == Token::Kind::word &&
                               !names_no_column(previous, before_previous, in));
    if (maybe_column) {
      // Unquoted words are folded as the dialect stores them, so that they can match a column's
      // name; quoted names keep their case.
      check.names.push_back(token.kind == Token::Kind::word && in.rules().folds_to_lower
                                ? ascii_lower(token.text)
                                : token.text);
    }
    if (!check.text.empty() && token.space_before) check.text += ' ';
    check.text += written(token);
    before_previous = std::move(previous);
    previous = in.take();
  }
  in.advance();
  return check;
}

void give_check(const CheckText& check, const std::vector<Column*>& named) {
  for (Column* column : named) add_check(*column, check, named.size() > 1);
}

void give_column_check(const CheckText& check, Column& column, const DialectRules& rules) {
  // A CHECK that names nothing, such as `(1 > 0)`, also counts as the column's own, since `all_of`
  // holds for an empty list.
  const bool only_own = std::all_of(check.names.begin(), check.names.end(),
                                    [&](const std::string& name) {
                                      return same_column(name, column.name, rules);
                                    });
  add_check(column, check, !only_own);
}

void drop_check(std::vector<Column>& columns, std::string_view name) {
  const auto named_so = [name](const Column& column) {
    const ColumnNotes& notes = column.notes.get();
    return std::find(notes.check_names.begin(), notes.check_names.end(), name) !=
               notes.check_names.end() ||
           std::find(notes.wider_check_names.begin(), notes.wider_check_names.end(), name) !=
               notes.wider_check_names.end();
  };
  const bool known = std::any_of(columns.begin(), columns.end(), named_so);
  // The empty name matches the CHECKs stored without one, so an unknown name drops exactly those.
  const std::string_view gone = known ? name : std::string_view();
  for (Column& column : columns) {
    if (column.checks().empty() && column.notes.get().wider_checks.empty()) continue;
    ColumnNotes& notes = column.notes.change();
    drop_named(notes.checks, notes.check_names, gone);
    drop_named(notes.wider_checks, notes.wider_check_names, gone);
  }
}

}  // namespace tablewright::ddl
