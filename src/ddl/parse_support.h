#pragma once

#include "ddl/statement_lexer.h"

#include <string>
#include <string_view>
#include <vector>

namespace tablewright::ddl {

/// Whether `token` can stand for a name in the dialect: a word, a quoted name, or a string
/// where the dialect takes one.
bool is_name(const Token& token, const DialectRules& rules);

/// Takes a name and returns it as the server stores it (unquoted words folded where the dialect
/// folds them); fails with "expected `what`" when the token is none.
std::string read_name(StatementLexer& in, std::string_view what);

/// Takes a name with its qualifiers ("schema.table", "db.schema.table"): its parts in order.
std::vector<std::string> read_qualified_name(StatementLexer& in, std::string_view what);

/// As `read_qualified_name`, into `parts`, whose room is used again.
void read_qualified_name(StatementLexer& in, std::string_view what,
                         std::vector<std::string>& parts);

/// As `read_qualified_name`, but false where a part is not a name, which is then left untaken.
bool try_read_qualified_name(StatementLexer& in, std::vector<std::string>& parts);

/// Takes the "(" at the lexer and everything up to its matching ")"; fails at the end of the
/// statement when the ")" is missing.
void skip_group(StatementLexer& in);

/// Takes tokens (a group as a whole) up to a "," or ")" outside groups, or the end, left untaken.
void skip_to_element_end(StatementLexer& in);

/// Whether the lexer stands at a "," or ")" or the end: what ends an element of a list.
bool at_element_end(StatementLexer& in);

/// Whether two column names are the same for the dialect.
bool same_column(std::string_view a, std::string_view b, const DialectRules& rules);

/// Whether two table names (qualified or not) name the same table for the dialect.
bool same_table(const std::vector<std::string>& a, const std::vector<std::string>& b,
                const DialectRules& rules);

/// A qualified name as one text, "a.b", with the dialect's default schema left out.
std::string joined_name(const std::vector<std::string>& parts, const DialectRules& rules);

/// The text of `token` as it would be written back: quotes doubled inside a quoted name or string.
std::string written(const Token& token);

}  // namespace tablewright::ddl
