#include "ddl/file_end.h"

#include "ddl/statement_lexer.h"
#include "platform/fatal_error.h"

#include <cstdint>

namespace tablewright::ddl {
namespace {

// Whether the statement at the lexer's start opens a transaction (true), ends it (false), or
// does neither (as it was).
bool transaction_after(StatementLexer& lexer, bool open) {
  const Token& first = lexer.peek();
  // MariaDB's BEGIN NOT ATOMIC opens a compound statement, no transaction.
  if (first.is("BEGIN")) return lexer.peek(1).is("NOT") ? open : true;
  if (first.is("START")) return lexer.peek(1).is("TRANSACTION") ? true : open;
  if (!first.is("COMMIT") && !first.is("END") && !first.is("ROLLBACK") && !first.is("ABORT")) {
    return open;
  }
  // ROLLBACK TO a savepoint keeps the transaction; AND CHAIN opens the next one at once.
  for (std::size_t ahead = 1; ahead < 4 && !lexer.peek(ahead).at_end(); ++ahead) {
    if (lexer.peek(ahead).is("TO")) return open;
    if (lexer.peek(ahead).is("CHAIN")) return !lexer.peek(ahead - 1).is("NO");
  }
  return false;
}

// Whether every statement of the file ends at its delimiter, and the last one leaves ";" as it;
// and whether a transaction is open at the end.
bool ends_between_statements(TextReader& file, const DialectRules& rules,
                             std::uint64_t characters, bool& inside_transaction) {
  StatementLexer lexer(file, rules, "");
  try {
    while (lexer.next_statement()) {
      inside_transaction = transaction_after(lexer, inside_transaction);
      while (!lexer.peek().at_end()) lexer.advance();
      // Only the end of the file ends a statement right at the file's last character.
      if (lexer.peek().offset == characters) return false;
    }
  } catch (const FatalError&) {
    return false;  // a string, a quoted name, a comment or a body is still open at the end
  }
  return lexer.plain_delimiter();
}

}  // namespace

FileEnd file_end(TextReader& file, const DialectRules& rules) {
  // Counted as the lexer counts them: byte for byte.
  file.read_as(TextReader::Reading::bytes);
  file.rewind();
  std::uint64_t characters = 0;
  int last = TextReader::end_of_file;
  for (int c = file.get(); c != TextReader::end_of_file; c = file.get()) {
    ++characters;
    last = c;
  }
  file.rewind();
  FileEnd end;
  end.line_break = last == TextReader::end_of_file || last == '\n';
  end.between_statements = ends_between_statements(file, rules, characters,
                                                   end.inside_transaction);
  file.rewind();
  return end;
}

}  // namespace tablewright::ddl
