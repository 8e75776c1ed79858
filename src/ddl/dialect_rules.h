#pragma once

#include <span>
#include <string_view>

namespace tablewright::ddl {

struct Column;
struct TypeSpelling;

/// How the client reads on after one of its meta-commands.
struct MetaCommand {
  bool ends_query = false;     ///< it sends (\g) or drops (\r) the statement before it
  bool whole_line = false;     ///< its one argument is the rest of the line (\!, \copy)
  bool pipe_argument = false;  ///< an argument that begins with "|" is the rest of the line
};

/// How one server writes its dumps and what they mean: quotes, comments, client lines, name
/// rules, grammar and types. The readers ask these instead of which server wrote the dump, so
/// that each difference is stated once, where the server is described.
struct DialectRules {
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
  /// A backslash outside quoted text and comments begins a client meta-command, whose arguments
  /// run to the end of its line, to "\\" or to the backslash of the next one; this tells how
  /// the command of a name (without its backslash) reads on. Null where the client has none.
  MetaCommand (*meta_command)(std::string_view name) = nullptr;
  bool dot_command_lines = false;        ///< a line that begins with a dot is a client command
  bool delimiter_command = false;        ///< "DELIMITER xx" changes what ends a statement
  /// The client sends a block that another delimiter than ";" ends whole (and the rest of the
  /// file at its end), and the server runs each statement in it: each ends at ";", a stored
  /// program's BEGIN ... END as one.
  bool block_statements = false;
  bool trigger_bodies = false;           ///< CREATE TRIGGER runs up to "END;", over inner ";"
  bool atomic_bodies = false;            ///< BEGIN ... END in CREATE FUNCTION/PROCEDURE holds ";"
  bool copy_data = false;                ///< COPY ... FROM stdin is followed by data up to "\."
  bool primary_key_not_null = false;     ///< a PRIMARY KEY column never takes NULL
  std::string_view default_schema{};     ///< the schema a bare name lives in ("" when none)
  bool use_database = false;             ///< "USE db" makes db the schema a bare name lives in
  bool type_attribute_words = false;     ///< UNSIGNED, ZEROFILL, BINARY and the like qualify a type
  bool array_word = false;               ///< ARRAY after a type makes it an array
  /// A DEFAULT of nextval(...) has the server fill the column; DROP DEFAULT ends that but for an
  /// identity.
  bool filled_through_default = false;
  bool modify_and_change = false;        ///< ALTER TABLE takes MODIFY and CHANGE of a column
  bool rename_among_actions = false;     ///< ALTER TABLE takes RENAME TO after other actions
  bool period_constraints = false;       ///< PERIOD FOR in the column list is a table constraint
  std::span<const std::string_view> constraint_words{};  ///< more words a table constraint begins with
  /// A lone INTEGER PRIMARY KEY column is the rowid, filled when no value is given, unless its
  /// key is DESC or the table is WITHOUT ROWID (whose key columns never take NULL).
  bool rowid_keys = false;
  /// CREATE VIRTUAL TABLE name USING module (...) makes a table whose columns the module gives.
  bool virtual_tables = false;
  /// LIKE s copies the defaults, the identity and the generation of s's columns only with
  /// INCLUDING (else LIKE copies every column as it is, default and auto-increment too).
  bool like_including = false;
  /// SELECT ... INTO name makes a table of the query's columns.
  bool select_into_tables = false;
  /// Tables whose names begin so, in any letter case, are the server's own and never listed.
  std::string_view internal_table_prefix{};
  /// Sets the class of `type` in `column`, made a string with no details before; never null.
  void (*classify_type)(const TypeSpelling& type, Column& column) = nullptr;
};

}  // namespace tablewright::ddl
