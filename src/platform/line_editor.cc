#include "platform/line_editor.h"

#include <histedit.h>
#include <unistd.h>

#include <clocale>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright {
namespace {

// How many answers of this run the editor keeps for recall.
constexpr int history_size = 500;

// The longest start that every one of `names` shares.
std::string_view common_start(const std::vector<std::string_view>& names) {
  std::string_view common = names.front();
  for (const std::string_view name : names) {
    std::size_t same = 0;
    while (same < common.size() && same < name.size() && common[same] == name[same]) ++same;
    common = common.substr(0, same);
  }
  return common;
}

// Whether the character type locale decodes a character beyond ASCII, in UTF-8 or in a
// single-byte set.
bool decodes_beyond_ascii() {
  wchar_t decoded = 0;
  std::mbstate_t state{};
  if (std::mbrtowc(&decoded, "\xC3\xA9", 2, &state) == 2) return true;
  state = std::mbstate_t{};
  return std::mbrtowc(&decoded, "\xE9", 1, &state) == 1;
}

// The editor decodes what is typed by the character type locale and drops whatever does not
// decode, so it reads UTF-8, as today's terminals speak it. The locale is set here, not taken
// from the environment: the program is configured by its command line alone. Without a UTF-8
// locale the plain reader stays, which passes every byte through. Nothing else in the program
// depends on this locale.
bool choose_encoding() {
  return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && decodes_beyond_ascii();
}

// Reads through libedit, one typed line at a time. The editor reads the terminal itself,
// unbuffered, and standard input's own buffer is never used, so no typed character can wait
// where the other reader does not look.
class LineEditor final : public LineSource {
 public:
  LineEditor(EditLine* editline, History* history, std::FILE* out)
      : editline_(editline), history_(history), out_(out) {
    HistEvent event;
    ::history(history_, &event, H_SETSIZE, history_size);
    ::history(history_, &event, H_SETUNIQUE, 1);
    el_set(editline_, EL_CLIENTDATA, this);
    el_set(editline_, EL_EDITOR, "emacs");
    // A signal that ends the run mid-line leaves the terminal as it was found.
    el_set(editline_, EL_SIGNAL, 1);
    el_set(editline_, EL_PROMPT, &LineEditor::prompt_text);
    el_set(editline_, EL_HIST, ::history, history_);
    // The wide form keeps the names as given; the narrow one copies them and never frees them.
    el_wset(editline_, EL_ADDFN, L"tablewright-complete", L"Complete a table or column name",
            &LineEditor::complete);
    el_set(editline_, EL_BIND, "^I", "tablewright-complete", nullptr);
    // No ~/.editrc is read: the program keeps to its command line and its built-in bindings.
  }

  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  ~LineEditor() override {
    el_end(editline_);
    history_end(history_);
  }

  std::optional<std::string> read_line(std::string_view prompt,
                                       Completions* completions) override {
    const bool typed_now = taken_ == typed_.size();
    if (!fill(prompt, completions)) return std::nullopt;
    const std::size_t line_end = typed_.find('\n', taken_);
    const std::size_t stop = line_end == std::string::npos ? typed_.size() : line_end;
    std::string line = typed_.substr(taken_, stop - taken_);
    taken_ = line_end == std::string::npos ? stop : stop + 1;
    if (typed_now && !line.empty()) {
      HistEvent event;
      ::history(history_, &event, H_ENTER, line.c_str());
    }
    return line;
  }

  int read_char(std::string_view prompt) override {
    if (!fill(prompt, nullptr)) return EOF;
    return static_cast<unsigned char>(typed_[taken_++]);
  }

 private:
  // Makes sure a typed character is waiting: what is left of the last line, or a new line
  // typed at `prompt`. Either way the prompt is shown. False once the input has ended, which
  // then stays ended, as a stream's end does.
  bool fill(std::string_view prompt, Completions* completions) {
    if (taken_ < typed_.size()) {
      // An empty prompt may have no characters at all behind it: fwrite must not see that.
      if (!prompt.empty()) std::fwrite(prompt.data(), 1, prompt.size(), out_);
      std::fflush(out_);
      return true;
    }
    if (ended_) return false;
    prompt_.assign(prompt);
    completions_ = completions;
    int count = 0;
    const char* line = el_gets(editline_, &count);
    completions_ = nullptr;
    typed_.clear();
    taken_ = 0;
    if (line == nullptr || count <= 0) {
      ended_ = true;
      return false;
    }
    typed_.assign(line, static_cast<std::size_t>(count));
    return true;
  }

  static LineEditor& of(EditLine* editline) {
    void* self = nullptr;
    el_get(editline, EL_CLIENTDATA, &self);
    return *static_cast<LineEditor*>(self);
  }

  static char* prompt_text(EditLine* editline) { return of(editline).prompt_.data(); }

  static unsigned char complete(EditLine* editline, int /*ch*/) {
    // Nothing may be thrown back through the editor's C frames.
    try {
      return of(editline).complete_word();
    } catch (...) {
      return CC_ERROR;
    }
  }

  // Tab: completes the word before the cursor from the prompt's names as far as they agree,
  // and lists the candidates when they go no further. Where a prompt offers no names, Tab is
  // a character of the answer like any other.
  unsigned char complete_word() {
    if (completions_ == nullptr) return el_insertstr(editline_, "\t") == 0 ? CC_REFRESH : CC_ERROR;
    const LineInfo* info = el_line(editline_);
    const std::string_view before(info->buffer,
                                  static_cast<std::size_t>(info->cursor - info->buffer));
    const std::string_view word = before.substr(before.find_last_of(" \t") + 1);
    const std::vector<std::string_view> matches = matching_names(completions_->names(), word);
    if (matches.empty()) return CC_ERROR;
    const std::string_view common = common_start(matches);
    if (common.size() > word.size()) {
      const std::string rest(common.substr(word.size()));
      return el_insertstr(editline_, rest.c_str()) == 0 ? CC_REFRESH : CC_ERROR;
    }
    if (matches.size() == 1) return CC_NORM;
    std::string list = "\n";
    for (const std::string_view match : matches) {
      list += match;
      list += "  ";
    }
    list += "\n";
    std::fwrite(list.data(), 1, list.size(), out_);
    std::fflush(out_);
    return CC_REDISPLAY;
  }

  EditLine* editline_;
  History* history_;
  std::FILE* out_;
  std::string prompt_;                  // the prompt's last line, for the editor's redisplay
  Completions* completions_ = nullptr;  // what Tab completes from while a line is typed
  std::string typed_;                   // the line typed last, with its line feed
  std::size_t taken_ = 0;               // how much of it the reads have taken
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<LineSource> open_line_editor(std::FILE* in, std::FILE* out, std::FILE* err) {
  if (isatty(fileno(in)) == 0 || isatty(fileno(out)) == 0) return nullptr;
  if (!choose_encoding()) return nullptr;
  EditLine* editline = el_init("tablewright", in, out, err);
  if (editline == nullptr) return nullptr;
  History* history = history_init();
  if (history == nullptr) {
    el_end(editline);
    return nullptr;
  }
  return std::make_unique<LineEditor>(editline, history, out);
}

}  // namespace tablewright
