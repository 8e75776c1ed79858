#include "ddl/statement_lexer.h"

#include "ddl/dump_reader.h"
#include "dump_reading.h"
#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "scratch_directory.h"
#include "servers/mariadb.h"
#include "servers/postgresql.h"
#include "servers/sqlite.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace tablewright {
namespace {

using testing::failure_of;
using testing::listed;
using Names = std::vector<std::string>;

const ddl::DialectRules& my = servers::mariadb_rules();
const ddl::DialectRules& pg = servers::postgresql_rules();
const ddl::DialectRules& lite = servers::sqlite_rules();

struct Skipped {
  const ddl::DialectRules& dialect;
  std::string dump;
  Names names;
};

// Every case hides "CREATE TABLE no..." where only a wrong split would find it.
TEST(StatementLexer, PassesOverEveryOtherStatementWhole) {
  const std::vector<Skipped> cases = {
      {pg, "CREATE TABLE a (x int);\nCOPY public.a (x) FROM stdin;\n1;CREATE TABLE no1 (y int);\n'\\\n"
           "\\.\nCREATE TABLE b (x int);\n",
       {"a", "b"}},
      {pg, "COPY a FROM stdin;\n\\.\nCOPY a TO stdout; CREATE TABLE b (x int);", {"b"}},
      {pg, "CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; CREATE TABLE no1 (x int); $$ LANGUAGE sql;\n"
           "CREATE FUNCTION g() RETURNS int AS $body$ $$; CREATE TABLE no2 (x int); $body$;\n"
           "CREATE FUNCTION h(int) RETURNS int AS 'select $1; CREATE TABLE no3 (x int);' LANGUAGE sql;\n"
           "CREATE TABLE a$b (x int);",
       {"a$b"}},
      {pg, "CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; SELECT CASE WHEN true"
           " THEN 1 END; CREATE TABLE no1 (x int); END;\nCREATE OR REPLACE PROCEDURE p() BEGIN ATOMIC"
           " INSERT INTO a VALUES (1); END;\nCREATE TABLE c (x int);",
       {"c"}},
      {pg, "\\connect db\n\\restrict KEY CREATE TABLE no1 (x int);\nCREATE TABLE d (x int);\n\\unrestrict KEY\n",
       {"d"}},
      {pg, "SELECT E'it\\'s; CREATE TABLE no1 (x int);';\nSELECT 'a\\'; CREATE TABLE e (x int);\n"
           "SELECT e'\\\\'; CREATE TABLE f (x int);",
       {"e", "f"}},
      {pg, "/* outer /* inner */ CREATE TABLE no1 (x int); */ CREATE TABLE g (x int);\n"
           "SELECT 1--1; CREATE TABLE no2 (x int);\nCREATE INDEX \"i;x\" ON g (x); CREATE TABLE h (x int);",
       {"g", "h"}},
      {pg, "SELECT pg_catalog.set_config('search_path', '', false);\nSET client_encoding = 'UTF8';\n"
           "CREATE TYPE m AS ENUM ('a;');\n;;\nCREATE TABLE i (x int)",
       {"i"}},
      {my, "/*M!999999\\- enable the sandbox mode */ \n/*!40101 SET NAMES utf8mb4 */;\n"
           "/*!50001 CREATE TABLE no1 (x int) */;\nCREATE TABLE a (x int);",
       {"a"}},
      {my, "DELIMITER ;;\nCREATE PROCEDURE p() BEGIN SELECT 1; CREATE TABLE no1 (x int); END ;;\n"
           "CREATE TABLE a (x int);;\ndelimiter //\nCREATE TABLE b (x int) //\nDELIMITER ;\n"
           "CREATE TABLE c (x int);",
       {"a", "b", "c"}},
      {my, "# CREATE TABLE no1 (x int);\nSELECT 1--1; CREATE TABLE a (x int);\n"
           "-- CREATE TABLE no2 (x int);\nINSERT INTO a VALUES ('it\\'s; CREATE TABLE no3 (x int);'),"
           " (\"q\\\";\"), ('a''b;');\nCREATE TABLE b (x int);",
       {"a", "b"}},
      {lite, "CREATE TRIGGER tr AFTER INSERT ON a BEGIN UPDATE a SET x = 1; CREATE TABLE no1 (x); END;\n"
             "CREATE TEMP TRIGGER t2 BEFORE DELETE ON a BEGIN SELECT 1; END;\nCREATE TABLE a (x);",
       {"a"}},
      {lite, "CREATE INDEX [i;] ON a(x);\nINSERT INTO a VALUES ('a\\'); CREATE TABLE b (x);\n"
             ".mode insert\n.headers on\nCREATE TABLE c (x);\nCREATE VIEW v AS SELECT * FROM c\n"
             "/* v(x) */;\nCREATE TABLE d (`a;b`);",
       {"b", "c", "d"}},
  };
  for (const Skipped& test : cases) {
    SCOPED_TRACE(test.dump);
    EXPECT_EQ(listed(test.dialect, test.dump), test.names);
  }
}

// The MariaDB client sends a block that another delimiter ends whole, and the rest of the file
// when no DELIMITER sets ";" back; the server runs each statement in it, a stored program's body
// as one. Each case's "no..." table stands only inside a body.
TEST(StatementLexer, ReadsEveryStatementOfADelimiterBlockAsTheServerRunsIt) {
  const std::vector<Skipped> cases = {
      {my, "DELIMITER //\nSET @x = 1;\nCREATE TABLE t (a int);", {"t"}},
      {my, "DELIMITER //\nCREATE TABLE t (a int);\nCREATE TABLE u (b int);", {"t", "u"}},
      {my, "DELIMITER //\nCREATE TABLE t (a int); CREATE TABLE u (a int)//\nDELIMITER ;\n"
           "CREATE TABLE w (a int);",
       {"t", "u", "w"}},
      {my, "DELIMITER ;;\nCREATE DEFINER=`root`@`localhost` PROCEDURE p() BEGIN IF 1 THEN CREATE "
           "TABLE no1 (x int); END IF; SELECT IF(1, 2, 3); REPEAT SELECT REPEAT('a', 2); UNTIL 1 "
           "END REPEAT; CASE WHEN 1 THEN SELECT 1; ELSE SELECT 2; END CASE; lbl: LOOP LEAVE lbl; "
           "END LOOP lbl; END;\nCREATE TABLE a (x int);;\n",
       {"a"}},
      {my, "CREATE TABLE a (x int);\nDELIMITER //\nCREATE DEFINER=root@localhost TRIGGER tr "
           "BEFORE INSERT ON a FOR EACH ROW IF NEW.x > 0 THEN SET NEW.x = 1; CREATE TABLE no1 (x "
           "int); END IF; CREATE TABLE b (x int)//",
       {"a", "b"}},
      {my, "DELIMITER //\nCREATE OR REPLACE DEFINER = CURRENT_USER PROCEDURE f() BEGIN DECLARE "
           "CONTINUE HANDLER FOR SQLSTATE '42S02' SET @x = 1; WHILE 0 DO CREATE TABLE no1 (x int); "
           "END WHILE; FOR i IN 1..2 DO SELECT 1; END FOR; END; CREATE TABLE c (x int)//",
       {"c"}},
      {my, "DELIMITER $$\nBEGIN NOT ATOMIC SELECT 1; CREATE TABLE no1 (x int); END; BEGIN; "
           "CREATE TABLE d (x int); CREATE TABLE event (x int); CREATE TABLE e (x int)$$",
       {"d", "event", "e"}},
      {my, "DELIMITER //\nCREATE PROCEDURE p() SELECT 1; CREATE FUNCTION g() RETURNS int RETURN 1;"
           " CREATE TABLE f (x int)//",
       {"f"}},
  };
  for (const Skipped& test : cases) {
    SCOPED_TRACE(test.dump);
    EXPECT_EQ(listed(test.dialect, test.dump), test.names);
  }
  // The client takes a DELIMITER line for a command only where it has nothing yet to send: the
  // server gets this one and refuses it.
  EXPECT_EQ(failure_of(my, "DELIMITER //\nCREATE TABLE t (a int);\nDELIMITER ;\n"
                           "CREATE TABLE u (b int);\n"),
            "dump.sql:3:1: expected the delimiter // before this DELIMITER line, which the "
            "client sends to the server with the statements before it\n");
}

// Where the statement after `text`'s first one begins, with the first one read token by token
// or passed over by the fast skip; or the message that reading it ends the run with.
std::string next_statement_after(const ddl::DialectRules& rules, const std::string& text,
                                 bool fast) {
  try {
    const auto file = TextReader::from_text(text);
    ddl::StatementLexer lexer(*file, rules, "dump.sql");
    lexer.next_statement();
    if (fast) {
      lexer.pass_statement();
    } else {
      while (!lexer.peek().at_end()) lexer.advance();
    }
    if (!lexer.next_statement()) return "the end";
    return lexer.peek().text + " at " + std::to_string(lexer.peek().offset);
  } catch (const FatalError& error) {
    return error.what();
  }
}

struct Quoted {
  const ddl::DialectRules& dialect;
  std::string text;
  std::string next;
};

// A quoted text ends in the same place for the tokens and for the fast skip; each case ends
// elsewhere where the quote is read the wrong way.
TEST(StatementLexer, TheTokensAndTheFastSkipEndQuotedTextAlike) {
  const std::vector<Quoted> cases = {
      {pg, "SELECT E'a\\';' ; NEXT; ' ; LATER;", "NEXT at 17"},
      {pg, "SELECT x,e'\\\\' ; NEXT; ' ; LATER;", "NEXT at 17"},
      {pg, "SELECT name'a\\' ; NEXT; ' ; LATER;", "NEXT at 18"},
      {pg, "SELECT (E)'a\\' ; NEXT; ' ; LATER;", "NEXT at 17"},
      {pg, "SELECT U&\"d\\0061;\" ; NEXT;", "NEXT at 21"},
      {pg, "SELECT xU&\"a;\" ; NEXT;", "NEXT at 17"},
      {pg, "SELECT $tag$ $$; ' $tag$ ; NEXT;", "NEXT at 27"},
      {pg, "SELECT a$b$ ; NEXT; $b$ ; LATER;", "NEXT at 14"},
      {pg, "SELECT $1 ; NEXT; $1$ ; LATER;", "NEXT at 12"},
      {pg, "SELECT /* a /* b */ ; ' */ ; NEXT;", "NEXT at 29"},
      {pg, "SELECT 'a\\' ; NEXT;", "NEXT at 14"},
      {my, "SELECT /* a /* b */ ; NEXT; */ ;", "NEXT at 22"},
      {my, "SELECT 'a\\'; ' ; NEXT;", "NEXT at 17"},
      {my, "SELECT \"a\\\";\" ; NEXT;", "NEXT at 16"},
      {my, "SELECT `a\\` ; NEXT;", "NEXT at 14"},
      {my, "SELECT E'a\\\\' ; NEXT;", "NEXT at 16"},
      {my, "SELECT 'a'';' ; NEXT;", "NEXT at 16"},
      {lite, "SELECT 'a\\' ; NEXT;", "NEXT at 14"},
      {lite, "SELECT [a;\\] ; NEXT;", "NEXT at 15"},
      {lite, "SELECT \"a\"\";\" ; NEXT;", "NEXT at 16"},
      {lite, "SELECT $a$ ; NEXT; $a$;", "NEXT at 13"},
  };
  for (const Quoted& test : cases) {
    SCOPED_TRACE(test.text);
    EXPECT_EQ(next_statement_after(test.dialect, test.text, false), test.next);
    EXPECT_EQ(next_statement_after(test.dialect, test.text, true), test.next);
  }
}

struct Failed {
  const ddl::DialectRules& dialect;
  std::string dump;
  std::string message;
};

constexpr std::size_t bound = ddl::StatementLexer::max_token_text;
const std::string at_bound(bound, 'a');
const std::string past_bound(bound + 1, 'a');

TEST(StatementLexer, NamesTheLineAndColumnOfWhatItCannotRead) {
  const std::vector<Failed> cases = {
      {pg, "CREATE TABLE t (x int", "dump.sql:1:22: expected ) to end the column list\n"},
      {pg, "CREATE TABLE (x int);", "dump.sql:1:14: expected a table name\n"},
      {pg, "CREATE TABLE t x int);", "dump.sql:1:16: expected ( and the column list after the table name\n"},
      {pg, "CREATE TABLE t (x int,);", "dump.sql:1:23: expected a column name or a table constraint\n"},
      {pg, "CREATE TABLE t WITH (fillfactor = 70);",
       "dump.sql:1:16: expected ( and the column list after the table name\n"},
      {pg, "CREATE TABLE t PARTITION BY RANGE (a);",
       "dump.sql:1:16: expected ( and the column list after the table name\n"},
      {lite, "CREATE VIRTUAL TABLE t (x);",
       "dump.sql:1:24: expected USING and a module after the table name\n"},
      {lite, "CREATE VIRTUAL TABLE t USING 'fts5';", "dump.sql:1:30: expected a module after USING\n"},
      {pg, "CREATE TABLE IF EXISTS t (x int);", "dump.sql:1:17: expected NOT EXISTS after IF\n"},
      {my, "CREATE TABLE t (x int CHECK x > 0);", "dump.sql:1:29: expected ( after CHECK\n"},
      {my, "CREATE TABLE t (x int GENERATED AS (1));",
       "dump.sql:1:33: expected ALWAYS or BY DEFAULT after GENERATED\n"},
      {pg, "CREATE TABLE t (x int GENERATED ALWAYS AS x);",
       "dump.sql:1:43: expected ( or IDENTITY after GENERATED ... AS\n"},
      {lite, "CREATE TABLE t (x int CHECK (x > (0);",
       "dump.sql:1:37: expected ) to end the group that is open\n"},
      {lite, "CREATE TABLE t (x int CHECK (x > (0));", "dump.sql:1:38: expected ) to end the column list\n"},
      // columns count characters, not bytes
      {pg, "CREATE TABLE t (\n  prénom int, été int DEFAULT);",
       "dump.sql:2:30: expected an expression after DEFAULT\n"},
      {my, "SELECT 1;\nSELECT 'abc;\nCREATE TABLE t (x int);\n",
       "dump.sql:2:8: expected ' to end the string that begins here\n"},
      {my, "SELECT 'it\\';", "dump.sql:1:8: expected ' to end the string that begins here\n"},
      {lite, "CREATE TABLE [t (x);", "dump.sql:1:14: expected ] to end the name that begins here\n"},
      {pg, "x /* CREATE TABLE t (x int);", "dump.sql:1:3: expected */ to end the comment that begins here\n"},
      {pg, "/* /* */ CREATE TABLE t (x int);",
       "dump.sql:1:1: expected */ to end the comment that begins here\n"},
      {pg, "CREATE FUNCTION f() AS $x$ select $$;",
       "dump.sql:1:24: expected $x$ to end the body that begins here\n"},
      {my, "DELIMITER \t\nCREATE TABLE t (x int);", "dump.sql:1:1: expected a delimiter after DELIMITER\n"},
      // past the most a token keeps: a quote that nothing closes is told of where it was before
      {lite, "SELECT 1;\nSELECT 'é" + past_bound + ";", "dump.sql:2:8: expected ' to end the string that begins here\n"},
      {pg, "CREATE TABLE t (x int DEFAULT $b$" + past_bound, "dump.sql:1:31: expected $b$ to end the body that begins here\n"},
      {my, "CREATE TABLE `" + past_bound, "dump.sql:1:14: expected ` to end the name that begins here\n"},
      // and a word, number, dollar quote's tag or delimiter longer than that is none
      {pg, "CREATE TABLE " + at_bound + " (x int);", ""},
      {pg, "CREATE TABLE " + past_bound + " (x int);", "dump.sql:1:14: expected a word of at most 64 KiB\n"},
      {lite, "CREATE TABLE t (x int DEFAULT 1" + std::string(bound, '0') + ");",
       "dump.sql:1:31: expected a number of at most 64 KiB\n"},
      {pg, "SELECT $" + past_bound + "$ x $" + past_bound + "$;",
       "dump.sql:1:8: expected a dollar quote's tag of at most 64 KiB\n"},
      {pg, "CREATE TABLE t (x int DEFAULT $" + past_bound + ");",
       "dump.sql:1:32: expected a word of at most 64 KiB\n"},
      {my, "DELIMITER " + past_bound + "\nCREATE TABLE t (x int);",
       "dump.sql:1:1: expected a delimiter of at most 64 KiB\n"},
  };
  for (const Failed& test : cases) {
    SCOPED_TRACE(test.dump);
    EXPECT_EQ(failure_of(test.dialect, test.dump), test.message);
  }
}

// The text of the second token of `text`'s first statement.
std::string second_token(const ddl::DialectRules& rules, const std::string& text) {
  const auto file = TextReader::from_text(text);
  ddl::StatementLexer lexer(*file, rules, "dump.sql");
  lexer.next_statement();
  return lexer.peek(1).text;
}

struct Long {
  const ddl::DialectRules& dialect;
  std::string open;
  std::string after_bound;  // as written, past what a token keeps while it is read
  std::string close;
  std::string kept_after_bound;
};

// A quoted text that runs on past what a token keeps, and closes after all, is kept whole, with
// the escapes and doubled quotes after that point undone.
TEST(StatementLexer, KeepsLongQuotedTextWholeWhenItCloses) {
  const std::vector<Long> cases = {
      {pg, "\"", "x\"\"y", "\"", "x\"y"},
      {pg, "'", "x''y", "'", "x'y"},
      {pg, "E'", "x\\ny\\'", "'", "x\ny'"},
      {pg, "U&\"", "x\\0061", "\"", "xa"},
      {pg, "$b$", "x$y$$", "$b$", "x$y$$"},
      {my, "`", "x``y", "`", "x`y"},
      {my, "'", "x\\'y", "'", "x'y"},
      {lite, "[", "x\"y", "]", "x\"y"},
  };
  for (const Long& test : cases) {
    SCOPED_TRACE(test.open + "..." + test.after_bound);
    const std::string text = "SELECT " + test.open + past_bound + test.after_bound + test.close + ";";
    EXPECT_EQ(second_token(test.dialect, text), past_bound + test.kept_after_bound);
  }
}

// Each case's listing, read in memory, and from a file read `pieces` bytes at a time for each
// of `pieces`, which puts the ends of reads everywhere.
void expect_listing_wherever_reads_end(const std::vector<Skipped>& cases,
                                       std::initializer_list<std::size_t> pieces) {
  const testing::ScratchDirectory dir;
  for (const Skipped& test : cases) {
    SCOPED_TRACE(test.dump);
    ASSERT_EQ(listed(test.dialect, test.dump), test.names);
    const std::string path = dir.write("dump.sql", test.dump);
    for (const std::size_t piece : pieces) {
      SCOPED_TRACE(piece);
      const auto file = TextReader::open(path, piece);
      ASSERT_NE(file, nullptr);
      ddl::DumpReader reader(*file, test.dialect, "dump.sql");
      Names names;
      reader.list_tables([&names](const std::string& name) { names.push_back(name); });
      EXPECT_EQ(names, test.names);
    }
  }
}

// The blanks and line comments between statements are read straight from the read buffer where
// it shows them whole; read a few bytes at a time, every comment and every "--" that is none
// is cut somewhere, and the listing must stay that of the whole text.
TEST(StatementLexer, ReadsCommentsBetweenStatementsAlikeWhereverAReadEnds) {
  const std::vector<Skipped> cases = {
      {pg, "--\n-- Name: a; Type: TABLE\n--\n\nCREATE TABLE a (x int);\n\n"
           "-- CREATE TABLE no1 (x);\n--CREATE TABLE no2 (x);\n  \t\nCREATE TABLE b (x int);\n-",
       {"a", "b"}},
      {my, "-- CREATE TABLE no1 (x);\n# CREATE TABLE no2 (x);\n--\tx\n--\nCREATE TABLE a (x int);\n"
           "--1; CREATE TABLE b (x int);\n#\n-- -\nCREATE TABLE c (x int);",
       {"a", "b", "c"}},
      {lite, "-- CREATE TABLE no1 (x);\n--x\n\n\n# CREATE TABLE d (x);\nCREATE TABLE e (x);\n--",
       {"e"}},
  };
  expect_listing_wherever_reads_end(cases, {1, 2, 3, 4, 5, 6, 7});
}

// MariaDB's column lists are passed over 64 characters at a time where their only stops are
// names in backticks: names that run across blocks and across the ends of reads, stops of every
// kind inside names and outside them, doubled backticks, and names that hide statements.
TEST(StatementLexer, PassesOverNamesInBackticksAlikeWhereverABlockOrAReadEnds) {
  const std::string long_name = std::string(150, 'n');
  const std::vector<Skipped> cases = {
      {my, "CREATE TABLE `a` (\n  `" + long_name + "` int(11) DEFAULT NULL,\n"
           "  `x;CREATE TABLE no1 (y int);--` int DEFAULT -1,\n"
           "  `q``;CREATE TABLE no2 (z int);` int,\n  `'` int, `\"` int, `#` int, `/*` int\n"
           ") ENGINE=InnoDB;\nCREATE TABLE `b` (`y` int);\n",
       {"a", "b"}},
      {my, "CREATE TABLE `c` (\n  -- `CREATE TABLE no1 (x int);\n  `d` int COMMENT 'it`s; `',\n"
           "  # `\n  `e` int /* ` */, `" + long_name + "``" + long_name + "` int\n);\n"
           "CREATE TABLE `f;` (`g` int);CREATE TABLE h (`" + std::string(64, ';') + "` int);",
       {"c", "f;", "h"}},
      // a delimiter that begins with a backtick ends the statement before any name
      {my, "DELIMITER `\nCREATE TABLE a (x int)`\nCREATE TABLE b (`" + long_name +
           " int) `\nDELIMITER ;\nCREATE TABLE c (z int);\n",
       {"a", "b", "c"}},
  };
  expect_listing_wherever_reads_end(cases, {1, 3, 7, 63, 64, 65, 100, 129});
  EXPECT_EQ(failure_of(my, "CREATE TABLE `t` (\n  `" + long_name + " int\n);\n"),
            "dump.sql:2:3: expected ` to end the name that begins here\n");
}

// The same on made-up dumps, in each dialect, with block comments and what may stand between
// statements too: the listing, or the failure, is that of reading one byte at a time, where no
// block of 64 characters, nor the end of a comment or of a run between statements, is ever at
// hand.
TEST(StatementLexer, ListsAsReadingByteByByteDoes) {
  const std::vector<std::string> pieces = {"`", "``", ";", "'", "\"", "-- ", "--", "/*", "*/", "#",
                                           "\n", "\\", "a", "  ", "(", ")", "x int, ", "`",
                                           std::string(40, 'w'), "CREATE TABLE t (x int);\n",
                                           // what may stand between statements
                                           "DELIMITER ;;\n", "DELIMITER ;\n", "delimiter\t//\n",
                                           "delimiters;\n", "drop table a;\n", "\n.print x\n",
                                           "Do 1;\n", ";\n", "ALTER TABLE a OWNER TO b;\n",
                                           "DROP TABLE IF EXISTS `a`;\n"};
  const testing::ScratchDirectory dir;
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525U + 1013904223U;
    return seed >> 8;
  };
  const auto outcome = [](const ddl::DialectRules& rules, TextReader& file) {
    std::string seen;
    try {
      ddl::DumpReader reader(file, rules, "dump.sql");
      reader.list_tables([&seen](const std::string& name) { seen += name + ","; });
    } catch (const FatalError& error) {
      seen += error.what();
    }
    return seen;
  };
  for (int round = 0; round < 2000; ++round) {
    std::string dump = "CREATE TABLE a (";
    for (std::uint32_t count = 20 + next() % 60; count > 0; --count) {
      dump += pieces[next() % pieces.size()];
    }
    dump += ");\nCREATE TABLE z (y int);\n";
    SCOPED_TRACE(dump);
    const std::string path = dir.write("dump.sql", dump);
    for (const ddl::DialectRules* rules : {&my, &lite, &pg}) {
      const auto whole = TextReader::open(path);
      const auto by_bytes = TextReader::open(path, 1);
      ASSERT_TRUE(whole != nullptr && by_bytes != nullptr);
      EXPECT_EQ(outcome(*rules, *whole), outcome(*rules, *by_bytes));
    }
  }
}

}  // namespace
}  // namespace tablewright
