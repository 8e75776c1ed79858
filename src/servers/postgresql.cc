#include "servers/postgresql.h"

#include "ddl/type_classifier.h"
#include "dialects/checked_value.h"
#include "dialects/json_text.h"
#include "dialects/literal_spelling.h"
#include "dialects/utf8_text.h"
#include "platform/ascii_text.h"
#include "servers/postgresql_inputs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tablewright::servers {
namespace {

int serial_bits(std::string_view base) {
  if (ddl::one_of(base, {"smallserial", "serial2"})) return 16;
  if (ddl::one_of(base, {"serial", "serial4"})) return 32;
  if (ddl::one_of(base, {"bigserial", "serial8"})) return 64;
  return 0;
}

void classify_postgresql(const ddl::TypeSpelling& type, ddl::Column& column) {
  const std::string& base = type.base;
  if (const int bits = ddl::integer_bits(base); bits == 16 || bits == 32 || bits == 64) {
    ddl::set_integer(column, bits, false);
  } else if (const int serial = serial_bits(base)) {
    ddl::make_serial(column, serial, false);
    column.has_default = true;  // nextval() of the sequence made with it
  } else if (ddl::one_of(base, {"bool", "boolean"})) {
    column.type_class = ddl::TypeClass::boolean;
  } else if (base == "bit") {
    column.type_class = ddl::TypeClass::bit;
    column.length_limit = ddl::argument(type, 0, 1);
    column.fixed_length = true;
  } else if (ddl::one_of(base, {"bit varying", "varbit"})) {
    column.type_class = ddl::TypeClass::bit;
    column.length_limit = ddl::argument(type, 0, 0);
  } else if (ddl::one_of(base, {"decimal", "numeric", "dec"})) {
    column.type_class = ddl::TypeClass::decimal;
    column.precision = static_cast<int>(ddl::argument(type, 0, 0));
    column.scale = static_cast<int>(ddl::argument(type, 1, 0));
  } else if (ddl::one_of(base, {"real", "float4"})) {
    ddl::set_approximate(column, true, false);
  } else if (ddl::one_of(base, {"double precision", "float8"})) {
    ddl::set_approximate(column, false, false);
  } else if (base == "float") {
    const bool single = !type.arguments.empty() && ddl::argument(type, 0, 53) <= 24;
    ddl::set_approximate(column, single, false);
  } else if (ddl::is_char(base)) {
    ddl::set_string(column, ddl::argument(type, 0, 1), true);
  } else if (base == "bpchar") {
    ddl::set_string(column, ddl::argument(type, 0, 0), true);
  } else if (ddl::is_varchar(base)) {
    ddl::set_string(column, ddl::argument(type, 0, 0), false);
  } else if (ddl::one_of(base, {"text", "citext"})) {
    ddl::set_string(column, 0, false);
  } else if (base == "name") {
    ddl::set_string(column, 63, false, true);
  } else if (base == "bytea") {
    ddl::set_binary(column, 0, false);
  } else if (!ddl::classify_temporal(type, column)) {
    if (ddl::is_other(base)) column.type_class = ddl::TypeClass::other;
    else column.notes.change().user_type = type.user_type;
  }
}

constexpr std::array<std::string_view, 1> constraint_words{"EXCLUDE"};

// How psql reads on after its meta-command `name`: \g and its kin send the query buffer and \r
// empties it, so that the statement ends there wherever the command stands on its line; a few
// commands take the rest of the line, backslashes and all, as their one argument; and the output
// of a few can go to a pipe, "| command", which is the rest of the line too.
ddl::MetaCommand psql_meta_command(std::string_view name) {
  static constexpr std::array<std::string_view, 9> ending{
      "g", "gx", "gdesc", "gexec", "gset", "watch", "crosstabview", "r", "reset"};
  static constexpr std::array<std::string_view, 10> whole_line{
      "!", "copy", "ef", "ev", "sf", "sf+", "sv", "sv+", "h", "help"};
  static constexpr std::array<std::string_view, 6> piped{"g", "gx", "o", "out", "w", "write"};
  const auto among = [name](const auto& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  return {among(ending), among(whole_line), among(piped)};
}

constexpr ddl::DialectRules rules{
    .escape_string_prefix = true,      // E'a\'b'; a plain string takes none (standard strings)
    .unicode_escape_names = true,      // U&"d\0061ta"
    .dollar_quotes = true,             // function bodies in $$ ... $$
    .nested_comments = true,           // /* /* */ */ is one comment
    .double_quote_names = true,        // "name"
    .folds_to_lower = true,            // CREATE TABLE Customer makes customer
    .meta_command = psql_meta_command, // psql's \connect, \restrict, \gexec and the like
    .atomic_bodies = true,             // BEGIN ATOMIC ... END holds ";"
    .copy_data = true,                 // a dump with data holds COPY ... FROM stdin
    .primary_key_not_null = true,      // a key column is made NOT NULL
    .default_schema = "public",        // public.t is listed as t
    .array_word = true,                // integer ARRAY, as integer[]
    .filled_through_default = true,    // serial is a DEFAULT nextval(...) once dumped
    .constraint_words = constraint_words,  // EXCLUDE USING gist (...)
    .like_including = true,            // LIKE s copies defaults only with INCLUDING DEFAULTS
    .select_into_tables = true,        // SELECT * INTO t FROM s makes t
    .classify_type = classify_postgresql,  // int is 32 bits; a type of its own is a user type
};

// An escape string holding `text`: quotes and backslashes doubled.
std::string escape_string(std::string_view text) {
  std::string out = "E'";
  for (const char ch : text) {
    if (ch == '\'' || ch == '\\') out += ch;
    out += ch;
  }
  out += '\'';
  return out;
}

std::string typed(std::string_view text) { return '"' + dialects::shown(text) + '"'; }

// The declared type in lower case, without "pg_catalog."; "" for an array or a type with
// arguments, which the caller does not check.
std::string built_in_type(std::string_view declared) {
  if (declared.size() > 11 && equals_ignoring_case(declared.substr(0, 11), "pg_catalog.")) {
    declared.remove_prefix(11);
  }
  if (declared.find_first_of("([") != std::string_view::npos) return "";
  return ascii_lower(declared);
}

class PostgreSqlDialect final : public dialects::SqlDialect {
 public:
  [[nodiscard]] const ddl::DialectRules& rules() const override { return postgresql_rules(); }

  [[nodiscard]] std::string quote_identifier(std::string_view name) const override {
    return dialects::quoted_doubling(name, '"');
  }

  // A backslash in a standard string escapes when standard_conforming_strings is off: a string
  // that holds one is an escape string, which every setting reads alike; others stay standard.
  [[nodiscard]] std::string string_literal(std::string_view text) const override {
    if (text.find('\\') == std::string_view::npos) return dialects::quoted_doubling(text, '\'');
    return escape_string(text);
  }

  // The hex form's backslash goes through an escape string for the same reason.
  [[nodiscard]] std::string binary_literal(std::string_view bytes) const override {
    return "E'\\\\x" + dialects::hex_digits(bytes) + "'::bytea";
  }

  [[nodiscard]] bool writes_default_keyword() const override { return true; }

  [[nodiscard]] std::string boolean_literal(bool value) const override {
    return value ? "TRUE" : "FALSE";
  }

  [[nodiscard]] std::string bit_literal(std::string_view digits) const override {
    return "B'" + std::string(digits) + "'";
  }

  // bit(n) refuses a string of any other length; bit varying(n) takes up to n.
  [[nodiscard]] dialects::BitLength bit_length(const ddl::Column& column) const override {
    const bool varying =
        !column.fixed_length && dialects::contains_ignoring_case(column.declared_type, "var");
    return dialects::BitLength{column.length_limit, !varying && column.length_limit > 0};
  }

  [[nodiscard]] bool keeps_single_precision() const override { return true; }
  [[nodiscard]] bool keeps_decimals_as_doubles() const override { return false; }
  [[nodiscard]] bool takes_end_of_day() const override { return true; }

  // time and timestamp keep microseconds unless the type names fewer digits.
  [[nodiscard]] int second_digits(const ddl::Column& column) const override {
    return std::min(dialects::declared_digits(column.declared_type).value_or(6), 6);
  }

  // json and xml have no equality operator: they compare by their text.
  [[nodiscard]] std::string compared_column(const ddl::Column& column) const override {
    std::string quoted = quote_identifier(column.name);
    if (column.type_class != ddl::TypeClass::other) return quoted;
    std::string_view type = column.declared_type;
    if (type.size() > 11 && equals_ignoring_case(type.substr(0, 11), "pg_catalog.")) {
      type.remove_prefix(11);
    }
    if (equals_ignoring_case(type, "json") || equals_ignoring_case(type, "xml")) {
      return quoted + "::text";
    }
    return quoted;
  }

  // Cast to the column's type, the elements are read as its element type, whatever their
  // literals, and an empty array has a type.
  [[nodiscard]] std::string array_literal(const ddl::Column& column,
                                          std::string_view constructor) const override {
    return "CAST(" + std::string(constructor) + " AS " + column.declared_type + ")";
  }

  // A real column would otherwise be compared with the value as a double.
  [[nodiscard]] std::string_view single_precision_type() const override { return "real"; }

  // After a refused statement the server takes nothing more of the transaction but its end,
  // and turns the COMMIT into a ROLLBACK.
  [[nodiscard]] std::string_view transaction_start() const override { return "BEGIN;"; }
  [[nodiscard]] std::string_view transaction_commit() const override { return "COMMIT;"; }
  [[nodiscard]] std::string_view transaction_rollback() const override { return "ROLLBACK;"; }

  // A date runs to 5874897-12-31 and a timestamp to 294276-12-31, both back to 4714-11-24 BC.
  [[nodiscard]] dialects::ClockRules clock_rules(const ddl::Column& column) const override {
    dialects::ClockRules clock;
    clock.last_year = column.type_class == ddl::TypeClass::date ? 5874897 : 294276;
    clock.eras = column.type_class != ddl::TypeClass::time;
    return clock;
  }

  // An enum's labels compare exactly: another letter case is another label.
  [[nodiscard]] bool members_ignore_case() const override { return false; }

  // Text compares byte for byte, but orders by the database's locale, unknown here; a
  // domain's CHECK names its value VALUE.
  [[nodiscard]] dialects::CheckRules check_rules() const override {
    dialects::CheckRules evaluated;
    evaluated.value_word = true;
    return evaluated;
  }

  [[nodiscard]] std::optional<std::string> other_fault(const ddl::Column& column,
                                                       std::string_view text) const override {
    const std::string type = built_in_type(column.declared_type);
    if (type == "json" || type == "jsonb") {
      dialects::JsonRules json;
      json.nul_escape = type == "json";
      json.paired_surrogates = type == "jsonb";
      if (auto fault = dialects::json_fault(text, json)) return "not " + type + ": " + *fault;
    } else if (type == "uuid" && !is_uuid(text)) {
      return typed(text) + " is not a uuid: type 32 hex digits, as "
                           "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11";
    } else if (type == "inet" || type == "cidr") {
      if (auto fault = inet_fault(text, type == "cidr")) {
        return typed(text) + " is not " + type + ": " + *fault;
      }
    } else if ((type == "macaddr" && !is_macaddr(text)) ||
               (type == "macaddr8" && !is_macaddr8(text))) {
      return typed(text) + " is not " + type + ": type hex digits, as 08:00:2b:01:02:03";
    } else if (type == "interval") {
      if (auto fault = interval_fault(text)) {
        return typed(text) + " is not an interval: " + *fault + "; type as 1 day 2 hours";
      }
    }
    return std::nullopt;
  }
};

}  // namespace

const ddl::DialectRules& postgresql_rules() { return rules; }

std::unique_ptr<dialects::SqlDialect> make_postgresql() {
  return std::make_unique<PostgreSqlDialect>();
}

}  // namespace tablewright::servers
