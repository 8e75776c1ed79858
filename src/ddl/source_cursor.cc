/*
 * Hands out a dump's bytes one at a time or in bulk runs, keeping the offset and the last bytes
 * taken in step with what has left the TextReader. Bytes come from two places: `look_`, filled
 * when a peek reaches past the read buffer, and then the reader's own buffer, so the scans drain
 * `look_` before they touch the buffer. Bulk steps add to `offset_`, remember the tail and only
 * then take from the reader. Lines and columns are not tracked on the way; an error or a query for
 * them rewinds and counts from the start.
 */
#include "ddl/source_cursor.h"

#include "platform/fatal_error.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

namespace tablewright::ddl {
SourceCursor::SourceCursor(TextReader& file, std::string path)
    : file_(file), path_(std::move(path)) {
  file_.read_as(TextReader::Reading::bytes);
}

// `pending` is the number of characters read into `look_` but not taken, so that the message names
// the NUL's own offset and not the cursor's.
int SourceCursor::text_end(std::size_t pending) {
  if (file_.ended_at_nul()) {
    fail_at(offset_ + pending, "a NUL byte, which the server's client does not pass on");
  }
  return end_of_file;
}

void SourceCursor::rewind() {
  file_.rewind();
  look_.clear();
  look_pos_ = 0;
  offset_ = 0;
  recent_ = no_recent;
  forget_seen();
}

void SourceCursor::seek(const SourcePlace& at) {
  file_.seek_byte(at.offset);
  look_.clear();
  look_pos_ = 0;
  offset_ = at.offset;
  recent_ = no_recent;
  forget_seen();
}

// Reads until `look_` holds `ahead` + 1 untaken characters: with none held, a peek at 2 reads
// three. At the end, those already read stay there for `get`.
int SourceCursor::peek_slow(std::size_t ahead) {
  while (look_.size() - look_pos_ <= ahead) {
    const int c = file_.get();
    if (c == end_of_file) return text_end(look_.size() - look_pos_);
    look_.push_back(static_cast<char>(c));
  }
  return static_cast<unsigned char>(look_[look_pos_ + ahead]);
}

int SourceCursor::get() {
  int c = 0;
  if (look_pos_ < look_.size()) {
    c = static_cast<unsigned char>(look_[look_pos_++]);
    if (look_pos_ == look_.size()) {
      look_.clear();
      look_pos_ = 0;
    }
  } else {
    c = file_.get();
    if (c == end_of_file) return text_end();
  }
  count(static_cast<unsigned char>(c));
  return c;
}

void SourceCursor::skip(std::size_t count) {
  if (count <= buffered().size()) {
    take_buffered(count);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) get();
}

void SourceCursor::remember(const char* end, std::size_t count) {
  const auto byte = [end](std::ptrdiff_t back) -> std::uint32_t {
    return static_cast<unsigned char>(end[-back]);
  };
  // Three or more replace all that was remembered; fewer are shifted in behind the older ones, so
  // after "abc" taking "d" leaves "bcd" in the low bytes.
  if (count >= 3) {
    recent_ = byte(3) << 16 | byte(2) << 8 | byte(1);
    return;
  }
  for (auto back = static_cast<std::ptrdiff_t>(count); back > 0; --back) {
    recent_ = recent_ << 8 | byte(back);
  }
}

// After a stop at offset 100, `seen_from_` is 101. With bits 0b1000 and a count of 20, a call at
// 101 answers 3 without searching, then keeps 16 characters from 105 on. As no bits are left, a
// call at 105 starts its search at 121. A different set or an offset outside the window searches
// from the beginning.
std::size_t SourceCursor::next_stop(std::string_view ahead, const ByteSet& stop) {
  std::size_t known = 0;  // characters from the offset on that are surely no stop
  if (offset_ >= seen_from_ && offset_ - seen_from_ < seen_count_ &&
      std::memcmp(&seen_set_, &stop.nibbles(), sizeof seen_set_) == 0) {
    const auto passed = static_cast<std::size_t>(offset_ - seen_from_);
    const std::uint64_t bits = seen_bits_ >> passed;
    const std::size_t left = seen_count_ - passed;
    if (bits == 0) {
      known = std::min(left, ahead.size());
    } else if (const auto i = static_cast<std::size_t>(std::countr_zero(bits)); i < ahead.size()) {
      seen_from_ = offset_ + i + 1;
      // Two shifts, as a single one by `i` + 1 would be undefined for `i` = 63.
      seen_bits_ = bits >> i >> 1;
      seen_count_ = left - i - 1;
      return i;
    }
  }
  const FirstMember found = first_member_in(ahead.substr(known), stop);
  seen_set_ = stop.nibbles();
  seen_from_ = offset_ + known + found.at + 1;
  seen_bits_ = found.after;
  seen_count_ = found.seen;
  return known + found.at;
}

int SourceCursor::scan_until(const ByteSet& stop, std::string* kept, std::size_t keep_at_most) {
  return kept == nullptr ? scan<false>(stop, nullptr, 0) : scan<true>(stop, kept, keep_at_most);
}

template <bool keeping>
int SourceCursor::scan(const ByteSet& stop, std::string* kept, std::size_t keep_at_most) {
  while (look_pos_ < look_.size()) {
    const int c = peek();
    if (stop[static_cast<unsigned char>(c)]) return c;
    if constexpr (keeping) {
      if (kept->size() < keep_at_most) kept->push_back(static_cast<char>(c));
    }
    get();
  }
  for (;;) {
    const std::string_view ahead = file_.ahead();
    const std::size_t i = next_stop(ahead, stop);
    if (i > 0) {
      offset_ += i;
      remember(ahead.data() + i, i);
      if constexpr (keeping) {
        // The inner minimum keeps the subtraction from wrapping when `kept` already holds more
        // than the limit.
        const std::size_t room = keep_at_most - std::min(keep_at_most, kept->size());
        kept->append(ahead.data(), std::min(i, room));
      }
      file_.take(i);
    }
    // The view is read after `take`, which must therefore leave the buffered bytes in place until
    // `fill`.
    if (i < ahead.size()) return static_cast<unsigned char>(ahead[i]);
    if (!file_.fill()) return text_end();
  }
}

bool SourceCursor::pass_to(char close) {
  while (look_pos_ < look_.size()) {
    if (get() == static_cast<unsigned char>(close)) return true;
  }
  for (;;) {
    const std::string_view ahead = file_.ahead();
    const auto* found = static_cast<const char*>(std::memchr(ahead.data(), close, ahead.size()));
    const std::size_t taken =
        found == nullptr ? ahead.size() : static_cast<std::size_t>(found - ahead.data()) + 1;
    if (taken > 0) {
      offset_ += taken;
      remember(ahead.data() + taken, taken);
      file_.take(taken);
    }
    if (found != nullptr) return true;
    if (!file_.fill()) {
      // Called for its failure on a NUL byte; at a plain end of file it just returns.
      text_end();
      return false;
    }
  }
}

Place SourceCursor::place_of(std::uint64_t offset) {
  rewind();
  Place place;
  count_to(offset, place);
  return place;
}

std::vector<int> SourceCursor::lines_of(std::span<const std::uint64_t> offsets) {
  rewind();
  Place place;
  std::vector<int> lines;
  lines.reserve(offsets.size());
  for (const std::uint64_t offset : offsets) {
    count_to(offset, place);
    lines.push_back(place.line);
  }
  return lines;
}

// Reads the reader directly, so `look_` must be empty, as `rewind` leaves it. An offset already
// passed counts nothing, which is why `lines_of` needs ascending offsets; equal ones give the same
// line.
void SourceCursor::count_to(std::uint64_t offset, Place& place) {
  while (offset_ < offset) {
    std::string_view ahead = file_.ahead();
    if (ahead.empty()) {
      // Stops without `text_end`, which would call `fail_at` and so come back here.
      if (!file_.fill()) break;
      continue;
    }
    ahead = ahead.substr(0, static_cast<std::size_t>(
                                std::min<std::uint64_t>(ahead.size(), offset - offset_)));
    for (const char c : ahead) {
      if (c == '\n') {
        ++place.line;
        place.column = 1;
      } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        ++place.column;  // a continuation byte of UTF-8 is no new character
      }
    }
    offset_ += ahead.size();
    file_.take(ahead.size());
  }
}

void SourceCursor::fail_at(std::uint64_t offset, std::string_view message) {
  const Place place = place_of(offset);
  throw FatalError(path_ + ":" + std::to_string(place.line) + ":" + std::to_string(place.column) +
                       ": " + std::string(message) + "\n",
                   exit_failure);
}

}  // namespace tablewright::ddl
