/*
 * Checks the choice of a table from a dump: the names are listed, one is asked for with the last
 * choice offered in brackets, and a wrong name is refused with the names that come close.
 * TableChoiceRun builds the session that choose_table() needs, with the dump in a scratch
 * directory and the answers scripted. The session keeps the chosen name, so that a second call of
 * choose() on the same run offers it.
 */
#include "dialect_mode/table_choice.h"

#include "dialect_mode/dialect_session.h"
#include "fatal_failure.h"
#include "frame/run_settings.h"
#include "platform/text_file.h"
#include "scratch_directory.h"
#include "scripted_console.h"
#include "server_dialect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tablewright {
namespace {

using testing::ScriptedConsole;

// Three tables, one of them outside PostgreSQL's default schema and so listed with it.
const std::string shop_dump =
    "SET standard_conforming_strings = on;\n"
    "CREATE TABLE public.people (\n    id integer NOT NULL,\n    name text\n);\n"
    "CREATE TABLE shop.orders (\n    id integer NOT NULL,\n    person integer\n);\n"
    "CREATE TABLE public.order_lines (\n    order_id integer,\n    line integer\n);\n";

// The tables stand in the order of the dump. The schema public is left off and any other is
// written out, and a table has to be typed the way it is listed.
const std::string listing = "\n\nTable name\n\npeople\nshop.orders\norder_lines\n";

std::string table_prompt(const std::string& offered) {
  return "\nType in the name of the table you want to make a query for [" + offered + "] ";
}

std::string no_table(const std::string& typed, const std::string& suggestion) {
  return "\nThere is no table \"" + typed + "\" in the file." + suggestion + "\n";
}

// A dialect session over the dump as a file of its own, with `typed` as the answers.
class TableChoiceRun {
 public:
  TableChoiceRun(const std::string& typed, const std::string& offered)
      : console_(typed),
        settings_{scratch_.write("dump.sql", shop_dump), "", false, true, false},
        session_{settings_, *console_, *postgresql_, TextReader::open(settings_.ctqfile), {},
                 offered, {}} {}

  // Makes a new reader for each call, so that a second cycle goes through the dump again. The
  // table is returned by value and does not depend on the reader, which ends with the call.
  ddl::Table choose() {
    ddl::DumpReader reader = dump_reader(session_);
    return *choose_table(session_, reader);
  }
  [[nodiscard]] const std::string& offered() const { return session_.tablename; }
  [[nodiscard]] std::string printed() const { return console_.printed(); }

 private:
  // The order of these members matters, because they are initialized in the order declared here.
  // settings_ writes its file through scratch_, and session_ comes last because it is built from
  // settings_, console_ and postgresql_.
  testing::ScratchDirectory scratch_;
  ScriptedConsole console_;
  RunSettings settings_;
  std::unique_ptr<const dialects::SqlDialect> postgresql_ = testing::server_dialect("postgresql");
  DialectSession session_;
};

TEST(TableChoice, ListsEveryTableAndTakesTheNamedOneWhichIsOfferedFromThenOn) {
  // The first line answers the first call of choose(), and the empty line after it answers the
  // second.
  TableChoiceRun run("shop.orders\n\n", "");
  const ddl::Table orders = run.choose();
  EXPECT_EQ(orders.schema, "shop");
  EXPECT_EQ(orders.name, "orders");
  ASSERT_EQ(orders.columns.size(), 2U);
  EXPECT_EQ(orders.columns[1].name, "person");
  EXPECT_EQ(run.offered(), "shop.orders");
  EXPECT_EQ(run.printed(), listing + table_prompt(""));

  // The next cycle lists the tables again and takes the one offered at an empty answer.
  EXPECT_EQ(run.choose().name, "orders");
  EXPECT_EQ(run.offered(), "shop.orders");
  // printed() holds the text since the run began, so both cycles are in it, and only the second
  // offers shop.orders.
  EXPECT_EQ(run.printed(), listing + table_prompt("") + listing + table_prompt("shop.orders"));
}

// A refused name never becomes the default, so the empty answer at the end still takes people.
// "orders" is refused although such a table exists, because it lies in the schema shop and needs
// that in front. Case does not matter for the suggestions, as PEOPL finds people, and "zip" is
// close to nothing and gets none. The list itself is printed just once.
TEST(TableChoice, AWrongNameOffersTheNamesThatComeCloseAndAsksAgainWithTheSameDefault) {
  TableChoiceRun run("order\nPEOPL\norders\nzip\n\n", "people");
  EXPECT_EQ(run.choose().name, "people");
  EXPECT_EQ(run.offered(), "people");
  const std::string asked = table_prompt("people");
  EXPECT_EQ(run.printed(),
            listing + asked + no_table("order", " Did you mean: shop.orders, order_lines?") +
                asked + no_table("PEOPL", " Did you mean: people?") + asked +
                no_table("orders", " Did you mean: shop.orders?") + asked + no_table("zip", "") +
                asked);
}

// With an empty default an empty answer is treated as a table name like any other, and the refusal
// shows it as "".
TEST(TableChoice, AnEmptyAnswerWithNothingOfferedIsAskedAgain) {
  TableChoiceRun run("\norder_lines\n", "");
  EXPECT_EQ(run.choose().name, "order_lines");
  EXPECT_EQ(run.offered(), "order_lines");
  EXPECT_EQ(run.printed(), listing + table_prompt("") + no_table("", "") + table_prompt(""));
}

TEST(TableChoice, TheEndOfTheInputIsFatal) {
  TableChoiceRun run("zip\n", "people");
  EXPECT_EQ(testing::fatal_failure([&] { run.choose(); }),
            "status 1 on standard error: \nUnexpected end of input.\n");
  // The refused "zip" and the failure after it leave the offered name as it was.
  EXPECT_EQ(run.offered(), "people");
}

}  // namespace
}  // namespace tablewright
