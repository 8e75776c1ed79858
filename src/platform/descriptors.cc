/*
 * Writes whole texts through partial writes, and opens scratch files that keep no name in any
 * directory.
 */
#include "platform/descriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tablewright {

std::size_t write_all(int fd, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      // Any other error ends the loop, so the caller sees a count below `text.size()`.
      break;
    }
    done += static_cast<std::size_t>(put);
  }
  return done;
}

int unnamed_temporary_file() {
  const char* named = std::getenv("TMPDIR");
  // An empty TMPDIR counts as unset.
  const std::string directory = named != nullptr && *named != '\0' ? named : P_tmpdir;
#ifdef O_TMPFILE
  const int fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // Only a file system that cannot make unnamed files is worth a second way.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) return fd;
#endif
  std::string name = directory + "/tablewright-XXXXXX";
  const int named_fd = ::mkostemp(name.data(), O_CLOEXEC);
  // `mkostemp` has put the real name into `name`; the unlinked file lives on until its descriptor
  // is closed.
  if (named_fd >= 0) ::unlink(name.c_str());
  return named_fd;
}

}  // namespace tablewright
