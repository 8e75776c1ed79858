#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tablewright {

/// The length of the well-formed UTF-8 sequence that starts at `at` in `text` (no overlong
/// forms, no surrogates, nothing above U+10FFFF), or 0 when none starts there.
std::size_t utf8_sequence_length(std::string_view text, std::size_t at);

/// Whether the character of `length` bytes at `at` in `text` is a control character: below
/// U+0020, U+007F, or U+0080 to U+009F.
bool is_control_character(std::string_view text, std::size_t at, std::size_t length);

/// Appends `byte` to `out` as the four characters \xNN, in lower-case hexadecimal.
void append_hex_byte(std::string& out, unsigned char byte);

}  // namespace tablewright
