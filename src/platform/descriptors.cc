/*
 * Low-level descriptor helpers: complete writes and nameless temporary files.
 */
#include "platform/descriptors.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tablewright {

std::size_t write_all(int fd, std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // A short write is no error; the loop goes on from the first unwritten byte.
    done += static_cast<std::size_t>(put);
  }
  return done;
}

int unnamed_temporary_file() {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return -1;
  // The duplicate keeps the file open past fclose, which closes the stream's own descriptor.
  const int fd = ::dup(::fileno(file));
  std::fclose(file);
  return fd;
}

}  // namespace tablewright
