#pragma once

#include <string>
#include <string_view>

namespace tablewright::ddl {

/// Appends to `kept` what a backslash and `c` stand for in a string that takes backslash
/// escapes: \n \t \r \b \0 \Z their control characters, \% and \_ themselves with the
/// backslash (as patterns keep them), any other character itself.
void append_unescaped(int c, std::string& kept);

/// The name that `text`, what the quotes of a U&"..." name hold, stands for: \XXXX and
/// \+XXXXXX as the UTF-8 of their code points, \\ as one backslash; a backslash before
/// anything else stays.
std::string unicode_unescaped(std::string_view text);

}  // namespace tablewright::ddl
