#include "ddl/unlisted_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace tablewright {
namespace {

// A line feed or a carriage return anywhere in a name of any length is a line break; the bytes
// next to them, and those with the top bit set, are none.
TEST(HoldsLineBreak, FindsEitherBreakAtEveryPlace) {
  for (std::size_t size = 0; size <= 20; ++size) {
    EXPECT_FALSE(ddl::holds_line_break(std::string(size, 'n'))) << size;
    for (std::size_t at = 0; at < size; ++at) {
      for (const char c : {'\n', '\r', '\t', '\v', '\f', '\x8a', '\x8d', '\x0e'}) {
        std::string name(size, 'n');
        name[at] = c;
        EXPECT_EQ(ddl::holds_line_break(name), c == '\n' || c == '\r')
            << size << " " << at << " " << static_cast<int>(c);
      }
    }
  }
}

}  // namespace
}  // namespace tablewright
