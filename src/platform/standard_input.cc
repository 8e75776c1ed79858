#include "platform/standard_input.h"

#include "platform/ending_signals.h"
#include "platform/fatal_error.h"

#include <unistd.h>

#include <cerrno>

namespace tablewright {
namespace {

constexpr int ctrl_z = 0x1A;
// As much as one read takes from a file or a pipe; a terminal gives one typed line.
constexpr std::size_t buffer_size = std::size_t{64} * 1024;

[[noreturn]] void read_failed() {
  throw FatalError("\nCouldn't read standard input\n", exit_failure);
}

}  // namespace

StandardInput::StandardInput(std::FILE* in)
    : in_(in), fd_(::fileno(in)), buffer_(buffer_size) {}

int StandardInput::get() {
  while (!ended_) {
    if (next_ == end_ && !refill()) break;
    const int ch = buffer_[next_++];
    if (ch == '\r') continue;
    if (ch == ctrl_z) break;
    return ch;
  }
  ended_ = true;
  return EOF;
}

bool StandardInput::refill() {
  if (fd_ < 0) return refill_from_stream();
  for (;;) {
    if (!await_input(fd_)) throw_if_interrupted();
    const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got > 0) {
      next_ = 0;
      end_ = static_cast<std::size_t>(got);
      return true;
    }
    if (got == 0) return false;
    wait_after_read_error(fd_, errno);
  }
}

bool StandardInput::refill_from_stream() {
  next_ = 0;
  end_ = std::fread(buffer_.data(), 1, buffer_.size(), in_);
  if (end_ == 0 && std::ferror(in_) != 0) read_failed();
  return end_ > 0;
}

void wait_after_read_error(int fd, int error) {
  if (error == EINTR) {
    throw_if_interrupted();
    return;
  }
  if (error != EAGAIN && error != EWOULDBLOCK) read_failed();
  // A descriptor that does not block (O_NONBLOCK, perhaps set by another program sharing it)
  // has no input yet: the answers are still to come.
  if (!await_input(fd)) throw_if_interrupted();
}

}  // namespace tablewright
