#pragma once

#include "platform/text_file.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright {

/// The largest number that a 48-bit field of a record holds.
inline constexpr std::uint64_t largest_48 = (std::uint64_t{1} << 48) - 1;

/// Stores the low 48 bits of `value` at `to`, lowest byte first, whatever the machine's order.
inline void put_48(std::uint64_t value, char* to) {
  // The low bytes first: on a little-endian machine, as the number is held.
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(to, &value, 6);
    return;
  }
  for (std::size_t byte = 0; byte < 6; ++byte) to[byte] = static_cast<char>(value >> (8 * byte));
}

/// The number that `put_48` stored at `from`.
inline std::uint64_t get_48(const char* from) {
  std::uint64_t value = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Two loads joined in registers: six bytes copied into the number would be two stores that
    // the processor cannot hand on to the load of the whole, a wait in every walk of a chain.
    std::uint32_t low = 0;
    std::uint16_t high = 0;
    std::memcpy(&low, from, 4);
    std::memcpy(&high, from + 4, 2);
    return low | std::uint64_t{high} << 32;
  }
  for (std::size_t byte = 0; byte < 6; ++byte) {
    value |= std::uint64_t{static_cast<unsigned char>(from[byte])} << (8 * byte);
  }
  return value;
}

/// An unnamed temporary file that records of the run are appended to, through a buffer, and
/// read back from at any offset. It is gone when it is closed or the process ends.
class RecordFile {
 public:
  RecordFile() = default;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();

  /// Makes the file in the temporary directory; false when none can be made there.
  bool open();
  /// Appends `count` bytes at `data`; false when a write failed, which leaves the file unusable.
  bool append(const char* data, std::size_t count) {
    // A record that leaves room in the buffer is copied in place, without a call: a listing
    // appends one for every table.
    if (count < pending_.size() - used_) {
      std::memcpy(pending_.data() + used_, data, count);
      used_ += count;
      size_ += count;
      return true;
    }
    return append_filling(data, count);
  }
  /// Hands what waits in the buffer to the system; false when a write failed.
  bool flush();
  /// How many bytes were appended, written or waiting.
  [[nodiscard]] std::uint64_t size() const { return size_; }
  /// Reads exactly `count` bytes at `offset` into `data`, from what was flushed; a short or
  /// failing read is fatal.
  void read_exactly(char* data, std::size_t count, std::uint64_t offset) const;
  /// The bytes at `offset`, as many as fit into `buffer` and the file holds; empty at its end.
  /// A failing read is fatal.
  std::string_view read(std::uint64_t offset, std::vector<char>& buffer) const;

 private:
  // Appends what fills the buffer, or more: the buffer is written, and what does not fit it
  // is written at once.
  bool append_filling(const char* data, std::size_t count);

  int fd_ = -1;
  std::vector<char> pending_;  // the buffer, made by `open`
  std::size_t used_ = 0;       // how much of it waits to be written
  std::uint64_t size_ = 0;
};

/// Whether the file that `stamp` shows was last modified long enough ago that a later change
/// cannot leave the same stamp, on file systems whose times are coarse; a fixed file always is.
bool settled(const FileStamp& stamp);

/// Where `wanted` first stands in `text` at or after `from`; npos when nowhere.
std::size_t find_text(std::string_view text, std::string_view wanted, std::size_t from);

}  // namespace tablewright
