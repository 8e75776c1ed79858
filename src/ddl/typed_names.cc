#include "ddl/typed_names.h"

#include "ddl/parse_support.h"
#include "ddl/statement_lexer.h"
#include "platform/fatal_error.h"
#include "platform/ascii_text.h"
#include "platform/text_file.h"

namespace tablewright::ddl {
namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::optional<std::vector<std::string>> typed_name(std::string_view answer,
                                                   const DialectRules& rules) {
  // Blanks around an answer are kept, as in every other answer: no name holds them.
  if (answer.empty() || is_space(answer.front()) || is_space(answer.back())) return std::nullopt;
  const std::unique_ptr<TextReader> text = TextReader::from_text(std::string(answer));
  StatementLexer in(*text, rules, "the answer");
  std::vector<std::string> parts;
  try {
    if (!in.next_statement() || !try_read_qualified_name(in, parts) || !in.peek().at_end() ||
        in.next_statement()) {
      return std::nullopt;
    }
  } catch (const FatalError&) {
    return std::nullopt;  // an unclosed quote, a control character: no name the server reads
  }
  return parts;
}

namespace {

// The name a table the server reads as `parts` is listed by: the schema shown, when it is not
// the default one, and the name.
std::string listed_form(const std::vector<std::string>& parts, const DialectRules& rules) {
  Table named;
  named.name = parts.back();
  if (parts.size() >= 2) named.schema = parts[parts.size() - 2];
  return listed_name(named, rules);
}

}  // namespace

std::shared_ptr<const Table> find_named_table(DumpReader& reader, const std::string& answer,
                                              const DialectRules& rules, std::string& listed) {
  listed = answer;
  if (std::shared_ptr<const Table> table = reader.find_table(listed)) return table;
  const std::optional<std::vector<std::string>> parts = typed_name(answer, rules);
  if (!parts) return nullptr;
  const std::string wanted = listed_form(*parts, rules);
  if (wanted != answer) {
    listed = wanted;
    if (std::shared_ptr<const Table> table = reader.find_table(listed)) return table;
  }
  if (rules.use_database) {
    // The database the file uses: db.t names the bare t, and t the listed db.t.
    const std::optional<std::string> database = reader.used_database();
    if (database && parts->size() == 2 && parts->front() == *database) {
      listed = parts->back();
      if (std::shared_ptr<const Table> table = reader.find_table(listed)) return table;
    }
    if (database && parts->size() == 1) {
      listed = *database + "." + parts->back();
      if (std::shared_ptr<const Table> table = reader.find_table(listed)) return table;
    }
  }
  if (!rules.table_names_ignore_case) return nullptr;
  // The first listed name that the server takes for the same, whatever its letter case.
  bool found = false;
  reader.list_tables([&](const std::string& name) {
    if (!found && equals_ignoring_case(name, wanted)) {
      listed = name;
      found = true;
    }
  });
  return found ? reader.find_table(listed) : nullptr;
}

const Column* find_named_column(const Table& table, const std::string& answer,
                                const DialectRules& rules) {
  for (const Column& column : table.columns) {
    if (column.name == answer) return &column;
  }
  const std::optional<std::vector<std::string>> parts = typed_name(answer, rules);
  if (!parts || parts->size() != 1) return nullptr;
  for (const Column& column : table.columns) {
    if (same_column(column.name, parts->front(), rules)) return &column;
  }
  return nullptr;
}

}  // namespace tablewright::ddl
