#include "large_schema.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tablewright::bench {
namespace {

// A small fixed generator, so that every run measures the same text.
class Numbers {
 public:
  std::uint32_t below(std::uint32_t limit) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33) % limit;
  }

 private:
  std::uint64_t state_ = 1;
};

// None of these holds a text that sets a type, starts a table or takes the next word as NOT.
constexpr std::array<std::string_view, 16> column_stems = {
    "amount", "label", "code", "qty", "ref", "weight", "price", "city",
    "street", "phone", "email", "owner", "balance", "remark", "carrier", "pallet"};

void append_type(std::string& text, Numbers& numbers, bool last, bool& may_be_not_null) {
  may_be_not_null = true;
  switch (numbers.below(7)) {
    case 0: text += "INTEGER"; break;
    case 1: text += "CHAR(" + std::to_string(1 + numbers.below(80)) + ")"; break;
    case 2: text += "FLOAT"; break;
    case 3: text += "SMALLINT"; break;
    case 4: text += "VARCHAR(" + std::to_string(1 + numbers.below(255)) + ")"; break;
    case 5: text += "BIT"; break;
    default:
      // Its comma would end the column before a NOT NULL, and meet the semicolon at the end.
      if (last) {
        text += "INTEGER";
      } else {
        text += "DECIMAL(12,2)";
        may_be_not_null = false;
      }
  }
}

}  // namespace

std::string table_name(std::size_t number) { return "ledger_" + std::to_string(number); }

std::string large_schema(std::size_t tables) {
  Numbers numbers;
  std::string text = "-- a large schema for measuring the readers\n\n";
  for (std::size_t number = 1; number <= tables; ++number) {
    if (numbers.below(4) == 0) text += "/* " + table_name(number) + ": kept for audits */\n";
    text += "CREATE TABLE " + table_name(number) + " (\n";
    const std::uint32_t columns = 3 + numbers.below(10);
    for (std::uint32_t column = 0; column < columns; ++column) {
      const bool last = column + 1 == columns;
      text += "    ";
      text += column_stems[numbers.below(column_stems.size())];
      text += '_';
      text += std::to_string(column);
      text += ' ';
      bool may_be_not_null = true;
      append_type(text, numbers, last, may_be_not_null);
      if (may_be_not_null && numbers.below(3) == 0) text += " NOT NULL";
      text += last ? ");" : ",";
      if (numbers.below(10) == 0) text += "  -- as printed";
      text += '\n';
    }
    text += '\n';
  }
  return text;
}

}  // namespace tablewright::bench
