#pragma once

#include "ddl/statement_lexer.h"
#include "ddl/table_model.h"

#include <cstddef>
#include <string>
#include <unordered_map>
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

/// The columns of a table that wait for a type of the dump, by the name of the type, so that
/// giving a type to its columns looks at those columns only. Every change to the columns'
/// types goes through it while it lasts.
class WaitingColumns {
 public:
  /// Notes the columns of `columns`, which outlive it, that wait for a type.
  explicit WaitingColumns(std::vector<Column>& columns);

  /// How many columns wait.
  [[nodiscard]] std::size_t size() const { return waiting_; }
  /// Gives `type` to every column that waits for a type named `name`, as `apply_user_type`
  /// does; how many it gave it to. A column that still waits then, for its domain's base
  /// type, is noted under that one's name.
  std::size_t apply(const std::string& name, const UserType& type);

 private:
  void note(std::size_t at);

  std::vector<Column>& columns_;
  std::unordered_map<std::string, std::vector<std::size_t>> by_type_;
  std::size_t waiting_ = 0;
};

}  // namespace tablewright::ddl
