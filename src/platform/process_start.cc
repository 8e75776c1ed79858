#include "platform/process_start.h"

#include "platform/fatal_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace tablewright {
namespace {

bool is_closed(int fd) { return ::fcntl(fd, F_GETFD) < 0 && errno == EBADF; }

// Fills a closed standard descriptor. Read-only on purpose: a write to it fails as a write to
// the closed descriptor did, so a closed standard output is still reported.
void fill_standard_descriptor(int fd) {
  if (!is_closed(fd)) return;
  // A new descriptor takes the lowest free number, which is `fd`: the ones below are open by now.
  if (::open("/dev/null", O_RDONLY) != fd) {
    throw FatalError("\nCouldn't open /dev/null\n", exit_failure);
  }
}

}  // namespace

void prepare_process() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) fill_standard_descriptor(fd);
  // A write past the limit then fails with EFBIG, like any other failed write.
  std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace tablewright
