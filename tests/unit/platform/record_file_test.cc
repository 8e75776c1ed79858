#include "platform/record_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// Appends of every size, small ones that fill the buffer a piece at a time, ones that end
// right at its end or one past it, and ones larger than it, read back as they were appended.
TEST(RecordFile, ReadsBackEveryAppendAcrossTheBuffersEdges) {
  constexpr std::size_t piece = std::size_t{64} * 1024;
  const std::vector<std::vector<std::size_t>> runs = {
      {12},
      std::vector<std::size_t>(20000, 12),
      {piece - 1, 1, 1},
      {piece - 12, 12, 12},
      {piece},
      {5, piece},
      {5, 3 * piece + 7, 12, piece - 17},
      {1, piece - 2, 1, 1, piece + 1},
  };
  for (const std::vector<std::size_t>& sizes : runs) {
    SCOPED_TRACE(::testing::PrintToString(sizes));
    RecordFile file;
    ASSERT_TRUE(file.open());
    std::string appended;
    for (const std::size_t size : sizes) {
      std::string bytes(size, '\0');
      for (std::size_t at = 0; at < size; ++at) {
        bytes[at] = static_cast<char>('a' + (appended.size() + at) % 23);
      }
      ASSERT_TRUE(file.append(bytes.data(), bytes.size()));
      appended += bytes;
      EXPECT_EQ(file.size(), appended.size());
    }
    ASSERT_TRUE(file.flush());
    std::string read;
    std::vector<char> buffer(piece / 3);
    for (std::string_view part = file.read(0, buffer); !part.empty();
         part = file.read(read.size(), buffer)) {
      read += part;
    }
    EXPECT_EQ(read, appended);
    std::array<char, 12> last{};
    file.read_exactly(last.data(), last.size(), appended.size() - last.size());
    EXPECT_EQ(std::string(last.data(), last.size()), appended.substr(appended.size() - 12));
  }
}

TEST(RecordFile, AnAppendToAFileNotOpenFails) {
  RecordFile file;
  const char record[12] = {};
  EXPECT_FALSE(file.append(record, sizeof record));
}

}  // namespace
}  // namespace tablewright
