#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tablewright::servers {

/// Whether uuid_in takes `text`: 32 hex digits in pairs, a hyphen allowed after any group of
/// four, the whole perhaps in braces; nothing else, not even a blank.
bool is_uuid(std::string_view text);

/// Why inet (or cidr, with `cidr`) refuses `text`; nothing where it takes it or the check cannot
/// be sure (an abbreviated IPv4 network of cidr, such as 10/8).
std::optional<std::string> inet_fault(std::string_view text, bool cidr);

/// Whether macaddr takes `text`: six bytes in one of its seven forms, blanks around.
bool is_macaddr(std::string_view text);

/// Whether macaddr8 takes `text`: six or eight bytes of two hex digits, one separator between
/// them throughout (":", "-" or ".") or none, blanks around.
bool is_macaddr8(std::string_view text);

/// Why interval refuses `text`: nothing at all, or a word that is no unit; nothing where it
/// takes it or the check cannot be sure.
std::optional<std::string> interval_fault(std::string_view text);

}  // namespace tablewright::servers
