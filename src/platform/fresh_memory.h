#pragma once

// Large blocks of memory as the system hands them out: pages that it maps only where they are
// first written, each of them one fault, so that what a run never writes costs it nothing; or,
// for a block that a run writes nearly whole, huge pages, one fault for each 2 MiB.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace tablewright {

/// How the pages of a large block are taken: as each is first written (`sparse`), or, where
/// most of them will be written, in whole huge pages where the system gives them (`dense`):
/// one fault for 512 pages, each of them cleared by the system at once.
enum class PageUse : bool { sparse, dense };

/// Fresh zeroed memory of at least `bytes` bytes for a dense use, on 2 MiB boundaries and
/// advised as huge pages; null when there is no room. Given back by `free_dense`.
void* take_dense(std::size_t bytes);
/// Gives back what `take_dense(bytes)` took.
void free_dense(void* data, std::size_t bytes);

/// A fixed array of `T` that reads as all zeros from the start. A large one is taken as the
/// system's fresh zero pages (calloc clears nothing it maps anew), so that it costs memory and
/// faults only for the pages written, where a vector would write every page at once.
template <class T>
class ZeroedArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);

 public:
  /// `count` zeros, their pages taken as `use` says; std::bad_alloc when there is no room.
  explicit ZeroedArray(std::size_t count, PageUse use = PageUse::sparse)
      : data_(take(count, use), Free{use == PageUse::dense ? count * sizeof(T) : 0}),
        size_(count) {
    if (data_ == nullptr && count > 0) throw std::bad_alloc();
  }

  T& operator[](std::size_t at) { return data_.get()[at]; }
  const T& operator[](std::size_t at) const { return data_.get()[at]; }
  [[nodiscard]] std::size_t size() const { return size_; }

 private:
  static T* take(std::size_t count, PageUse use) {
    if (count > SIZE_MAX / sizeof(T)) return nullptr;
    if (use == PageUse::dense) return static_cast<T*>(take_dense(count * sizeof(T)));
    return static_cast<T*>(std::calloc(count, sizeof(T)));
  }
  struct Free {
    std::size_t dense_bytes = 0;  // 0: taken by calloc
    void operator()(T* data) const {
      if (dense_bytes != 0) {
        free_dense(data, dense_bytes);
      } else {
        std::free(data);
      }
    }
  };
  std::unique_ptr<T, Free> data_;
  std::size_t size_;
};

/// Asks the system to back the whole 2 MiB pages that lie inside `bytes` bytes at `data`, not
/// yet written, with huge pages where it can: one fault for each instead of 512. Nothing
/// happens where the system takes no such advice.
void advise_huge_pages(void* data, std::size_t bytes);

}  // namespace tablewright
