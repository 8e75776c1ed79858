/*
 * Turns a typed answer into the dialect's literal for string, enumeration, truth, bit, binary and
 * string-cast columns, or into a one-line reason for refusing it. Each check tests the text first
 * and asks the dialect for a literal only once it has passed. Where the text can end up in a
 * string literal or be matched to a member, the checks test its UTF-8 before anything else, as
 * string_literal requires valid UTF-8. No state is kept between calls.
 */
#include "dialects/text_values.h"

#include "dialects/checked_value.h"
#include "dialects/utf8_text.h"
#include "platform/ascii_text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tablewright::dialects {
namespace {

// A refusal when `text` is not well-formed UTF-8, nothing otherwise.
std::optional<Checked> refused_encoding(std::string_view text) {
  // The offset counts from 0, and the text's size means that all of it is well formed, so an empty
  // text passes (0 == 0).
  const std::size_t bad = utf8_invalid_at(text);
  if (bad == text.size()) return std::nullopt;
  return refused("the answer is not valid UTF-8 at byte " + std::to_string(bad) +
                 ": type text in UTF-8");
}

std::string listed_members(const std::vector<std::string>& members) {
  // Keeps the reason short for long enumerations: of 15 members, 12 are listed and " and 3 more"
  // follows.
  constexpr std::size_t most_listed = 12;
  std::string list;
  for (std::size_t i = 0; i < members.size() && i < most_listed; ++i) {
    if (i > 0) list += ", ";
    list += "'" + shown(members[i]) + "'";
  }
  if (members.size() > most_listed) {
    list += " and " + std::to_string(members.size() - most_listed) + " more";
  }
  return list;
}

// Gives 0 to 15, or -1 for any other character, which check_binary detects by its sign.
int hex_digit_value(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

bool is_binary_digits(std::string_view text) {
  // An empty text passes here too, so bit_digits tests for that itself.
  return text.find_first_not_of("01") == std::string_view::npos;
}

// The binary digits of 0101 or b'0101' (B'0101'); nothing when `text` is neither.
std::optional<std::string_view> bit_digits(std::string_view text) {
  // At least three characters are needed so that one quote cannot serve as both the opening and
  // the closing one, as it would in b' alone.
  if (text.size() >= 3 && (text[0] == 'b' || text[0] == 'B') && text[1] == '\'' &&
      text.back() == '\'') {
    // Drops the letter and both quotes: b'0101' has 7 characters, of which 4 stay. b'' leaves
    // nothing and is refused below.
    text = text.substr(2, text.size() - 3);
  }
  if (text.empty() || !is_binary_digits(text)) return std::nullopt;
  return text;
}

// The member that `text` names: the one spelled exactly so, else, where `loose`, the only one
// that matches when ASCII letter case is ignored; nullptr when none or more than one does.
const std::string* find_member(const std::vector<std::string>& members, std::string_view text,
                               bool loose) {
  const std::string* match = nullptr;
  std::size_t loose_matches = 0;
  for (const std::string& member : members) {
    // An exact spelling wins at once, even after loose matches: with members 'a' and 'A', typing A
    // finds the second.
    if (member == text) return &member;
    if (loose && equals_ignoring_case(member, text)) {
      match = &member;
      ++loose_matches;
    }
  }
  // The pointer leads into `members`, so it is good only as long as that vector is;
  // check_member_set also computes an index from it.
  return loose_matches == 1 ? match : nullptr;
}

// A SET value: members one after another, a comma between, each at most once; no member at all
// is the empty set. Written in declared order, as the server gives the value back.
Checked check_member_set(const SqlDialect& dialect, const ddl::Column& column,
                         std::string_view text) {
  std::vector<bool> chosen(column.members().size(), false);
  // The bound is <= so that a trailing comma still yields a last, empty piece: for "a," the second
  // round starts at 2, the text's size, and "" is looked up as a member. Without a further comma,
  // `from` ends at size + 1 and the loop stops.
  for (std::size_t from = 0; !text.empty() && from <= text.size();) {
    const std::size_t comma = std::min(text.find(',', from), text.size());
    const std::string_view piece = text.substr(from, comma - from);
    const std::string* member =
        find_member(column.members(), piece, dialect.members_ignore_case());
    if (member == nullptr) {
      return refused('"' + shown(piece) + "\" is not one of: " + listed_members(column.members()) +
                     " (a set takes members separated by commas)");
    }
    // The member's address less the start of the vector is its index; this holds only while
    // members() refers to the same vector in both calls.
    const auto index = static_cast<std::size_t>(member - column.members().data());
    if (chosen[index]) {
      return refused("'" + shown(*member) + "' is named twice: a set takes each member once");
    }
    chosen[index] = true;
    from = comma + 1;
  }
  // Walking the flags rather than the text gives the declared order: for members a, b, c, the
  // answer "c,a" becomes 'a,c'.
  std::string members;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    if (!chosen[i]) continue;
    if (!members.empty()) members += ',';
    members += column.members()[i];
  }
  return taken(dialect.string_literal(members));
}

}  // namespace

Checked check_string(const SqlDialect& dialect, const ddl::Column& column, std::string_view text) {
  // Must come before the count below, which is right only for well-formed UTF-8.
  if (auto bad = refused_encoding(text)) return *bad;
  if (column.length_limit > 0) {
    // The TEXT types hold bytes, of UTF-8 here; CHAR and VARCHAR count characters. In another
    // character set a character takes a byte at least, so its count is held to the limit.
    const bool bytes = column.limit_in_bytes && !column.not_utf8;
    // The two counts part beyond ASCII: "é" is 2 bytes but 1 character.
    const std::size_t count = bytes ? text.size() : code_point_count(text);
    const std::string unit = bytes ? " bytes" : " characters";
    if (count > column.length_limit) {
      return refused("the answer has " + std::to_string(count) + unit + "; " + type_name(column) +
                     " takes at most " + std::to_string(column.length_limit));
    }
  }
  return taken(dialect.string_literal(text));
}

Checked check_enumeration(const SqlDialect& dialect, const ddl::Column& column,
                          std::string_view text) {
  if (auto bad = refused_encoding(text)) return *bad;
  // Sets branch off before the single lookup, so an empty answer there is the empty set, not a
  // failed match.
  if (column.member_set) return check_member_set(dialect, column, text);
  if (const std::string* member =
          find_member(column.members(), text, dialect.members_ignore_case())) {
    // Writes the member as declared, not as typed: YES typed for 'yes' gives 'yes'.
    return taken(dialect.string_literal(*member));
  }
  const std::string typed = text.empty() ? "'' (the empty string)" : '"' + shown(text) + '"';
  return refused(typed + " is not one of: " + listed_members(column.members()));
}

const std::string* member_named(const SqlDialect& dialect, const ddl::Column& column,
                                std::string_view text) {
  // The text is looked up whole and needs no UTF-8 test, since what is returned is the column's
  // own member and never the text.
  return find_member(column.members(), text, dialect.members_ignore_case());
}

Checked check_other(const SqlDialect& dialect, const ddl::Column& column, std::string_view text) {
  if (auto bad = refused_encoding(text)) return *bad;
  // The dialect is asked only after the encoding test, so other_fault can count on valid UTF-8.
  if (auto fault = dialect.other_fault(column, text)) return refused(*fault);
  return taken(dialect.string_literal(text));
}

Checked check_boolean(const SqlDialect& dialect, std::string_view text) {
  constexpr std::array<std::string_view, 6> truths{"true", "1", "yes", "on", "t", "y"};
  constexpr std::array<std::string_view, 6> falsehoods{"false", "0", "no", "off", "f", "n"};
  for (std::string_view word : truths) {
    // Whole words are compared, so "YES" is true but "ye" falls through to the refusal.
    if (equals_ignoring_case(text, word)) return taken(dialect.boolean_literal(true));
  }
  for (std::string_view word : falsehoods) {
    if (equals_ignoring_case(text, word)) return taken(dialect.boolean_literal(false));
  }
  return refused('"' + shown(text) +
                 "\" is not a truth value: type true or false, 1 or 0, yes or no, on or off, "
                 "t or f, y or n");
}

Checked check_bit(const SqlDialect& dialect, const ddl::Column& column, std::string_view text) {
  const std::optional<std::string_view> digits = bit_digits(text);
  if (!digits) {
    return refused('"' + shown(text) +
                   "\" is not a bit string: type binary digits, as 0101 or "
                   "b'0101'");
  }
  const BitLength length = dialect.bit_length(column);
  const std::size_t count = digits->size();
  // A limit of 0 takes any count. With a limit of 8, 0101 fits unless the length is exact; leading
  // zeros count as digits.
  const bool fits =
      length.limit == 0 || (length.exact ? count == length.limit : count <= length.limit);
  if (!fits) {
    return refused(shown(text) + " has " + std::to_string(count) + " bits; " + type_name(column) +
                   " takes " + (length.exact ? "exactly " : "at most ") +
                   std::to_string(length.limit));
  }
  return taken(dialect.bit_literal(*digits));
}

Checked check_binary(const SqlDialect& dialect, const ddl::Column& column, std::string_view text) {
  const bool prefixed =
      text.size() >= 2 && (text[0] == '0' || text[0] == '\\') && (text[1] == 'x' || text[1] == 'X');
  std::string bytes;
  // The two prefix characters keep the parity, so an even size means whole bytes, and text[at + 1]
  // below stays in range. 0xabc (5 characters) is refused, while 0x alone skips the loop and gives
  // no bytes.
  bool hex = prefixed && text.size() % 2 == 0;
  for (std::size_t at = 2; hex && at < text.size(); at += 2) {
    const int high = hex_digit_value(text[at]);
    const int low = hex_digit_value(text[at + 1]);
    // A bad digit ends the loop; the byte still appended after it is never used, because the
    // refusal below returns first.
    hex = high >= 0 && low >= 0;
    // For "de" this is 13 * 16 + 14 = 222.
    bytes += static_cast<char>(high * 16 + low);
  }
  if (!hex) {
    return refused('"' + shown(text) +
                   "\" is not bytes in hexadecimal: type 0x or \\x, then two "
                   "hex digits a byte, as 0xdeadbeef");
  }
  // Compares decoded bytes, not digits: 0xdeadbeef counts as 4. A limit of 0 means none.
  if (column.length_limit > 0 && bytes.size() > column.length_limit) {
    return refused("the answer has " + std::to_string(bytes.size()) + " bytes; " +
                   type_name(column) + " takes at most " + std::to_string(column.length_limit));
  }
  return taken(dialect.binary_literal(bytes));
}

}  // namespace tablewright::dialects
