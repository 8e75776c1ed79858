#include "dialect_mode/table_choice.h"

#include "ddl/typed_names.h"
#include "dialect_mode/close_names.h"
#include "platform/gathered_names.h"

#include <string>
#include <vector>

namespace tablewright {
namespace {

// The listed names, for completion at the table prompt, gathered at the first Tab only.
GatheredNames dump_table_names(DialectSession& session, ddl::DumpReader& reader) {
  return GatheredNames([&session, &reader](std::vector<std::string>& names) {
    session.dump->rewind();
    reader.list_tables([&names](const std::string& name) { names.push_back(name); });
    session.dump->rewind();
  });
}

// Tells, on standard error, of the tables left out since the last time.
bool tell_unlisted(DialectSession& session) {
  const std::string messages = session.unlisted.take_messages();
  if (!messages.empty()) session.console.message(messages);
  return !messages.empty();
}

void list_tables(DialectSession& session, ddl::DumpReader& reader) {
  session.console.print("\n\nTable name\n\n");
  reader.print_listing([&session](std::string_view piece) { session.console.print(piece); });
  tell_unlisted(session);
}

std::string no_such_table(ddl::DumpReader& reader, const std::string& name) {
  CloseNames close(name);
  reader.list_tables([&close](const std::string& listed) { close.offer(listed); });
  return "\nThere is no table \"" + name + "\" in the file." + close.suggestion() + "\n";
}

}  // namespace

std::shared_ptr<const ddl::Table> choose_table(DialectSession& session, ddl::DumpReader& reader) {
  list_tables(session, reader);
  GatheredNames names = dump_table_names(session, reader);
  for (;;) {
    std::string answer = session.console.ask_line(
        "\nType in the name of the table you want to make a query for [" + session.tablename +
            "] ",
        &names);
    // A wrong name does not become the default: the one offered stays a table of the file.
    if (answer.empty()) answer = session.tablename;
    std::string listed;
    if (std::shared_ptr<const ddl::Table> table =
            ddl::find_named_table(reader, answer, session.dialect.rules(), listed)) {
      session.tablename = std::move(listed);
      drop_on_ctrl_c(session);
      return table;
    }
    // A table left out only now, for a column, is told of instead.
    if (!tell_unlisted(session)) session.console.print(no_such_table(reader, answer));
  }
}

}  // namespace tablewright
