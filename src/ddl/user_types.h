#pragma once

#include "ddl/statement_lexer.h"
#include "ddl/table_model.h"

#include <string>
#include <vector>

namespace tablewright::ddl {

/// A type the dump makes of its own, which columns can be declared of.
struct UserType {
  enum class Kind : std::uint8_t {
    enumeration,  ///< CREATE TYPE name AS ENUM ('a', ...)
    composite,    ///< CREATE TYPE name AS (a integer, ...)
    domain,       ///< CREATE DOMAIN name [AS] type [DEFAULT ...] [NOT NULL] [CHECK (...)]
  };
  Kind kind = Kind::enumeration;
  std::string name;                  ///< as a column's user type names it ("public." left out)
  std::vector<std::string> members;  ///< enumeration: in declared order
  /// composite: the attributes; domain: one column of the base type, with the domain's NOT
  /// NULL and DEFAULT
  std::vector<Column> columns;
};

/// Reads CREATE TYPE or CREATE DOMAIN at the start of a statement into `type`; false when the
/// statement is something else, or a type of another kind (a range, a base type).
bool read_user_type(StatementLexer& in, UserType& type);

/// Whether the statement at the lexer begins CREATE TYPE or CREATE DOMAIN; nothing is taken.
bool at_user_type(StatementLexer& in);

/// Gives `column`, declared of `type`, what the type makes of it: an enumeration's members; a
/// domain's base type with its class and checks, and the domain's NOT NULL and DEFAULT (the
/// column's own kept too). A composite type changes nothing.
void apply_user_type(Column& column, const UserType& type);

/// Whether `column` waits for a type of the dump: it names one and has not been given it.
bool wants_user_type(const Column& column);

}  // namespace tablewright::ddl
