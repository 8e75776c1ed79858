/*
 * Builds one DELETE statement per cycle from the answers to a few prompts. The table is named
 * first, then a letter picks between the whole table and a row condition built by row_condition.
 * The finished text goes back to the frame that run_classic drives.
 */
#include "generators/delete.h"

#include "generators/classic_session.h"
#include "generators/row_condition.h"
#include "platform/fatal_error.h"
#include "schema/table_reader.h"

namespace tablewright {
namespace {

std::optional<std::string> delete_cycle(ClassicSession& session) {
  const std::string& tablename = gettable(session.schema, session.console, session.tablename);
  const char table_or_row = ask_choice(
      session.console, "\nDo you want to delete the whole [T]able or only certain [R]ow(s)? ");
  if (table_or_row == 'T') {
    // Nothing else of this form looks at the file: the name must be one that the listing showed.
    if (!lists_table(session.schema, tablename)) {
      throw FatalError("\nError: no table \"" + tablename + "\" in the CREATE TABLE file.\n",
                       exit_failure);
    }
    return "DELETE FROM " + tablename + ";\n\n";
  }
  if (table_or_row != 'R') return std::nullopt;  // any other answer builds nothing
  const std::string delete_query = "DELETE FROM " + tablename;
  const std::string unique_query = row_condition(
      session, tablename,
      "\nWhat column contains unique information about the row(s) that you want to delete? ");
  // row_condition throws rather than return an empty condition, so an R answer cannot turn into a
  // delete of the whole table. For table t and id 7 the result is "DELETE FROM t", a line break
  // and "WHERE id = 7;".
  return delete_query + "\n" + unique_query + ";\n\n";
}

}  // namespace

int delete_query(const RunSettings& settings, Console& console) {
  static constexpr GeneratorTraits traits{
      "", false, false, true, "\nAre you done making delete queries?(N/y)"};
  return run_classic(settings, console, traits, delete_cycle);
}

}  // namespace tablewright
