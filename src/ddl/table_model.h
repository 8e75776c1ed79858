#pragma once

#include "platform/value_box.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright::ddl {

struct DialectRules;

/// What kind of value a column holds, as far as the dialogue checks and writes it.
enum class TypeClass : std::uint8_t {
  integer,      ///< whole numbers of `integer_bits` bits, signed unless `is_unsigned`
  decimal,      ///< exact numbers with `precision` digits, `scale` of them after the point
  approximate,  ///< floating point: single precision when `single_precision`, else double
  boolean,      ///< true or false
  bit,          ///< a bit string of `length_limit` bits (0: any length)
  string,       ///< text of at most `length_limit` characters (0: no limit); unknown types too
  enumeration,  ///< one of `members`; with `member_set`, any set of them
  date,         ///< a calendar date
  time,         ///< a time of day
  timestamp,    ///< a date and a time of day
  binary,       ///< bytes, typed as hexadecimal
  other,        ///< json and the like: passed on as a string for the server to cast
};

/// What a foreign key has a column refer to.
struct ColumnReference {
  std::string table;   ///< the table referred to, as the listing names it; empty when none
  std::string column;  ///< its column; empty when the key names none (its primary key)

  bool operator==(const ColumnReference&) const = default;
};

/// What only some columns have, kept apart so that a table of many plain columns stays small.
struct ColumnNotes {
  /// enumeration: the allowed values, in declared order
  std::vector<std::string> members;
  /// PostgreSQL: a type that is not built in, as stored ("public." left out)
  std::string user_type;
  /// the DEFAULT as the dump writes it, one blank between its tokens, cut after a few hundred
  /// bytes; empty when there is none or it is NULL (see `Column::default_null`)
  std::string default_text;
  /// the first foreign key that the column is part of
  ColumnReference references;
  /// the CHECK expressions, as written, of the column and of the table that name only it
  std::vector<std::string> checks;
  /// the CHECK expressions, as written, that name this column and others
  std::vector<std::string> wider_checks;
  /// the constraint names of `checks` and `wider_checks`, in their order; "" where unnamed
  std::vector<std::string> check_names;
  std::vector<std::string> wider_check_names;

  bool operator==(const ColumnNotes&) const = default;
};

/// One column of a table, as the dump declares it and later ALTER TABLE statements change it.
/// Its members are ordered by size, and its flags are bits, so that a table of a hundred
/// thousand columns stays small.
struct Column {
  /// the name as the server stores it (unquoted and folded as it folds)
  std::string name;
  /// the type as written, e.g. "character varying(40)", "int(10) unsigned"
  std::string declared_type;
  /// enum members, a type of the dump's own
  ValueBox<ColumnNotes> notes;
  /// string: characters; bit: bits; binary: bytes; 0 when there is no limit
  std::size_t length_limit = 0;
  int precision = 0;  ///< decimal: digits in all; 0 when the type sets no limit
  int scale = 0;      ///< decimal: digits after the point
  TypeClass type_class = TypeClass::string;
  std::uint8_t integer_bits = 0;  ///< integer: 8, 16, 24, 32 or 64
  bool is_unsigned : 1 = false;  ///< integer, decimal, approximate: no negative values
  bool single_precision : 1 = false;  ///< approximate: 4-byte float rather than double
  /// approximate: a 4-byte float that the server rounds outward, not to the nearest (the
  /// bounds of an rtree), so that it takes only the numbers a float holds exactly
  bool rounded_outward : 1 = false;
  /// string: the limit counts bytes of UTF-8, not characters (MariaDB TEXT family)
  bool limit_in_bytes : 1 = false;
  /// string: CHAR(n), padded by the server; bit: BIT(n) takes exactly n bits; binary: BINARY(n)
  bool fixed_length : 1 = false;
  bool with_time_zone : 1 = false;  ///< time, timestamp
  bool own_collation : 1 = false;   ///< string: COLLATE names how its values compare
  bool own_charset : 1 = false;     ///< string: CHARACTER SET names its own
  /// string: held in a character set other than UTF-8, whose bytes are not counted here
  bool not_utf8 : 1 = false;
  /// enumeration: MariaDB SET, a comma-separated list of distinct members
  bool member_set : 1 = false;
  bool nullable : 1 = true;      ///< takes NULL
  bool primary_key : 1 = false;  ///< part of the table's primary key
  bool has_default : 1 = false;  ///< has a DEFAULT of its own
  bool default_null : 1 = false;  ///< its DEFAULT is NULL, as MariaDB's dumps write for many
  /// filled by the server when no value is given: auto-increment, serial, identity
  bool server_filled : 1 = false;
  bool identity : 1 = false;  ///< GENERATED ... AS IDENTITY
  /// GENERATED ALWAYS AS IDENTITY: the server refuses a typed value
  bool identity_always : 1 = false;
  bool generated : 1 = false;  ///< computed from other columns: never asked for, never set
  /// PostgreSQL: an array of values of the class above, typed in the server's array text
  bool array : 1 = false;

  /// enumeration: the allowed values, in declared order.
  [[nodiscard]] const std::vector<std::string>& members() const { return notes.get().members; }
  /// PostgreSQL: a type that is not built in, as stored; empty for the others.
  [[nodiscard]] const std::string& user_type() const { return notes.get().user_type; }
  /// The DEFAULT as the dump writes it, "NULL" for a NULL one; empty when there is none.
  [[nodiscard]] std::string_view default_text() const {
    return default_null ? std::string_view("NULL") : std::string_view(notes.get().default_text);
  }
  /// What a foreign key has the column refer to; an empty table when it is part of none.
  [[nodiscard]] const ColumnReference& references() const { return notes.get().references; }
  /// The CHECK expressions that name only this column, as written.
  [[nodiscard]] const std::vector<std::string>& checks() const { return notes.get().checks; }

  bool operator==(const Column&) const = default;
};

/// A key of a table: columns that the server keeps from holding the same values in two rows.
struct TableKey {
  /// the name of its constraint or index, as the server stores it; empty when none is given
  std::string name;
  /// the names of its columns as the table's columns are named, in the key's order
  std::vector<std::string> columns;
  bool primary = false;  ///< the PRIMARY KEY; else a UNIQUE constraint or index
};

/// Another table or a type that gives a table columns of its own.
struct ColumnSource {
  enum class Kind : std::uint8_t {
    inherits,      ///< INHERITS (p): p's columns first, merged by name with the table's own
    partition_of,  ///< PARTITION OF p: every column of p
    of_type,       ///< OF type: the attributes of a composite type
    like,          ///< LIKE s: s's columns where the LIKE stands in the list
  };
  Kind kind = Kind::inherits;
  std::vector<std::string> name;  ///< the table's or the type's name, qualifiers first
  std::size_t position = 0;       ///< like: how many of the table's own columns come before
  bool defaults = true;           ///< like: the defaults are copied (INCLUDING DEFAULTS)
  bool identity = true;           ///< like: identity is copied (INCLUDING IDENTITY)
  bool generated = true;          ///< like: generation is copied (INCLUDING GENERATED)
  bool indexes = true;            ///< like: the primary key is copied (INCLUDING INDEXES)
};

/// One table of the dump with its columns in declared order.
struct Table {
  std::string schema;  ///< the schema or database it is qualified with, empty when it is not
  std::string name;    ///< the name as the server stores it
  std::vector<Column> columns;
  /// its primary key, first, and its UNIQUE keys, each on columns alone (no expression, no
  /// WHERE), in the order the dump makes them
  std::vector<TableKey> keys;
  /// where more columns come from, in the order the statement names them, until the reader
  /// has put them in `columns`
  std::vector<ColumnSource> sources;
  /// a query follows the column list (CREATE TABLE t (a int) SELECT ...), which gives the
  /// table more columns, or their types
  bool from_query = false;
};

/// How the listing shows a table and how the user names it: the bare name, or "schema.name"
/// when the dump qualifies it with a schema other than the default one ("public" in PostgreSQL).
std::string listed_name(const Table& table, const DialectRules& rules);

/// The schema that the listed name of a table qualified with `schema` shows: `schema`, or ""
/// when it is the default one.
std::string_view shown_schema(std::string_view schema, const DialectRules& rules);

}  // namespace tablewright::ddl
