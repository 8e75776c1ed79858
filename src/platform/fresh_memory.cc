#include "platform/fresh_memory.h"

#include <sys/mman.h>

#include <cstdint>

namespace tablewright {

void advise_huge_pages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::uintptr_t huge_page = std::uintptr_t{1} << 21;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + huge_page - 1) & ~(huge_page - 1);
  const std::uintptr_t end = (start + bytes) & ~(huge_page - 1);
  if (first >= end) return;
  // Advice is only advice: a system that refuses it leaves the pages as they were.
  ::madvise(static_cast<char*>(data) + (first - start), end - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace tablewright
