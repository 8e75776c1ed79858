#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright {

/// Which file a path names: device and inode.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool known = false;

  /// Whether both are known and name one file.
  [[nodiscard]] bool same_as(const FileIdentity& other) const {
    return known && other.known && device == other.device && inode == other.inode;
  }
  bool operator==(const FileIdentity&) const = default;
};

/// The identity of the file at `path`, unknown when it does not exist.
FileIdentity identify(const std::string& path);
/// Whether `path` names a regular file, not a directory, a device or a pipe.
bool names_regular_file(const std::string& path);
/// Whether `path` names a regular file now that is not `opened`, as when the file that was
/// opened has been replaced by another one renamed onto its path.
bool replaced(const std::string& path, const FileIdentity& opened);
/// The identity of standard output when it is a regular file, unknown otherwise.
FileIdentity identify_standard_output();

/// What the system says of an open file at one moment: any change of its content changes one of
/// these. `fixed` marks text held in memory, which never changes.
struct FileStamp {
  FileIdentity identity;
  std::int64_t size = 0;
  std::int64_t modified_seconds = 0;
  std::int64_t modified_nanoseconds = 0;
  std::int64_t changed_seconds = 0;  ///< the inode's change time, which no one can set back
  std::int64_t changed_nanoseconds = 0;
  bool fixed = false;
  bool operator==(const FileStamp&) const = default;
};

/// A place in a text file that a reader can go back to: the byte offset in the file where the
/// read that brought the characters at hand began, and how many of those characters (carriage
/// returns dropped) were taken. It stays right across any carriage returns before it.
struct TextPosition {
  std::uint64_t anchor = 0;
  std::uint64_t taken = 0;
  bool operator==(const TextPosition&) const = default;
};

/// A text file read the way the schema readers expect: carriage returns are dropped, the first
/// Ctrl-Z byte ends the file, one character can be pushed back and the file can be rewound.
/// Read as bytes instead, every byte is kept as it is and the first NUL ends the text.
/// A file that cannot be rewound (a pipe) is copied once, at open, into an unnamed temporary file.
class TextReader {
 public:
  static constexpr int end_of_file = -1;

  /// How the bytes of the file become its characters.
  enum class Reading {
    text,   ///< carriage returns dropped, the first Ctrl-Z ends the text
    bytes,  ///< every byte as it is, the first NUL ends the text
  };

  /// How much of the file one read takes, unless `open` is told otherwise.
  static constexpr std::size_t default_chunk_size = std::size_t{128} * 1024;

  /// Opens `path` for reading, `chunk_size` bytes at a time; nullptr when it cannot be opened
  /// or is a directory. A pipe that cannot be read or copied to its end is fatal.
  static std::unique_ptr<TextReader> open(const std::string& path,
                                          std::size_t chunk_size = default_chunk_size);
  /// A reader over text held in memory, for tests and in-process runs.
  static std::unique_ptr<TextReader> from_text(std::string text);

  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader();

  /// The next character (0 to 255), or `end_of_file`; the end stays until `rewind`.
  /// A read error is fatal.
  int get() {
    if (pos_ < end_) return static_cast<unsigned char>(data()[pos_++]);
    return get_slow();
  }

  /// Makes the next `get` return the character that the last `get` returned.
  /// Only valid right after a `get` that returned a character.
  void unget() { --pos_; }

  /// Goes back to the first byte of the file.
  void rewind();

  /// Reads the file by `reading` from now on; a change goes back to the first byte.
  void read_as(Reading reading);
  /// Whether the text, read as bytes, ends at a NUL byte rather than at the end of the file:
  /// known once the end has been met.
  [[nodiscard]] bool ended_at_nul() const { return nul_met_; }

  /// The characters read ahead and not taken yet, as `get` would return them: carriage returns
  /// are already dropped and the text ends before its first Ctrl-Z. Empty when the next
  /// character has to come from the file (see `fill`).
  [[nodiscard]] std::string_view ahead() const {
    return {data() + pos_, end_ - pos_};
  }
  /// How many characters right before `ahead()` are still held: they may be looked at again.
  [[nodiscard]] std::size_t held_behind() const { return pos_; }
  /// Takes the first `count` characters of `ahead()`, as that many calls of `get` would.
  void take(std::size_t count) { pos_ += count; }
  /// Reads on once `ahead()` is empty; false at the end of the file. A read error is fatal.
  bool fill();
  /// Counts the reads of `fill` that brought characters and the rewinds of a file: while it
  /// stays the same, so do the characters that `ahead()` showed, wherever the reading position
  /// has moved among them.
  [[nodiscard]] std::uint64_t fill_count() const { return fill_count_; }

  /// The identity of the file that was opened (unknown for text in memory).
  [[nodiscard]] const FileIdentity& identity() const { return identity_; }

  /// Where the reading stands, for `seek`.
  [[nodiscard]] TextPosition position() const { return {anchor_, pos_}; }
  /// Goes back to a position that `position` gave while the file was as it is now; at the end
  /// of the file when the file is shorter. A read error is fatal.
  void seek(const TextPosition& at);
  /// For a file read as bytes: goes to the byte at `offset`, one that the text reached (it
  /// ends at the first NUL), as `seek` goes to a position; at the end of the file when the
  /// file is shorter. A read error is fatal.
  void seek_byte(std::uint64_t offset);
  /// The file as it is now (for a pipe: its copy); unknown when the system cannot say.
  [[nodiscard]] FileStamp stamp() const;
  /// Whether the whole file, as it is now, comes in with one read: an index of it saves nothing.
  [[nodiscard]] bool read_in_one_piece() const;

 private:
  TextReader() = default;
  int get_slow();
  [[noreturn]] void read_failed() const;
  // The characters of `size` bytes read at `data`, made in place by the reading; their count.
  std::size_t characters(char* data, std::size_t size);
  // Makes the characters of the text in memory.
  void make_text();

  int fd_ = -1;
  std::string path_;
  bool in_memory_ = false;
  std::string text_;  // the text in memory as it was handed over
  Reading reading_ = Reading::text;
  bool ended_ = false;
  bool nul_met_ = false;
  [[nodiscard]] const char* data() const { return buffer_.data() + base_; }
  char* data() { return buffer_.data() + base_; }
  std::vector<char> buffer_;
  std::size_t base_ = 0;  // where in the buffer the text begins
  std::size_t size_ = 0;  // how much one read takes
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  std::uint64_t fill_count_ = 0;
  std::uint64_t anchor_ = 0;       // where in the file the characters at hand were read
  std::uint64_t file_offset_ = 0;  // where the next read begins
  FileIdentity identity_;
};

/// A text file written the way the output file is stored: every line feed becomes carriage
/// return and line feed. Each text handed to `write` reaches the file whole or not at all, and
/// nothing is held back: whatever ends the run, the file holds every whole text written. A text
/// written whole can be cut off again, by the same cut that takes back a failed write.
class TextWriter {
 public:
  enum class Mode { create, append };
  /// What a `write` left in the file.
  enum class Written {
    whole,    ///< all of the text
    nothing,  ///< the write failed; the file is as it was before
    part,     ///< the write failed part way, and the part written could not be cut off
  };
  /// Where a whole write put its text: the file's bytes from `start` up to `end`.
  struct Span {
    std::uint64_t start = 0;
    std::uint64_t end = 0;
  };
  /// What a `cut_off` did.
  enum class Cut {
    done,     ///< the file ends where the text began
    changed,  ///< the file no longer ends where the text ended: nothing was cut
    refused,  ///< the system refused the cut: the file is as it was
  };

  /// Opens `path` for writing (mode "w" creates or empties, mode "a" appends); nullptr on failure.
  static std::unique_ptr<TextWriter> open(const std::string& path, Mode mode);

  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  /// Closes the file, writing nothing more.
  ~TextWriter();

  /// Writes `text` with its line ends translated and hands it to the system at once, while the
  /// signals that end the program wait. When a write fails part way, the file is cut back to
  /// its length before. Once a write has failed, no later one writes anything.
  Written write(std::string_view text);
  /// Where the last write put its text, when it wrote it whole into a regular file (nothing
  /// else can be cut back) and no `cut_off` came since; nullopt otherwise.
  [[nodiscard]] std::optional<Span> last_written() const { return last_written_; }
  /// Cuts `span` off the end of the file again (a `last_written` of this writer), while the
  /// signals that end the program wait, as `write` does: only when the file still ends where
  /// `span` ends, so that nothing that another program added after it is lost. A cut that the
  /// system refuses leaves the file as it was, and later writes go on as before.
  Cut cut_off(const Span& span);
  /// Closes the file; false when that fails.
  bool close();

 private:
  TextWriter(int fd, bool regular) : fd_(fd), regular_(regular) {}
  // Cuts the file back to `length`: the one cut, of a failed write and of `cut_off`.
  [[nodiscard]] bool cut_to(off_t length) const;

  int fd_;
  bool regular_;         // a regular file, which can be cut back
  bool failed_ = false;  // a write has failed: where the file ends is no longer known for sure
  std::optional<Span> last_written_;
};

}  // namespace tablewright
