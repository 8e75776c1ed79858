#pragma once

#include <array>
#include <cstddef>

namespace tablewright {

/// Up to `N` values in the order they came, the oldest first, in room that is made once: for
/// work that waits a few steps, so that the processor fetches from memory meanwhile what the
/// work is to look at.
template <class T, std::size_t N>
class FixedRing {
 public:
  [[nodiscard]] bool empty() const { return count_ == 0; }
  [[nodiscard]] bool full() const { return count_ == N; }
  [[nodiscard]] std::size_t size() const { return count_; }
  /// The room that the next `push` makes the newest value; not while full.
  T& next_room() { return items_[(first_ + count_) % N]; }
  /// Makes the value in `next_room` the newest.
  void push() { ++count_; }
  /// The newest value; not while empty.
  T& newest() { return items_[(first_ + count_ - 1) % N]; }
  /// The oldest value; not while empty. It stays as it is until the next value is put into the
  /// room it leaves.
  T& oldest() { return items_[first_]; }
  /// Takes the oldest value out.
  void pop() {
    first_ = (first_ + 1) % N;
    --count_;
  }
  /// Takes every value out.
  void clear() { first_ = count_ = 0; }

 private:
  std::array<T, N> items_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

}  // namespace tablewright
