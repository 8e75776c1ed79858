#include "platform/text_file.h"

#include "platform/fatal_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace tablewright {
namespace {

// Reads up to `size` bytes, retrying after signals; -1 on a read error.
ssize_t read_some(int fd, char* data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, data, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

bool write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

FileIdentity identity_of(const struct stat& status) {
  return FileIdentity{status.st_dev, status.st_ino, true};
}

// An unnamed file in the temporary directory, gone as soon as it is closed.
int unnamed_temporary_file() {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return -1;
  const int fd = ::dup(::fileno(file));
  std::fclose(file);
  return fd;
}

// Copies everything that `from` still delivers into a rewindable temporary file.
int copy_to_temporary_file(int from) {
  const int to = unnamed_temporary_file();
  if (to < 0) return -1;
  std::vector<char> chunk(std::size_t{64} * 1024);
  for (;;) {
    const ssize_t got = read_some(from, chunk.data(), chunk.size());
    if (got == 0) break;
    if (got < 0 || !write_all(to, chunk.data(), static_cast<std::size_t>(got))) {
      ::close(to);
      return -1;
    }
  }
  if (::lseek(to, 0, SEEK_SET) != 0) {
    ::close(to);
    return -1;
  }
  return to;
}

}  // namespace

FileIdentity identify(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return identity_of(status);
}

std::unique_ptr<TextReader> TextReader::open(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  if (::lseek(fd, 0, SEEK_CUR) < 0) {
    const int copy = copy_to_temporary_file(fd);
    ::close(fd);
    if (copy < 0) return nullptr;
    fd = copy;
  }
  std::unique_ptr<TextReader> reader(new TextReader());
  reader->fd_ = fd;
  reader->path_ = path;
  reader->identity_ = identity_of(status);
  reader->buffer_.resize(buffer_size);
  return reader;
}

std::unique_ptr<TextReader> TextReader::from_text(std::string text) {
  std::unique_ptr<TextReader> reader(new TextReader());
  reader->in_memory_ = true;
  reader->buffer_.assign(text.begin(), text.end());
  reader->end_ = reader->buffer_.size();
  return reader;
}

TextReader::~TextReader() {
  if (fd_ >= 0) ::close(fd_);
}

int TextReader::end_here() {
  ended_ = true;
  pos_ = end_ = 0;
  return end_of_file;
}

int TextReader::get_slow() {
  if (ended_ || in_memory_) return end_here();
  for (;;) {
    const ssize_t got = read_some(fd_, buffer_.data(), buffer_.size());
    if (got == 0) return end_here();
    if (got < 0) throw FatalError("\nCouldn't read file " + path_ + "\n", exit_failure);
    pos_ = 0;
    end_ = static_cast<std::size_t>(got);
    while (pos_ < end_) {
      const auto ch = static_cast<unsigned char>(buffer_[pos_++]);
      if (ch == '\r') continue;
      if (ch == ctrl_z) return end_here();
      return ch;
    }
  }
}

void TextReader::rewind() {
  ended_ = false;
  pos_ = 0;
  if (in_memory_) {
    end_ = buffer_.size();
    return;
  }
  end_ = 0;
  ::lseek(fd_, 0, SEEK_SET);
}

std::unique_ptr<TextWriter> TextWriter::open(const std::string& path, Mode mode) {
  const int flags =
      O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::append ? O_APPEND : O_TRUNC);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<TextWriter>(new TextWriter(fd));
}

TextWriter::~TextWriter() { close(); }

bool TextWriter::write(std::string_view text) {
  for (const char ch : text) {
    if (ch == '\n') pending_.push_back('\r');
    pending_.push_back(ch);
  }
  if (pending_.size() >= buffer_size) return flush();
  return !failed_;
}

bool TextWriter::flush() {
  if (fd_ < 0) return false;
  if (!pending_.empty()) {
    if (!failed_ && !write_all(fd_, pending_.data(), pending_.size())) failed_ = true;
    pending_.clear();
  }
  return !failed_;
}

bool TextWriter::close() {
  if (fd_ < 0) return !failed_;
  flush();
  if (::close(fd_) != 0) failed_ = true;
  fd_ = -1;
  return !failed_;
}

}  // namespace tablewright
