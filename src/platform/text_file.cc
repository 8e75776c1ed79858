#include "platform/text_file.h"

#include "platform/ending_signals.h"
#include "platform/descriptors.h"
#include "platform/fatal_error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tablewright {
namespace {

// Reads up to `size` bytes, retrying after signals; -1 on a read error.
ssize_t read_some(int fd, char* data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, data, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

FileIdentity identity_of(const struct stat& status) {
  return FileIdentity{status.st_dev, status.st_ino, true};
}

// Copies everything that `from` (named `path`) still delivers into a rewindable temporary file.
// A file that cannot be read is reported as such; anything else that fails is the copy's fault.
int copy_to_temporary_file(int from, const std::string& path) {
  std::vector<char> chunk(std::size_t{64} * 1024);
  const int to = unnamed_temporary_file();
  bool copied = to >= 0;
  bool read_error = false;
  while (copied) {
    const ssize_t got = read_some(from, chunk.data(), chunk.size());
    if (got == 0) break;
    read_error = got < 0;
    const auto size = static_cast<std::size_t>(got);
    copied = !read_error && write_all(to, {chunk.data(), size}) == size;
  }
  copied = copied && ::lseek(to, 0, SEEK_SET) == 0;
  if (copied) return to;
  if (to >= 0) ::close(to);
  if (read_error) throw FatalError("\nCouldn't read file " + path + "\n", exit_failure);
  throw FatalError("\nCouldn't copy " + path + " to a temporary file\n", exit_failure);
}

constexpr char ctrl_z = 0x1A;
constexpr std::size_t page = 4096;

// The text of `size` bytes at `data` as a text-mode stream delivers it: cut before its first
// Ctrl-Z and without carriage returns. Returns the new size and whether a Ctrl-Z was met.
std::size_t text_mode(char* data, std::size_t size, bool& ctrl_z_met) {
  if (size == 0) return 0;
  if (const void* stop = std::memchr(data, ctrl_z, size)) {
    size = static_cast<std::size_t>(static_cast<const char*>(stop) - data);
    ctrl_z_met = true;
  }
  char* const end = data + size;
  char* kept = static_cast<char*>(std::memchr(data, '\r', size));
  if (kept == nullptr) return size;
  for (const char* from = kept; from != end; ++from) {
    if (*from != '\r') *kept++ = *from;
  }
  return static_cast<std::size_t>(kept - data);
}

// The text of `size` bytes at `data` up to its first NUL; whether one was met.
std::size_t up_to_nul(const char* data, std::size_t size, bool& nul_met) {
  if (size == 0) return 0;  // an empty text may have no data at all
  const void* nul = std::memchr(data, '\0', size);
  if (nul == nullptr) return size;
  nul_met = true;
  return static_cast<std::size_t>(static_cast<const char*>(nul) - data);
}

}  // namespace

FileIdentity identify(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return identity_of(status);
}

bool names_regular_file(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool replaced(const std::string& path, const FileIdentity& opened) {
  struct stat status {};
  if (!opened.known || ::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return false;
  }
  return !identity_of(status).same_as(opened);
}

FileIdentity identify_standard_output() {
  struct stat status {};
  if (::fstat(STDOUT_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return {};
  return identity_of(status);
}

std::unique_ptr<TextReader> TextReader::open(const std::string& path, std::size_t chunk_size) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  if (::lseek(fd, 0, SEEK_CUR) < 0) {
    const int pipe = fd;
    try {
      fd = copy_to_temporary_file(pipe, path);
    } catch (...) {
      ::close(pipe);
      throw;
    }
    ::close(pipe);
  }
  std::unique_ptr<TextReader> reader(new TextReader());
  reader->fd_ = fd;
  reader->path_ = path;
  reader->identity_ = identity_of(status);
  reader->size_ = chunk_size > 0 ? chunk_size : default_chunk_size;
  reader->buffer_.resize(reader->size_ + page);
  // Reads into a buffer that begins on a page go fastest.
  const auto address = reinterpret_cast<std::uintptr_t>(reader->buffer_.data());
  reader->base_ = static_cast<std::size_t>(-address & (page - 1));
  return reader;
}

std::unique_ptr<TextReader> TextReader::from_text(std::string text) {
  std::unique_ptr<TextReader> reader(new TextReader());
  reader->in_memory_ = true;
  reader->text_ = std::move(text);
  reader->make_text();
  reader->rewind();
  return reader;
}

std::size_t TextReader::characters(char* data, std::size_t size) {
  if (reading_ == Reading::text) return text_mode(data, size, ended_);
  const std::size_t kept = up_to_nul(data, size, nul_met_);
  ended_ = ended_ || nul_met_;
  return kept;
}

void TextReader::make_text() {
  nul_met_ = false;
  buffer_.assign(text_.begin(), text_.end());
  buffer_.resize(characters(buffer_.data(), buffer_.size()));
}

void TextReader::read_as(Reading reading) {
  if (reading == reading_) return;
  reading_ = reading;
  if (in_memory_) make_text();
  rewind();
}

TextReader::~TextReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool TextReader::fill() {
  // Once the end has been met, the file is not read again until `rewind`. At the end the
  // position stays behind the last character, where `seek` finds the end again.
  while (!ended_ && !in_memory_) {
    const ssize_t got = read_some(fd_, data(), size_);
    if (got < 0) read_failed();
    if (got == 0) break;
    ++fill_count_;  // the characters at hand are others now
    anchor_ = file_offset_;
    file_offset_ += static_cast<std::uint64_t>(got);
    pos_ = 0;
    end_ = characters(data(), static_cast<std::size_t>(got));
    if (end_ > 0) return true;
  }
  ended_ = true;
  return false;
}

int TextReader::get_slow() {
  if (!fill()) return end_of_file;
  return static_cast<unsigned char>(data()[pos_++]);
}

void TextReader::rewind() {
  ended_ = false;
  pos_ = 0;
  if (in_memory_) {
    // The text in memory is made once: where it ends, and whether at a NUL, stays known.
    end_ = buffer_.size();
    return;
  }
  end_ = 0;
  nul_met_ = false;
  ++fill_count_;
  anchor_ = file_offset_ = 0;
  // A rewind that failed would read on from the wrong place, so it counts as a read error.
  if (::lseek(fd_, 0, SEEK_SET) != 0) read_failed();
}

void TextReader::seek(const TextPosition& at) {
  if (in_memory_) {
    ended_ = false;
    end_ = buffer_.size();
    pos_ = std::min<std::uint64_t>(at.taken, end_);
    return;
  }
  // A place among the characters at hand is reached without reading them again: the
  // statements that a search visits one after the other mostly lie in the same read.
  if (at.anchor == anchor_ && at.taken <= end_) {
    pos_ = at.taken;
    return;
  }
  rewind();
  if (at.anchor > 0) {
    const auto offset = static_cast<off_t>(at.anchor);
    if (::lseek(fd_, offset, SEEK_SET) != offset) read_failed();
    anchor_ = file_offset_ = at.anchor;
  }
  // The characters are counted again from the anchor, however the reads divide them.
  for (std::uint64_t left = at.taken; left > 0;) {
    if (ahead().empty() && !fill()) return;
    const std::size_t step = std::min<std::uint64_t>(left, ahead().size());
    take(step);
    left -= step;
  }
}

void TextReader::seek_byte(std::uint64_t offset) {
  // Read as bytes, the characters at hand are the bytes of the file from the anchor on, and
  // those of a text in memory are counted from its start.
  if (in_memory_) {
    seek({0, offset});
  } else if (offset >= anchor_ && offset - anchor_ <= end_) {
    seek({anchor_, offset - anchor_});
  } else {
    seek({offset, 0});
  }
}

FileStamp TextReader::stamp() const {
  if (in_memory_) return FileStamp{{}, static_cast<std::int64_t>(buffer_.size()), 0, 0, 0, 0, true};
  struct stat status {};
  if (::fstat(fd_, &status) != 0) return {};
  return FileStamp{identity_of(status),        status.st_size,
                   status.st_mtim.tv_sec,      status.st_mtim.tv_nsec,
                   status.st_ctim.tv_sec,      status.st_ctim.tv_nsec,
                   false};
}

bool TextReader::read_in_one_piece() const {
  const FileStamp now = stamp();
  return now.size >= 0 && static_cast<std::uint64_t>(now.size) <= size_;
}

void TextReader::read_failed() const {
  throw FatalError("\nCouldn't read file " + path_ + "\n", exit_failure);
}

std::unique_ptr<TextWriter> TextWriter::open(const std::string& path, Mode mode) {
  // Every write goes to the end, where the length taken before it says where to cut back.
  const int flags =
      O_WRONLY | O_CREAT | O_CLOEXEC | O_APPEND | (mode == Mode::create ? O_TRUNC : 0);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<TextWriter>(new TextWriter(fd, S_ISREG(status.st_mode)));
}

TextWriter::~TextWriter() { close(); }

TextWriter::Written TextWriter::write(std::string_view text) {
  if (fd_ < 0 || failed_) return Written::nothing;
  // The stored form is made before anything is written: running out of memory on the way
  // leaves the file as it was.
  const auto line_feeds = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  std::string stored;
  stored.reserve(text.size() + line_feeds);
  for (const char ch : text) {
    if (ch == '\n') stored.push_back('\r');
    stored.push_back(ch);
  }
  const EndingSignalsHeld held;
  struct stat before {};
  const bool length_known = regular_ && ::fstat(fd_, &before) == 0;
  last_written_.reset();
  const std::size_t put = write_all(fd_, stored);
  if (put == stored.size()) {
    // Every write goes to the end (O_APPEND), which is where the length taken before it was.
    if (length_known) {
      const auto start = static_cast<std::uint64_t>(before.st_size);
      last_written_ = Span{start, start + stored.size()};
    }
    return Written::whole;
  }
  failed_ = true;
  if (put == 0 || (length_known && cut_to(before.st_size))) return Written::nothing;
  return Written::part;
}

TextWriter::Cut TextWriter::cut_off(const Span& span) {
  // A signal that comes during the cut takes effect once it is made: the file then ends
  // between two whole texts either way.
  const EndingSignalsHeld held;
  struct stat now {};
  if (fd_ < 0 || failed_ || !regular_ || ::fstat(fd_, &now) != 0 ||
      static_cast<std::uint64_t>(now.st_size) != span.end || span.start > span.end) {
    return Cut::changed;
  }
  if (!cut_to(static_cast<off_t>(span.start))) return Cut::refused;
  last_written_.reset();
  return Cut::done;
}

bool TextWriter::cut_to(off_t length) const { return ::ftruncate(fd_, length) == 0; }

bool TextWriter::close() {
  if (fd_ < 0) return true;
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  return closed;
}

}  // namespace tablewright
