#pragma once

// A console over files, so that a test can type answers and read back what was printed.

#include "platform/console.h"

#include <cstdio>
#include <string>

namespace tablewright::testing {

// A console whose typed input is `typed` and whose standard output and error are kept.
class ScriptedConsole {
 public:
  explicit ScriptedConsole(const std::string& typed)
      : in_(std::tmpfile()), out_(std::tmpfile()), err_(std::tmpfile()), console_(in_, out_, err_) {
    std::fwrite(typed.data(), 1, typed.size(), in_);
    std::rewind(in_);
  }
  ScriptedConsole(const ScriptedConsole&) = delete;
  ScriptedConsole& operator=(const ScriptedConsole&) = delete;
  ~ScriptedConsole() {
    std::fclose(in_);
    std::fclose(out_);
    std::fclose(err_);
  }

  Console& operator*() { return console_; }
  Console* operator->() { return &console_; }

  [[nodiscard]] std::string printed() const { return contents(out_); }
  [[nodiscard]] std::string reported() const { return contents(err_); }

 private:
  static std::string contents(std::FILE* file) {
    std::fflush(file);
    std::string text;
    std::rewind(file);
    for (int ch = std::getc(file); ch != EOF; ch = std::getc(file)) text.push_back(char(ch));
    std::fseek(file, 0, SEEK_END);  // so that what the console prints next is added at the end
    return text;
  }

  std::FILE* in_;
  std::FILE* out_;
  std::FILE* err_;
  Console console_;
};

}  // namespace tablewright::testing
