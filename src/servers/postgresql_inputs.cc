/*
 * Checks text against the input syntax of PostgreSQL's uuid, inet, cidr, macaddr, macaddr8 and
 * interval types. The address checks split the text into parts, turn these into bytes with the
 * highest first and, for cidr, look for bits set beyond the prefix length; the other checks
 * consume the text from the front, character by character or word by word. No state is kept
 * between calls, and the string views point into the caller's text. Some spellings that cannot be
 * settled here count as taken.
 */
#include "servers/postgresql_inputs.h"

#include "platform/ascii_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tablewright::servers {
namespace {

bool is_hex(char ch) {
  return is_digit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}


// Needs a character that is_hex accepts: 'F' is lowered to 'f' and gives 5 + 10 = 15, but any
// other letter would give a number outside 0 to 15.
int hex_value(char ch) { return is_digit(ch) ? ch - '0' : ascii_lower(ch) - 'a' + 10; }

bool is_blank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' ||
                                ch == '\f' || ch == '\v'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// The parts of `text` between `separator`s, empty ones too.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    // With no separator left, `at` is npos and substr takes the whole rest, so empty text yields
    // one empty part and "a..b" yields "a", "" and "b". Callers rely on the empty parts to refuse
    // doubled separators.
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// A decimal number of at most `most`; nothing when it is no number or larger.
std::optional<unsigned> small_number(std::string_view text, unsigned most) {
  if (text.empty()) return std::nullopt;
  unsigned value = 0;
  for (const char ch : text) {
    if (!is_digit(ch)) return std::nullopt;
    value = value * 10 + static_cast<unsigned>(ch - '0');
    // Checked after each digit, so a long run of digits stops before `value` can overflow. Leading
    // zeros pass: "007" is 7.
    if (value > most) return std::nullopt;
  }
  return value;
}

// The four bytes of a dotted quad a.b.c.d.
std::optional<std::array<std::uint8_t, 4>> ipv4(std::string_view text) {
  const std::vector<std::string_view> parts = split(text, '.');
  if (parts.size() != 4) return std::nullopt;
  std::array<std::uint8_t, 4> bytes{};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::optional<unsigned> value = small_number(parts[i], 255);
    if (!value) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(*value);
  }
  return bytes;
}

// The sixteen bytes of an IPv6 address: groups of one to four hex digits, "::" once for the
// groups of zeros it stands for, perhaps a dotted quad for the last two.
std::optional<std::array<std::uint8_t, 16>> ipv6(std::string_view text) {
  std::vector<std::uint8_t> front;
  std::vector<std::uint8_t> back;
  const std::size_t gap = text.find("::");
  // The second search starts one character on, not two, so ":::" is refused as well as two
  // separate gaps.
  if (gap != std::string_view::npos && text.find("::", gap + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  const auto read_groups = [](std::string_view groups, std::vector<std::uint8_t>& bytes,
                              bool last) {
    // An empty side is fine next to a gap, as in "::1" or "fe80::". Without a gap it leaves no
    // bytes, and the count below refuses it.
    if (groups.empty()) return true;
    const std::vector<std::string_view> parts = split(groups, ':');
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const std::string_view part = parts[i];
      if (last && i + 1 == parts.size() && part.find('.') != std::string_view::npos) {
        const auto quad = ipv4(part);
        if (!quad) return false;
        bytes.insert(bytes.end(), quad->begin(), quad->end());
        continue;
      }
      if (part.empty() || part.size() > 4 || !std::all_of(part.begin(), part.end(), is_hex)) {
        return false;
      }
      unsigned value = 0;
      for (const char ch : part) value = value * 16 + static_cast<unsigned>(hex_value(ch));
      // Each group is two bytes, high one first: "db8" gives 0d b8 and "1" gives 00 01.
      bytes.push_back(static_cast<std::uint8_t>(value >> 8));
      bytes.push_back(static_cast<std::uint8_t>(value & 0xff));
    }
    return true;
  };
  const bool read = gap == std::string_view::npos
                        ? read_groups(text, front, true)
                        : read_groups(text.substr(0, gap), front, false) &&
                              read_groups(text.substr(gap + 2), back, true);
  const std::size_t count = front.size() + back.size();
  // Without a gap all 16 bytes must be spelled out; with one, at least one group must be left for
  // it to stand for. The limit of 16 also keeps the copies below inside the array.
  if (!read || count > 16 || (gap == std::string_view::npos && count != 16) ||
      (gap != std::string_view::npos && count == 16)) {
    return std::nullopt;
  }
  std::array<std::uint8_t, 16> bytes{};
  std::copy(front.begin(), front.end(), bytes.begin());
  // The back part is aligned to the end and the zeros between are the gap: "2001:db8::1" becomes
  // 20 01 0d b8, ten zero bytes, then 00 01.
  std::copy(back.begin(), back.end(), bytes.end() - static_cast<std::ptrdiff_t>(back.size()));
  return bytes;
}

// Whether any bit of `bytes` beyond the first `bits` is set.
template <std::size_t N>
bool host_bits_set(const std::array<std::uint8_t, N>& bytes, unsigned bits) {
  for (std::size_t i = 0; i < N; ++i) {
    const unsigned kept = bits >= 8 * (i + 1) ? 8 : (bits > 8 * i ? bits - 8 * i : 0);
    const auto mask = static_cast<std::uint8_t>(kept == 8 ? 0xff : ~(0xffU >> kept) & 0xff);
    if ((bytes[i] & static_cast<std::uint8_t>(~mask)) != 0) return true;
  }
  return false;
}

// One byte of macaddr as its scanf reads one: blanks passed over, then one or two hex digits.
bool read_mac_byte(std::string_view& text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  // The caller's view moves past what is read. Two digits are taken where possible, so
  // "08002b010203" still splits into six bytes, and "8:0:2b:1:2:3" works with single digits.
  std::size_t digits = 0;
  while (digits < 2 && digits < text.size() && is_hex(text[digits])) ++digits;
  if (digits == 0) return false;
  text.remove_prefix(digits);
  return true;
}

// One of macaddr's forms: six bytes, `separator` after every `per_group` ('\0': none).
bool mac_form(std::string_view text, std::size_t per_group, char separator) {
  // `text` is a copy, so each form is tried from the start. With groups of three the separator is
  // due only before the fourth byte: "08002b:010203".
  for (std::size_t byte = 0; byte < 6; ++byte) {
    if (byte > 0 && byte % per_group == 0 && separator != '\0') {
      if (text.empty() || text.front() != separator) return false;
      text.remove_prefix(1);
    }
    if (!read_mac_byte(text)) return false;
  }
  return trimmed(text).empty();
}

// Entries must be lower case, since interval_fault lowers a word before it looks here. Their order
// does not matter to the linear search, but the array's size must follow the list.
constexpr std::array<std::string_view, 68> interval_words{
    "ago", "c", "cent", "centuries", "century", "centurys", "d", "day", "days", "dec",
    "decade", "decades", "decs", "h", "hour", "hours", "hr", "hrs", "m", "microsecon", "mil",
    "millennia", "millennium", "mils", "min", "mins", "minute", "minutes", "mon", "mons",
    "month", "months", "ms", "msec", "msecond", "mseconds", "msecs", "qtr", "quarter", "s",
    "sec", "second", "seconds", "secs", "us", "usec", "usecond", "useconds", "usecs", "w",
    "week", "weeks", "y", "year", "years", "yr", "yrs", "microsecond", "microseconds",
    "millisecond", "milliseconds", "millisecon", "infinity", "epoch", "timezone",
    "timezone_h", "timezone_m", "mils"};

}  // namespace

bool is_uuid(std::string_view text) {
  if (!text.empty() && text.front() == '{') {
    if (text.size() < 2 || text.back() != '}') return false;
    text = text.substr(1, text.size() - 2);
  }
  std::size_t digits = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // A hyphen is refused at the start, inside a group of four, after another hyphen and after the
    // last digit. The test for no digits comes before text[at - 1] is read, which keeps that index
    // from falling below zero.
    const char ch = text[at];
    if (is_hex(ch)) {
      ++digits;
    } else if (ch != '-' || digits % 4 != 0 || digits == 0 || digits == 32 || text[at - 1] == '-') {
      return false;
    }
  }
  return digits == 32 && text.back() != '-';
}

std::optional<std::string> inet_fault(std::string_view text, bool cidr) {
  const std::size_t slash = text.find('/');
  const std::string_view address = text.substr(0, slash);
  const bool v6 = address.find(':') != std::string_view::npos;
  const unsigned most_bits = v6 ? 128 : 32;
  // An address without "/" counts with its full length, so no bit can lie right of the mask.
  std::optional<unsigned> bits = most_bits;
  if (slash != std::string_view::npos) bits = small_number(text.substr(slash + 1), most_bits);
  if (!bits) return "the bits after / are no number from 0 to " + std::to_string(most_bits);
  if (v6) {
    const auto bytes = ipv6(address);
    if (!bytes) return std::string("no IPv6 address before the /");
    if (cidr && host_bits_set(*bytes, *bits)) return std::string("bits set right of the mask");
    return std::nullopt;
  }
  // A short network such as 10/8 is not read any further, though its bits were checked above:
  // 10/40 has already been refused.
  if (cidr && std::count(address.begin(), address.end(), '.') < 3) return std::nullopt;
  const auto bytes = ipv4(address);
  if (!bytes) return std::string("no address a.b.c.d of numbers 0 to 255");
  if (cidr && host_bits_set(*bytes, *bits)) return std::string("bits set right of the mask");
  return std::nullopt;
}

bool is_macaddr(std::string_view text) {
  // A sign or a 0x that scanf may read inside a byte: not known here, so taken.
  if (text.find_first_of("+xX") != std::string_view::npos) return true;
  // In order: 08:00:2b:01:02:03, the same with hyphens, 08002b:010203, 08002b-010203,
  // 0800.2b01.0203, 0800-2b01-0203 and 08002b010203.
  return mac_form(text, 1, ':') || mac_form(text, 1, '-') || mac_form(text, 3, ':') ||
         mac_form(text, 3, '-') || mac_form(text, 2, '.') || mac_form(text, 2, '-') ||
         mac_form(text, 6, '\0');
}

bool is_macaddr8(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  std::size_t bytes = 0;
  char separator = '\0';
  // Pairs are read while two characters are left; a last lone one is passed over.
  while (text.size() >= 2) {
    // The pair is counted as it is tested, so a ninth one is refused.
    if (!is_hex(text[0]) || !is_hex(text[1]) || ++bytes > 8) return false;
    text.remove_prefix(2);
    if (!text.empty() && (text.front() == ':' || text.front() == '-' || text.front() == '.')) {
      // The first separator seen binds the later ones, but it may be left out between any two
      // bytes: "08002b:010203" passes and "08:00-2b:01:02:03" does not.
      if (separator != '\0' && separator != text.front()) return false;
      separator = text.front();
      text.remove_prefix(1);
    }
    // Blanks may follow only a complete address. After any other number of bytes the blank stays
    // and fails the hex test of the next round.
    if ((bytes == 6 || bytes == 8) && !text.empty() && is_blank(text.front())) {
      return trimmed(text).empty();
    }
  }
  return bytes == 6 || bytes == 8;
}

std::optional<std::string> interval_fault(std::string_view text) {
  text = trimmed(text);
  if (text.empty()) return std::string("no interval at all");
  // A leading P begins an ISO 8601 duration such as P1DT2H, whose letters are not in the word
  // list, so it is taken unread.
  if (text.front() == 'P' || text.front() == 'p' || text.front() == '@') return std::nullopt;
  for (std::size_t at = 0; at < text.size();) {
    // Digits, signs, colons and blanks are passed over; only words are judged. "1 day 02:03:04"
    // checks "day" alone, and "3 Dayz" is refused with "dayz" in the message.
    if (!is_ascii_letter(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && (is_ascii_letter(text[end]) || text[end] == '_')) ++end;
    const std::string word = ascii_lower(text.substr(at, end - at));
    if (std::find(interval_words.begin(), interval_words.end(), word) == interval_words.end()) {
      return "\"" + word + "\" is no unit of an interval";
    }
    at = end;
  }
  return std::nullopt;
}

}  // namespace tablewright::servers
