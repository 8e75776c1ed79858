#include "ddl/source_cursor.h"

namespace tablewright::ddl {

ByteSet byte_set(std::string_view bytes) {
  ByteSet set{};
  for (const char c : bytes) set[static_cast<unsigned char>(c)] = true;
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
    for (; i < ahead.size(); ++i) {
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
