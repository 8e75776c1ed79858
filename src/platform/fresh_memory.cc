/*
 * Maps zeroed blocks on 2 MiB boundaries and advises huge pages for them, or falls back to calloc
 * where the system headers offer no such advice. Taking and freeing are compiled as a pair, so a
 * block goes back the way it came.
 */
#include "platform/fresh_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace tablewright {
namespace {

constexpr std::uintptr_t huge_page = std::uintptr_t{1} << 21;

}  // namespace

#if defined(MADV_HUGEPAGE) && defined(MAP_ANONYMOUS)
namespace {

std::size_t in_huge_pages(std::size_t bytes) {
  // Rounds up: 3 MiB becomes 4 MiB, and an exact multiple stays.
  return (bytes + huge_page - 1) & ~(huge_page - 1);
}

}  // namespace

void* take_dense(std::size_t bytes) {
  // The limit leaves room for the rounding and the extra huge page, so neither sum wraps.
  if (bytes == 0 || bytes > SIZE_MAX - 2 * huge_page) return nullptr;
  const std::size_t size = in_huge_pages(bytes);
  // Mapped one huge page longer, so that a boundary lies inside; what lies outside goes back.
  void* const mapped = ::mmap(nullptr, size + huge_page, PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t first = (start + huge_page - 1) & ~(huge_page - 1);
  char* const data = static_cast<char*>(mapped) + (first - start);
  if (first != start) ::munmap(mapped, first - start);
  // A mapping that starts 0.5 MiB past a boundary gives back 1.5 MiB before the data and 0.5 MiB
  // here; an aligned one gives back the whole extra page here.
  if (const std::size_t after = huge_page - (first - start); after != 0) {
    ::munmap(data + size, after);
  }
  ::madvise(data, size, MADV_HUGEPAGE);
  return data;
}

void free_dense(void* data, std::size_t bytes) {
  // The length is rounded as in `take_dense`, so `bytes` must be the same count.
  if (data != nullptr) ::munmap(data, in_huge_pages(bytes));
}
#else
void* take_dense(std::size_t bytes) { return std::calloc(bytes, 1); }

void free_dense(void* data, std::size_t /*bytes*/) { std::free(data); }
#endif

void advise_huge_pages(void* data, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + huge_page - 1) & ~(huge_page - 1);
  // Rounds down: a block from 1 to 5 MiB is advised only from 2 to 4 MiB.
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
