#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tablewright {

/// `text` as the screen shows it: line feeds as they are, and every other control character and
/// every byte that is not UTF-8 as \xNN, so that no text from a file can steer the terminal.
std::string screen_form(std::string_view text);

/// `text` as `screen_form` shows it, but with line feeds as \x0a too: one line.
std::string one_line_form(std::string_view text);

/// `text` as `one_line_form` shows it, cut after its first `most_characters` characters (an
/// escaped byte counts as one) with "...".
std::string one_line_cut(std::string_view text, std::size_t most_characters);

/// Whether `screen_form(text)` is `text` itself.
bool shows_as_it_is(std::string_view text);

}  // namespace tablewright
