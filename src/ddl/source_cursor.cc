#include "ddl/source_cursor.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tablewright::ddl {
namespace {

// Sixteen characters at a time, in vector registers where the machine has them: every
// comparison gives 0 or -1 in each byte.
using Bytes = signed char __attribute__((vector_size(16)));
constexpr std::size_t block_size = 64;

// Bit i of the result is set when byte i of `bytes` is -1.
std::uint64_t bits_of(Bytes bytes) {
#if defined(__SSE2__)
  return static_cast<std::uint16_t>(_mm_movemask_epi8(reinterpret_cast<__m128i>(bytes)));
#else
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < sizeof bytes; ++i) bits |= std::uint64_t{bytes[i] != 0} << i;
  return bits;
#endif
}

// Where the stops, the line feeds and the continuation bytes of UTF-8 stand among 64 characters.
struct Block {
  std::uint64_t stops = 0;
  std::uint64_t line_feeds = 0;
  std::uint64_t continuations = 0;
};

Block block_at(const char* characters, const ByteSet& stop, std::size_t listed) {
  static_assert(ByteSet::spread_width == sizeof(Bytes));
  Block block;
  for (std::size_t at = 0; at < block_size; at += sizeof(Bytes)) {
    Bytes bytes;
    std::memcpy(&bytes, characters + at, sizeof bytes);
    Bytes hit{};
    for (std::size_t i = 0; i < listed; ++i) {
      Bytes member;
      std::memcpy(&member, stop.spread() + i * sizeof(Bytes), sizeof member);
      hit |= bytes == member;
    }
    block.stops |= bits_of(hit) << at;
    block.line_feeds |= bits_of(bytes == '\n') << at;
    // As signed bytes, 0x80 to 0xBF are -128 to -65.
    block.continuations |= bits_of(bytes < -64) << at;
  }
  return block;
}

// The bits set in `bits`, without the call that std::popcount makes on machines that may lack
// the instruction.
std::size_t bits_set(std::uint64_t bits) {
  bits -= (bits >> 1) & 0x5555555555555555;
  bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
  bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
  return static_cast<std::size_t>((bits * 0x0101010101010101) >> 56);
}

}  // namespace

void ByteSet::add(unsigned char c) {
  if (member_[c]) return;
  member_[c] = true;
  if (count_ < max_listed) {
    listed_[count_] = static_cast<char>(c);
    std::memset(spread_.data() + count_ * spread_width, c, spread_width);
  }
  ++count_;
}

ByteSet ByteSet::complement() const {
  ByteSet set;
  for (int c = 0; c < 256; ++c) {
    if (!member_[static_cast<unsigned char>(c)]) set.add(static_cast<unsigned char>(c));
  }
  return set;
}

ByteSet byte_set(std::string_view bytes) {
  ByteSet set;
  for (const char c : bytes) set.add(static_cast<unsigned char>(c));
  return set;
}

void SourceCursor::rewind() {
  file_.rewind();
  look_.clear();
  look_pos_ = 0;
  line_ = 1;
  column_ = 1;
  last_ = before_last_ = '\n';
}

int SourceCursor::peek_slow(std::size_t ahead) {
  while (look_.size() - look_pos_ <= ahead) {
    const int c = file_.get();
    if (c == end_of_file) return end_of_file;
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
    if (c == end_of_file) return end_of_file;
  }
  count(static_cast<unsigned char>(c));
  return c;
}

void SourceCursor::skip(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) get();
}

int SourceCursor::scan_until(const ByteSet& stop, std::string* kept) {
  while (look_pos_ < look_.size()) {
    const int c = peek();
    if (stop[static_cast<unsigned char>(c)]) return c;
    if (kept != nullptr) kept->push_back(static_cast<char>(c));
    get();
  }
  for (;;) {
    const std::string_view ahead = file_.ahead();
    // One pass: the stop, the line feeds, and the continuation bytes since the last of them.
    std::size_t i = 0;
    std::size_t line_begin = 0;
    std::size_t continuations = 0;
    int lines = 0;
    bool stopped = false;
    // A set of few bytes is looked for 64 characters at a time; the rest one by one.
    const std::size_t listed = stop.listed().size();
    while (listed > 0 && !stopped && i + block_size <= ahead.size()) {
      const Block block = block_at(ahead.data() + i, stop, listed);
      stopped = block.stops != 0;
      const std::uint64_t before_stop = stopped ? (block.stops & (~block.stops + 1)) - 1 : ~0ULL;
      const std::uint64_t line_feeds = block.line_feeds & before_stop;
      const std::uint64_t continuing = block.continuations & before_stop;
      if (line_feeds != 0) {
        const int last_feed = 63 - std::countl_zero(line_feeds);
        lines += static_cast<int>(bits_set(line_feeds));
        line_begin = i + static_cast<std::size_t>(last_feed) + 1;
        continuations = bits_set(continuing >> last_feed >> 1);
      } else {
        continuations += bits_set(continuing);
      }
      i += stopped ? static_cast<std::size_t>(std::countr_zero(block.stops)) : block_size;
    }
    for (; !stopped && i < ahead.size(); ++i) {
      const auto c = static_cast<unsigned char>(ahead[i]);
      if (stop[c]) break;
      if (c == '\n') {
        ++lines;
        line_begin = i + 1;
        continuations = 0;
      } else {
        continuations += (c & 0xC0) == 0x80 ? 1 : 0;
      }
    }
    if (i > 0) {
      const int characters = static_cast<int>(i - line_begin - continuations);
      if (lines > 0) {
        line_ += lines;
        column_ = 1 + characters;
      } else {
        column_ += characters;
      }
      before_last_ = i >= 2 ? static_cast<unsigned char>(ahead[i - 2]) : last_;
      last_ = static_cast<unsigned char>(ahead[i - 1]);
      if (kept != nullptr) kept->append(ahead.data(), i);
      file_.take(i);
    }
    if (i < ahead.size()) return static_cast<unsigned char>(ahead[i]);
    if (!file_.fill()) return end_of_file;
  }
}

}  // namespace tablewright::ddl
