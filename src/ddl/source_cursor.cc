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

int SourceCursor::peek(std::size_t ahead) {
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
    std::size_t i = 0;
    for (; i < ahead.size(); ++i) {
      const auto c = static_cast<unsigned char>(ahead[i]);
      if (stop[c]) break;
      count(c);
    }
    if (kept != nullptr) kept->append(ahead.data(), i);
    file_.take(i);
    if (i < ahead.size()) return static_cast<unsigned char>(ahead[i]);
    if (!file_.fill()) return end_of_file;
  }
}

}  // namespace tablewright::ddl
