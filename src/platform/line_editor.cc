#include "platform/line_editor.h"

#include "platform/ending_signals.h"
#include "platform/standard_input.h"

#include <histedit.h>
#include <unistd.h>
#ifdef TABLEWRIGHT_LIBEDIT_SONAME
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tablewright {
namespace {

// The functions of libedit that the editor calls.
struct EditFunctions {
  decltype(&::el_init) init = nullptr;
  decltype(&::el_end) end = nullptr;
  decltype(&::el_set) set = nullptr;
  decltype(&::el_wset) wset = nullptr;
  decltype(&::el_get) get = nullptr;
  decltype(&::el_gets) gets = nullptr;
  decltype(&::el_insertstr) insertstr = nullptr;
  decltype(&::el_line) line = nullptr;
  decltype(&::history_init) history_init = nullptr;
  decltype(&::history_end) history_end = nullptr;
  decltype(&::history) history = nullptr;
};

#ifdef TABLEWRIGHT_LIBEDIT_SONAME
// The function `name` of `library` into `function`; false where the library has none.
template <class Function>
bool take_function(void* library, const char* name, Function& function) {
  void* const found = ::dlsym(library, name);
  static_assert(sizeof found == sizeof function);
  std::memcpy(&function, &found, sizeof function);  // an object pointer made a function's
  return found != nullptr;
}

// The library is loaded only where a run edits its prompts: a run off a terminal, which most
// runs of the program are, does not load it and the libraries it needs. It stays for the run.
std::optional<EditFunctions> load_edit_functions() {
  void* const library = ::dlopen(TABLEWRIGHT_LIBEDIT_SONAME, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  EditFunctions edit;
  const bool all = take_function(library, "el_init", edit.init) &&
                   take_function(library, "el_end", edit.end) &&
                   take_function(library, "el_set", edit.set) &&
                   take_function(library, "el_wset", edit.wset) &&
                   take_function(library, "el_get", edit.get) &&
                   take_function(library, "el_gets", edit.gets) &&
                   take_function(library, "el_insertstr", edit.insertstr) &&
                   take_function(library, "el_line", edit.line) &&
                   take_function(library, "history_init", edit.history_init) &&
                   take_function(library, "history_end", edit.history_end) &&
                   take_function(library, "history", edit.history);
  if (!all) {
    ::dlclose(library);
    return std::nullopt;
  }
  return edit;
}
#else
std::optional<EditFunctions> load_edit_functions() {
  return EditFunctions{&::el_init,   &::el_end,       &::el_set,          &::el_wset,
                       &::el_get,    &::el_gets,      &::el_insertstr,    &::el_line,
                       &::history_init, &::history_end, &::history};
}
#endif

// The library's functions, loaded once, by the first editor opened; nullptr where the library
// cannot be loaded: the plain reader then stays.
const EditFunctions* edit_functions() {
  static const std::optional<EditFunctions> loaded = load_edit_functions();
  return loaded ? &*loaded : nullptr;
}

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
  LineEditor(const EditFunctions& edit, EditLine* editline, History* history, int in_fd,
             std::FILE* out)
      : edit_(edit), editline_(editline), history_(history), in_fd_(in_fd), out_(out) {
    HistEvent event;
    edit_.history(history_, &event, H_SETSIZE, history_size);
    edit_.history(history_, &event, H_SETUNIQUE, 1);
    edit_.set(editline_, EL_CLIENTDATA, this);
    edit_.set(editline_, EL_EDITOR, "emacs");
    // A signal that ends the run mid-line leaves the terminal as it was found.
    edit_.set(editline_, EL_SIGNAL, 1);
    edit_.wset(editline_, EL_GETCFN, &LineEditor::read_char);
    edit_.set(editline_, EL_PROMPT, &LineEditor::prompt_text);
    edit_.set(editline_, EL_HIST, edit_.history, history_);
    // The wide form keeps the names as given; the narrow one copies them and never frees them.
    edit_.wset(editline_, EL_ADDFN, L"tablewright-complete", L"Complete a table or column name",
               &LineEditor::complete);
    edit_.set(editline_, EL_BIND, "^I", "tablewright-complete", nullptr);
    // No ~/.editrc is read: the program keeps to its command line and its built-in bindings.
  }

  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  ~LineEditor() override {
    edit_.end(editline_);
    edit_.history_end(history_);
  }

  std::optional<std::string> read_line(std::string_view prompt, Completions* completions,
                                       bool recall) override {
    // The end of the input stays, as a stream's end does.
    if (ended_) return std::nullopt;
    std::optional<std::string> line = typed_line(prompt, completions);
    if (!line) {
      ended_ = true;
      return line;
    }
    if (recall && !line->empty()) {
      HistEvent event;
      edit_.history(history_, &event, H_ENTER, line->c_str());
    }
    return line;
  }

 private:
  // One line typed at `prompt`, without its line feed; nullopt at the end of the input. A read
  // that was interrupted or found no input yet is made again; any other read error is fatal.
  std::optional<std::string> typed_line(std::string_view prompt, Completions* completions) {
    prompt_.assign(prompt);
    completions_ = completions;
    for (;;) {
      int count = 0;
      const char* typed = edit_.gets(editline_, &count);
      const int error = errno;
      if (typed != nullptr && count > 0) {
        completions_ = nullptr;
        // One line is one answer: a line feed typed inside it (Ctrl-V Ctrl-J) ends it there.
        std::string line(typed, static_cast<std::size_t>(count));
        line.resize(std::min(line.find('\n'), line.size()));
        return line;
      }
      if (count >= 0) {
        completions_ = nullptr;
        return std::nullopt;
      }
      throw_if_interrupted();
      wait_after_read_error(in_fd_, error);
    }
  }

  static LineEditor& of(EditLine* editline) {
    void* self = nullptr;
    edit_functions()->get(editline, EL_CLIENTDATA, &self);  // loaded: an editor is open
    return *static_cast<LineEditor*>(self);
  }

  static char* prompt_text(EditLine* editline) { return of(editline).prompt_.data(); }

  static int read_char(EditLine* editline, wchar_t* typed) {
    return of(editline).next_char(typed);
  }

  // The editor's reading of one typed character: 1 with the character, 0 at the end of the
  // input, -1 with errno on a read error, and -1 with EINTR once a Ctrl-C is noted, also one
  // that came before the read began (the editor's own reader would then wait for a key).
  int next_char(wchar_t* typed) const {
    std::string bytes;  // a character's bytes so far
    for (;;) {
      if (!await_input(in_fd_)) {
        errno = EINTR;
        return -1;
      }
      char byte = 0;
      const ssize_t got = ::read(in_fd_, &byte, 1);
      if (got == 0) return 0;
      if (got < 0) {
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
        return -1;
      }
      bytes.push_back(byte);
      if (decode(bytes, typed)) return 1;
    }
  }

  // Whether `bytes` make a character by the locale, as the editor's own reader decodes them: a
  // byte that begins none is dropped, and a sequence that goes wrong is dropped up to its last
  // byte, which may begin the next character.
  static bool decode(std::string& bytes, wchar_t* typed) {
    for (;;) {
      std::mbstate_t state{};
      const std::size_t size = std::mbrtowc(typed, bytes.data(), bytes.size(), &state);
      if (size == static_cast<std::size_t>(-2)) {
        if (bytes.size() >= MB_LEN_MAX) bytes.clear();
        return false;
      }
      if (size != static_cast<std::size_t>(-1)) return true;
      if (bytes.size() == 1) {
        bytes.clear();
        return false;
      }
      bytes.erase(0, bytes.size() - 1);
    }
  }

  static unsigned char complete(EditLine* editline, int /*ch*/) {
    // Nothing may be thrown back through the editor's C frames.
    try {
      return of(editline).complete_word();
    } catch (...) {
      return CC_ERROR;
    }
  }

  // Tab: completes the word before the cursor, back to the last of the prompt's word breaks,
  // from the prompt's names as far as they agree, and lists the candidates when they go no
  // further. Where a prompt offers no names, Tab is a character of the answer like any other.
  unsigned char complete_word() {
    if (completions_ == nullptr) {
      return edit_.insertstr(editline_, "\t") == 0 ? CC_REFRESH : CC_ERROR;
    }
    const LineInfo* info = edit_.line(editline_);
    const std::string_view before(info->buffer,
                                  static_cast<std::size_t>(info->cursor - info->buffer));
    const std::string_view word =
        before.substr(before.find_last_of(completions_->word_breaks()) + 1);
    const std::vector<std::string_view> matches = matching_names(completions_->names(), word);
    if (matches.empty()) return CC_ERROR;
    const std::string_view common = common_start(matches);
    if (common.size() > word.size()) {
      const std::string rest(common.substr(word.size()));
      return edit_.insertstr(editline_, rest.c_str()) == 0 ? CC_REFRESH : CC_ERROR;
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

  const EditFunctions& edit_;
  EditLine* editline_;
  History* history_;
  int in_fd_;
  std::FILE* out_;
  std::string prompt_;                  // the prompt's last line, for the editor's redisplay
  Completions* completions_ = nullptr;  // what Tab completes from while a line is typed
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<LineSource> open_line_editor(std::FILE* in, std::FILE* out, std::FILE* err) {
  if (isatty(fileno(in)) == 0 || isatty(fileno(out)) == 0) return nullptr;
  const EditFunctions* const edit = edit_functions();
  if (edit == nullptr || !choose_encoding()) return nullptr;
  EditLine* editline = edit->init("tablewright", in, out, err);
  if (editline == nullptr) return nullptr;
  History* history = edit->history_init();
  if (history == nullptr) {
    edit->end(editline);
    return nullptr;
  }
  return std::make_unique<LineEditor>(*edit, editline, history, fileno(in), out);
}

}  // namespace tablewright
