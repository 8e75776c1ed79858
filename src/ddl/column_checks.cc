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
  if (previous.is(':') && before_previous.is(':')) return true;
  return previous.is("AS");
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
    if (token.is(')') && --depth == 0) break;
    const bool maybe_column = token.kind == Token::Kind::name ||
                              (token.kind == Token::Kind::word &&
                               !names_no_column(previous, before_previous, in));
    if (maybe_column) {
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

void give_check(const CheckText& check, const std::vector<Column*>& named, Column* own) {
  if (named.empty() && own != nullptr) {
    own->notes.change().checks.push_back(check.text);
  } else if (named.size() == 1 && (own == nullptr || named[0] == own)) {
    named[0]->notes.change().checks.push_back(check.text);
  } else {
    for (Column* column : named) column->notes.change().wider_checks.push_back(check.text);
    if (own != nullptr && std::find(named.begin(), named.end(), own) == named.end()) {
      own->notes.change().wider_checks.push_back(check.text);
    }
  }
}

void give_column_check(const CheckText& check, Column& column, const DialectRules& rules) {
  const bool only_own = std::all_of(check.names.begin(), check.names.end(),
                                    [&](const std::string& name) {
                                      return same_column(name, column.name, rules);
                                    });
  if (only_own) {
    column.notes.change().checks.push_back(check.text);
  } else {
    column.notes.change().wider_checks.push_back(check.text);
  }
}

}  // namespace tablewright::ddl
