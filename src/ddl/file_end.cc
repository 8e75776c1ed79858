#include "ddl/file_end.h"

#include "ddl/statement_lexer.h"
#include "platform/fatal_error.h"

#include <cstdint>

namespace tablewright::ddl {
namespace {

// Whether every statement of the file ends at its delimiter, and the last one leaves ";" as it.
bool ends_between_statements(TextReader& file, const DialectRules& rules,
                             std::uint64_t characters) {
  StatementLexer lexer(file, rules, "");
  try {
    while (lexer.next_statement()) {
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
  end.between_statements = ends_between_statements(file, rules, characters);
  file.rewind();
  return end;
}

}  // namespace tablewright::ddl
