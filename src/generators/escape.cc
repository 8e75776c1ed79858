/*
 * Escapes text in a single pass over its bytes, so it's becomes it\'s and an added backslash is
 * never escaped again.
 */
#include "generators/escape.h"

namespace tablewright {

std::string addslash(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size() + text.size() / 8);
  for (const char ch : text) {
    if (ch == '\'' || ch == '\\') escaped.push_back('\\');
    escaped.push_back(ch);
  }
  return escaped;
}

}  // namespace tablewright
