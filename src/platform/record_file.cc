#include "platform/record_file.h"

#include "platform/descriptors.h"
#include "platform/fatal_error.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace tablewright {
namespace {

// What waits in the buffer before it is written; a larger append is written at once.
constexpr std::size_t piece_size = std::size_t{64} * 1024;

// A file changed less than this before the end of a pass may be changed again with the same
// stamp, on file systems whose times are that coarse.
constexpr std::int64_t settled_seconds = 2;

}  // namespace

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool RecordFile::open() {
  fd_ = unnamed_temporary_file();
  if (fd_ >= 0) pending_.resize(piece_size);
  return fd_ >= 0;
}

bool RecordFile::append_filling(const char* data, std::size_t count) {
  if (pending_.empty()) return false;  // not open
  size_ += count;
  const std::size_t room = pending_.size() - used_;
  if (count < room) {
    std::memcpy(pending_.data() + used_, data, count);
    used_ += count;
    return true;
  }
  // The buffer filled up first, then the rest: written at once when it would fill it again.
  std::memcpy(pending_.data() + used_, data, room);
  used_ += room;
  if (!flush()) return false;
  const std::string_view rest(data + room, count - room);
  if (rest.size() >= pending_.size()) return write_all(fd_, rest) == rest.size();
  std::memcpy(pending_.data(), rest.data(), rest.size());
  used_ = rest.size();
  return true;
}

bool RecordFile::flush() {
  const std::string_view waiting(pending_.data(), used_);
  const bool written = write_all(fd_, waiting) == waiting.size();
  used_ = 0;
  return written;
}

void RecordFile::read_exactly(char* data, std::size_t count, std::uint64_t offset) const {
  while (count > 0) {
    const ssize_t got = ::pread(fd_, data, count, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      throw FatalError("\nCouldn't read the temporary index of the tables\n", exit_failure);
    }
    data += got;
    count -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
}

std::string_view RecordFile::read(std::uint64_t offset, std::vector<char>& buffer) const {
  if (offset >= size_) return {};
  const auto count =
      static_cast<std::size_t>(std::min<std::uint64_t>(size_ - offset, buffer.size()));
  read_exactly(buffer.data(), count, offset);
  return {buffer.data(), count};
}

bool settled(const FileStamp& stamp) {
  if (stamp.fixed) return true;
  struct timespec now {};
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
  return stamp.modified_seconds + settled_seconds <= now.tv_sec;
}

std::size_t find_text(std::string_view text, std::string_view wanted, std::size_t from) {
  if (from > text.size()) return std::string_view::npos;
  // The system's search passes over the many line feeds of a listing faster than a search for
  // the first byte.
  const void* found =
      ::memmem(text.data() + from, text.size() - from, wanted.data(), wanted.size());
  return found == nullptr ? std::string_view::npos
                          : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

}  // namespace tablewright
