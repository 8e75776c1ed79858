#pragma once

// Large blocks of memory as the system hands them out: pages that it maps only where they are
// first written, each of them one fault, so that what a run never writes costs it nothing.

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>

namespace tablewright {

/// A fixed array of `T` that reads as all zeros from the start. A large one is taken as the
/// system's fresh zero pages (calloc clears nothing it maps anew), so that it costs memory and
/// faults only for the pages written, where a vector would write every page at once.
template <class T>
class ZeroedArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);

 public:
  /// `count` zeros; std::bad_alloc when there is no room.
  explicit ZeroedArray(std::size_t count)
      : data_(static_cast<T*>(std::calloc(count, sizeof(T)))), size_(count) {
    if (data_ == nullptr && count > 0) throw std::bad_alloc();
  }

  T& operator[](std::size_t at) { return data_.get()[at]; }
  const T& operator[](std::size_t at) const { return data_.get()[at]; }
  [[nodiscard]] std::size_t size() const { return size_; }

 private:
  struct Free {
    void operator()(T* data) const { std::free(data); }
  };
  std::unique_ptr<T, Free> data_;
  std::size_t size_;
};

/// Asks the system to back the whole 2 MiB pages that lie inside `bytes` bytes at `data`, not
/// yet written, with huge pages where it can: one fault for each instead of 512. Nothing
/// happens where the system takes no such advice.
void advise_huge_pages(void* data, std::size_t bytes);

}  // namespace tablewright
