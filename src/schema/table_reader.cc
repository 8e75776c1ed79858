#include "schema/table_reader.h"

#include "platform/fatal_error.h"
#include "schema/gathered_names.h"
#include "schema/reserved_words.h"
#include "schema/word_reader.h"

#include <string>
#include <vector>

namespace tablewright {
namespace {

// Reads raw characters up to and including the next "(", comments and all.
void skip_to_parenthesis(TextReader& fp) {
  for (;;) {
    const int ch = fp.get();
    if (ch == '(') return;
    if (ch == TextReader::end_of_file) {
      throw FatalError("There is an error in your CREATE TABLE query.\n", exit_failure);
    }
  }
}

// The name word, cut at its first "(", or followed by a search for the "(" when it holds none.
std::string take_table_name(SchemaFile& file) {
  const std::size_t parenthesis = file.buffer.find('(');
  if (parenthesis != std::string::npos) return file.buffer.substr(0, parenthesis);
  std::string name = file.buffer;
  skip_to_parenthesis(file.fp);
  return name;
}

// Hands every table name to `each`, in file order.
template <class Each>
void for_each_table_name(SchemaFile& file, const Each& each) {
  while (!next_word_holding(file, "CREATE").empty()) {
    if (!skipcomment(file)) return;
    if (file.buffer != "TABLE") continue;
    if (!skipcomment(file)) return;
    const std::string name = take_table_name(file);
    if (chkres(name)) throw FatalError("\nERROR: " + name + " is a reserved word.\n", exit_failure);
    each(name);
  }
}

// The names just listed, for completion at the table prompt, gathered at the first Tab so that
// the listing keeps none of them: a schema of millions of tables is listed in little memory.
class TableNames : public GatheredNames {
 public:
  using GatheredNames::GatheredNames;

 protected:
  void gather(SchemaFile& file, std::vector<std::string>& names) override {
    for_each_table_name(file, [&names](const std::string& name) { names.push_back(name); });
  }
};

}  // namespace

const std::string& gettable(SchemaFile& file, Console& console, std::string& tablename) {
  file.fp.rewind();
  console.print("\n\nTable name\n\n");
  std::string line;  // each name with its line feed, in one print
  for_each_table_name(file, [&console, &line](const std::string& name) {
    line.assign(name).push_back('\n');
    console.print(line);
  });
  TableNames names(file);
  std::string answer = console.ask_line(
      "\nType in the name of the table you want to make a query for [" + tablename + "] ", &names);
  if (!answer.empty()) tablename = std::move(answer);
  return tablename;
}

bool lists_table(SchemaFile& file, const std::string& name) {
  file.fp.rewind();
  bool listed = false;
  for_each_table_name(file, [&name, &listed](const std::string& table) {
    listed = listed || table == name;
  });
  return listed;
}

}  // namespace tablewright
