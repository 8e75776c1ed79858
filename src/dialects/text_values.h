#pragma once

#include "ddl/table_model.h"
#include "dialects/sql_dialect.h"

#include <string>
#include <string_view>

namespace tablewright::dialects {

/// Checks `text` as well-formed UTF-8 of at most the column's length limit in characters (in
/// bytes where the limit counts bytes);
/// taken as the dialect's string literal of exactly `text`.
Checked check_string(const SqlDialect& dialect, const ddl::Column& column, std::string_view text);

/// Checks `text` as one of the column's members, exactly or, failing that and where the
/// dialect's members ignore case, the one member it matches when ASCII letter case is ignored;
/// taken as that member's string literal. A member
/// set takes any comma-separated list of distinct members, the empty string for none, written
/// in declared order.
Checked check_enumeration(const SqlDialect& dialect, const ddl::Column& column,
                          std::string_view text);

/// The member of the enumeration `column` that `text` names, as `check_enumeration` finds it;
/// nullptr when none does.
const std::string* member_named(const SqlDialect& dialect, const ddl::Column& column,
                                std::string_view text);

/// Checks `text` as well-formed UTF-8 for a type the server casts from a string, and as the
/// dialect reads that type's text where it knows it.
Checked check_other(const SqlDialect& dialect, const ddl::Column& column, std::string_view text);

/// Checks `text` (blanks already set aside) as a truth value: true/false, 1/0, yes/no, on/off,
/// t/f or y/n in any letter case; taken as the dialect's boolean literal.
Checked check_boolean(const SqlDialect& dialect, std::string_view text);

/// Checks `text` as binary digits, bare or as b'...', as many as the dialect's bit length for
/// the column allows; taken as the dialect's bit literal.
Checked check_bit(const SqlDialect& dialect, const ddl::Column& column, std::string_view text);

/// Checks `text` as bytes in hexadecimal after 0x or \x (an even count of digits, none for no
/// bytes), at most the column's length limit in bytes; taken as the dialect's binary literal.
Checked check_binary(const SqlDialect& dialect, const ddl::Column& column, std::string_view text);

}  // namespace tablewright::dialects
