#pragma once

#include "ddl/table_model.h"

#include <string_view>

namespace tablewright::ddl {

/// How one dialect writes its dumps: quotes, comments, client lines and name rules. The readers
/// ask these flags instead of testing the dialect, so each difference is stated in one place.
struct DialectRules {
  Dialect dialect = Dialect::mariadb;
  bool backslash_escapes = false;        ///< every string takes backslash escapes (\' \\ ...)
  bool escape_string_prefix = false;     ///< E'...' strings take backslash escapes
  bool unicode_escape_names = false;     ///< U&"d\0061ta" names hold \XXXX and \+XXXXXX escapes
  bool dollar_quotes = false;            ///< $$...$$ and $tag$...$tag$ bodies
  bool nested_comments = false;          ///< /* /* */ */ nests
  bool hash_comments = false;            ///< # starts a line comment
  bool dash_comment_needs_blank = false; ///< "--" starts a comment only before a blank
  bool bracket_names = false;            ///< [name] quotes a name
  bool backtick_names = false;           ///< `name` quotes a name
  bool double_quote_names = false;       ///< "name" quotes a name (else it is a string)
  bool string_names = false;             ///< a string also serves where a name is expected
  bool folds_to_lower = false;           ///< unquoted names are stored in lower case
  bool column_names_ignore_case = false; ///< column names match whatever their letter case
  bool table_names_ignore_case = false;  ///< table names match whatever their letter case
  bool meta_command_lines = false;       ///< a line that begins with a backslash is a client command
  bool dot_command_lines = false;        ///< a line that begins with a dot is a client command
  bool delimiter_command = false;        ///< "DELIMITER xx" changes what ends a statement
  bool trigger_bodies = false;           ///< CREATE TRIGGER runs up to "END;", over inner ";"
  bool atomic_bodies = false;            ///< BEGIN ... END in CREATE FUNCTION/PROCEDURE holds ";"
  bool copy_data = false;                ///< COPY ... FROM stdin is followed by data up to "\."
  bool primary_key_not_null = false;     ///< a PRIMARY KEY column never takes NULL
  std::string_view default_schema;       ///< the schema a bare name lives in ("" when none)
};

/// The rules of `dialect`.
const DialectRules& rules_for(Dialect dialect);

}  // namespace tablewright::ddl
