#include "platform/standard_input.h"

#include "platform/ending_signals.h"
#include "platform/fatal_error.h"

#include <poll.h>

#include <cerrno>

namespace tablewright {
namespace {

constexpr int ctrl_z = 0x1A;

[[noreturn]] void read_failed() {
  throw FatalError("\nCouldn't read standard input\n", exit_failure);
}

}  // namespace

int StandardInput::get() {
  while (!ended_) {
    const int ch = std::getc(in_);
    if (ch == '\r') continue;
    if (ch == ctrl_z) break;
    if (ch != EOF) return ch;
    if (std::ferror(in_) == 0) break;
    const int error = errno;
    std::clearerr(in_);
    wait_after_read_error(::fileno(in_), error);
  }
  ended_ = true;
  return EOF;
}

void wait_after_read_error(int fd, int error) {
  if (error == EINTR) {
    throw_if_interrupted();
    return;
  }
  if (error != EAGAIN && error != EWOULDBLOCK) read_failed();
  // A descriptor that does not block (O_NONBLOCK, perhaps set by another program sharing it)
  // has no input yet: the answers are still to come.
  pollfd waiting{fd, POLLIN, 0};
  while (::poll(&waiting, 1, -1) < 0) {
    if (errno != EINTR) read_failed();
    throw_if_interrupted();
  }
}

}  // namespace tablewright
