// Arbitrary bytes as a CHECK and an answer: the first byte picks the dialect, the text up to the
// first NUL is the CHECK expression of a column named c, the rest the answer. The answer is
// read as JSON by every server's rules, held to the CHECK as a number and as a text, read as
// each type whose text the dialect reads in its own way, and as a date, a time and a
// timestamp. Any verdict is a fine ending; a crash or a sanitizer report is a finding.

#include "ddl/table_model.h"
#include "dialects/check_constraint.h"
#include "dialects/json_text.h"
#include "dialects/sql_dialect.h"
#include "servers/server_list.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace dialects = tablewright::dialects;
namespace ddl = tablewright::ddl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto servers = tablewright::servers::all_servers();
  const std::unique_ptr<dialects::SqlDialect> dialect =
      servers[data[0] % servers.size()].make_dialect();
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t nul = text.find('\0');
  const std::string_view check = text.substr(0, nul);
  const std::string_view answer = nul == std::string_view::npos ? "" : text.substr(nul + 1);
  for (const bool strict : {false, true}) {
    dialects::JsonRules rules;
    rules.empty_fraction = rules.any_escape = !strict;
    rules.nul_escape = !strict;
    rules.paired_surrogates = strict;
    static_cast<void>(dialects::json_fault(answer, rules));
  }
  ddl::Column column;
  column.name = "c";
  for (const ddl::TypeClass type_class : {ddl::TypeClass::integer, ddl::TypeClass::string}) {
    column.type_class = type_class;
    static_cast<void>(dialects::check_verdict(check, column, answer, dialect->rules(),
                                              dialect->check_rules()));
    static_cast<void>(dialects::check_verdict(check, column, std::nullopt, dialect->rules(),
                                              dialect->check_rules()));
  }
  // The answer by every type whose text a server reads in its own way, and as a date or time.
  column.type_class = ddl::TypeClass::other;
  for (const char* type : {"json", "jsonb", "uuid", "inet", "cidr", "macaddr", "macaddr8",
                           "interval"}) {
    column.declared_type = type;
    static_cast<void>(dialect->other_fault(column, answer));
  }
  for (const auto& [type_class, type] :
       {std::pair{ddl::TypeClass::date, "date"}, std::pair{ddl::TypeClass::time, "time"},
        std::pair{ddl::TypeClass::timestamp, "timestamp"}}) {
    column.type_class = type_class;
    column.declared_type = type;
    static_cast<void>(dialects::check_answer(*dialect, column, answer));
  }
  return 0;
}
