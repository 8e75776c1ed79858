#pragma once

#include <string_view>

namespace tablewright {

/// True when `wordtocheck`, with A to Z folded to lower case, is a reserved SQL word.
/// A word of 15 or more characters is never reserved; the empty word is.
bool chkres(std::string_view wordtocheck);

}  // namespace tablewright
