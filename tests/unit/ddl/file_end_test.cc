/*
 * Checks what file_end reports about the end of a SQL text: whether it falls between statements,
 * and whether a transaction opened in the text is still open there. Each row pairs a dialect and a
 * text with the expected answer, and end_of reads the text from memory under that dialect's rules.
 */
#include "ddl/file_end.h"

#include "platform/text_file.h"
#include "server_dialect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tablewright::ddl {
namespace {

FileEnd end_of(const std::string& dialect, const std::string& text) {
  const std::unique_ptr<const dialects::SqlDialect> server = testing::server_dialect(dialect);
  const std::unique_ptr<TextReader> file = TextReader::from_text(text);
  return file_end(*file, server->rules());
}

struct Ending {
  const char* dialect;
  const char* text;
  bool inside;
};

TEST(FileEnd, TellsWhetherATransactionThatTheFileOpensIsStillOpenAtItsEnd) {
  // END closes the transaction after BEGIN IMMEDIATE, but in CREATE TRIGGER it closes only the
  // body, whose BEGIN opened none. ROLLBACK TO SAVEPOINT keeps the transaction and COMMIT AND
  // CHAIN starts the next one at once, so both rows expect true.
  const Ending endings[] = {
      {"postgresql", "", false},
      {"postgresql", "BEGIN;\r\nINSERT INTO t VALUES (1);\r\n", true},
      {"postgresql", "BEGIN;\nINSERT INTO t VALUES (1);\nCOMMIT;\n", false},
      {"postgresql", "begin work;\nEND;\n", false},
      {"postgresql", "START TRANSACTION;\nABORT;\nBEGIN TRANSACTION ISOLATION LEVEL SERIALIZABLE;",
       true},
      {"postgresql", "BEGIN;\nROLLBACK TO SAVEPOINT s;\n", true},
      {"postgresql", "BEGIN;\nCOMMIT AND CHAIN;\n", true},
      {"postgresql", "BEGIN;\nCOMMIT AND NO CHAIN;\n", false},
      {"postgresql", "BEGIN;\n-- COMMIT;\n/* COMMIT; */ SELECT 'COMMIT;';\n", true},
      {"mariadb", "START TRANSACTION;\nINSERT INTO t VALUES (1);\n", true},
      {"mariadb", "START TRANSACTION;\nROLLBACK;\n", false},
      // A compound statement, no transaction.
      {"mariadb", "DELIMITER //\nBEGIN NOT ATOMIC SELECT 1; END//\nDELIMITER ;\n", false},
      {"sqlite", "BEGIN TRANSACTION;\nINSERT INTO t VALUES (1);\n", true},
      {"sqlite", "BEGIN IMMEDIATE;\nEND TRANSACTION;\n", false},
      {"sqlite", "CREATE TRIGGER g AFTER INSERT ON t BEGIN SELECT 1; END;\n", false},
  };
  for (const Ending& ending : endings) {
    SCOPED_TRACE(std::string(ending.dialect) + ": " + ending.text);
    const FileEnd end = end_of(ending.dialect, ending.text);
    // Holds for every row, even the empty text and the one with no newline after its last
    // semicolon.
    EXPECT_TRUE(end.between_statements);
    EXPECT_EQ(end.inside_transaction, ending.inside);
  }
}

}  // namespace
}  // namespace tablewright::ddl
