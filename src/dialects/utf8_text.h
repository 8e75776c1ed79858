#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tablewright::dialects {

/// The byte offset where `text` stops being well-formed UTF-8 (no overlong forms, no
/// surrogates, nothing above U+10FFFF); `text.size()` when all of it is well formed.
std::size_t utf8_invalid_at(std::string_view text);

/// The number of code points in well-formed UTF-8 `text`.
std::size_t code_point_count(std::string_view text);

/// `text` as a reason shows it on one line: control characters and bytes that are not UTF-8
/// as \xNN, and a long text cut after its first 40 characters with "...".
std::string shown(std::string_view text);

/// `text` on one line as `shown` gives it, but whole: for names and types from the schema.
std::string one_line(std::string_view text);

}  // namespace tablewright::dialects
