#pragma once

#include <string>
#include <string_view>

namespace tablewright::dialects {

/// `text` between two `quote` characters, each `quote` inside it doubled.
std::string quoted_doubling(std::string_view text, char quote);

/// Each byte of `bytes` as two lower-case hexadecimal digits.
std::string hex_digits(std::string_view bytes);

}  // namespace tablewright::dialects
