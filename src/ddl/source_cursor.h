#pragma once

#include "platform/byte_set.h"
#include "platform/text_file.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright::ddl {

/// A place in the text: line and column (in characters of UTF-8), both from 1.
struct Place {
  int line = 1;
  int column = 1;
};

/// A place in a dump that a reader can go back to: how many characters came before it, which
/// is its byte in the file, as the dump is read byte for byte.
struct SourcePlace {
  std::uint64_t offset = 0;
};

/// The characters of a dump with their offset (the characters taken since the start), lookahead
/// of any length, and a fast scan. The line and column of an offset are counted only when asked
/// for, which is when a message names them. The dump is read byte for byte, as the servers'
/// clients read it; a NUL byte, which no client passes on to its server as part of a statement,
/// ends the run where it is met.
class SourceCursor {
 public:
  static constexpr int end_of_file = TextReader::end_of_file;

  /// Reads `file` as bytes, from where it stands when it is read so already (else from its
  /// start); `path` names it in messages.
  SourceCursor(TextReader& file, std::string path);

  /// Goes back to the first character of the file, offset 0.
  void rewind();

  /// The character `ahead` places after the next one (0: the next one), or `end_of_file`.
  int peek(std::size_t ahead = 0) {
    if (look_pos_ == look_.size()) {
      const std::string_view buffered = file_.ahead();
      if (ahead < buffered.size()) return static_cast<unsigned char>(buffered[ahead]);
    }
    return peek_slow(ahead);
  }
  /// The characters from the next one on that the read buffer holds: perhaps
  /// none, and perhaps fewer than are left in the file.
  [[nodiscard]] std::string_view buffered() const {
    return look_pos_ == look_.size() ? file_.ahead() : std::string_view();
  }
  /// Takes the next character, or returns `end_of_file`.
  int get();
  /// Takes the next `count` characters (which `peek` has shown).
  void skip(std::size_t count);
  /// Takes the next `count` characters of those that `buffered` shows, at once.
  void take_buffered(std::size_t count) {
    const std::string_view ahead = file_.ahead();
    offset_ += count;
    remember(ahead.data() + count, count);
    file_.take(count);
  }

  /// Takes characters up to the first one in `stop` and returns it, left untaken; or
  /// `end_of_file`. When `kept` is not null the characters taken are appended to it while it
  /// holds fewer than `keep_at_most` bytes; those after are taken unkept.
  int scan_until(const ByteSet& stop, std::string* kept = nullptr,
                 std::size_t keep_at_most = std::string::npos);

  /// Takes everything up to and including the next `close`; false, with everything taken,
  /// when the file ends before one.
  bool pass_to(char close);

  /// The place of the next character, for `seek`.
  [[nodiscard]] SourcePlace place() const { return {offset_}; }
  /// Goes back to a place that `place` gave while the file was as it is now.
  void seek(const SourcePlace& at);

  /// The offset of the next character.
  [[nodiscard]] std::uint64_t offset() const { return offset_; }
  /// The line and column of `offset`, read anew from the start of the file; the cursor then
  /// stands at `offset` (or at the end, when the file is shorter).
  Place place_of(std::uint64_t offset);
  /// The lines of `offsets`, which go up, read anew from the start of the file in one pass;
  /// the cursor then stands at the last.
  std::vector<int> lines_of(std::span<const std::uint64_t> offsets);
  /// The name of the file in messages.
  [[nodiscard]] const std::string& path() const { return path_; }
  /// Ends the run: "FILE:LINE:COLUMN: MESSAGE" at the character of `offset`.
  [[noreturn]] void fail_at(std::uint64_t offset, std::string_view message);

  /// The last character taken, or a line feed at the start of the file.
  [[nodiscard]] int last() const { return static_cast<int>(recent_ & 0xFF); }
  /// The last three characters taken, the last one in the lowest byte, line feeds standing for
  /// those before the start of the file; the highest byte is left over.
  [[nodiscard]] std::uint32_t recent() const { return recent_; }

 private:
  int peek_slow(std::size_t ahead);
  /// Takes the characters up to `offset`, counting their lines and columns on from `place`.
  void count_to(std::uint64_t offset, Place& place);
  // `scan_until`, made once for a scan that keeps nothing and once for one that keeps.
  template <bool keeping>
  int scan(const ByteSet& stop, std::string* kept, std::size_t keep_at_most);
  // The end of the text, `pending` characters after the offset: the end of the file, or a NUL
  // byte, which ends the run.
  int text_end(std::size_t pending = 0);
  void count(unsigned char c) {
    ++offset_;
    recent_ = recent_ << 8 | c;
  }
  // Shifts the last three (or fewer) of the `count` characters taken before `end` into
  // `recent_`.
  void remember(const char* end, std::size_t count);
  // Where the first byte of `stop` stands in `ahead`, which begins at the offset, or its size;
  // from what the last scan saw of the same set where it tells.
  std::size_t next_stop(std::string_view ahead, const ByteSet& stop);
  // Forgets what the last scan saw, for a file read anew.
  void forget_seen() { seen_count_ = 0; }

  // Line feeds, as before the start of the file.
  static constexpr std::uint32_t no_recent = 0x0A0A0A0A;

  TextReader& file_;
  std::string path_;
  std::string look_;  // characters read from the file but not taken yet
  std::size_t look_pos_ = 0;
  std::uint64_t offset_ = 0;
  std::uint32_t recent_ = no_recent;
  // The members of the set `seen_set_` that the last scan saw after the stop it found: bit i
  // for the character at offset `seen_from_ + i`, for i below `seen_count_`.
  NibbleSet seen_set_;
  std::uint64_t seen_from_ = 0;
  std::uint64_t seen_bits_ = 0;
  std::size_t seen_count_ = 0;
};

}  // namespace tablewright::ddl
