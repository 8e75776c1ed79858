#include "platform/fresh_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tablewright {
namespace {

// Both ways of taking pages give zeros to the last element, keep what is written, and hold
// sizes that are no whole number of huge pages; a dense block lies on a 2 MiB boundary.
TEST(ZeroedArray, ReadsZeroAndKeepsWhatIsWrittenEitherWay) {
  for (const PageUse use : {PageUse::sparse, PageUse::dense}) {
    for (const std::size_t count : {std::size_t{1}, std::size_t{1000}, std::size_t{300000}}) {
      SCOPED_TRACE(std::to_string(count) + (use == PageUse::dense ? " dense" : " sparse"));
      ZeroedArray<std::uint64_t> array(count, use);
      ASSERT_EQ(array.size(), count);
      EXPECT_EQ(array[0], 0U);
      EXPECT_EQ(array[count - 1], 0U);
      EXPECT_EQ(array[count / 2], 0U);
      array[0] = 3;
      array[count - 1] += 7;
      EXPECT_EQ(array[0] + array[count - 1], count == 1 ? 20U : 10U);
      if (use == PageUse::dense) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&array[0]) % (std::uintptr_t{1} << 21), 0U);
      }
    }
  }
}

TEST(ZeroedArray, RefusesACountBeyondMemory) {
  for (const PageUse use : {PageUse::sparse, PageUse::dense}) {
    EXPECT_THROW(ZeroedArray<std::uint64_t>(SIZE_MAX / 4, use), std::bad_alloc);
  }
}

}  // namespace
}  // namespace tablewright
