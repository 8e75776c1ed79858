#include "platform/record_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace tablewright {
namespace {

// A number of 48 bits is stored in six bytes, the lowest first, whatever the machine, and the
// bytes around them are left as they were.
TEST(RecordFile, StoresNumbersOf48BitsLowestByteFirst) {
  std::array<char, 8> bytes{};
  bytes.fill('x');
  put_48(0x0000'A1B2'C3D4'E5F6, bytes.data() + 1);
  EXPECT_EQ(std::string(bytes.data(), bytes.size()), "x\xF6\xE5\xD4\xC3\xB2\xA1x");
  EXPECT_EQ(get_48(bytes.data() + 1), 0x0000'A1B2'C3D4'E5F6U);
  const std::uint64_t largest = (std::uint64_t{1} << 48) - 1;
  for (const std::uint64_t value : {std::uint64_t{0}, std::uint64_t{1}, largest}) {
    put_48(value, bytes.data());
    EXPECT_EQ(get_48(bytes.data()), value);
  }
}

}  // namespace
}  // namespace tablewright
