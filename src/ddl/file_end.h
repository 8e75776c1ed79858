#pragma once

#include "ddl/dialect_rules.h"
#include "platform/text_file.h"

namespace tablewright::ddl {

/// How a file of statements ends, as the dialect's client would read more text added to it.
struct FileEnd {
  /// Not inside a string, a quoted name, a comment or a body, not after a statement that lacks
  /// its delimiter, and with ";" as the delimiter: what is added starts a statement of its own.
  bool between_statements = true;
  bool line_break = true;  ///< the file is empty or its last character is a line feed
  /// A transaction that the file opens (BEGIN, BEGIN TRANSACTION, START TRANSACTION) is still
  /// open at its end: no COMMIT, END, ROLLBACK or ABORT came after it. Other statements that
  /// end a transaction in a server of their own accord are not counted.
  bool inside_transaction = false;
};

/// How `file` ends, read from its start by `rules`; the file is left rewound.
FileEnd file_end(TextReader& file, const DialectRules& rules);

}  // namespace tablewright::ddl
