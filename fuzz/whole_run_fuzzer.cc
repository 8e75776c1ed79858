// A whole run in-process, as the program makes it: the first byte picks the mode, the options
// and the dialect, the bytes up to the first "\n%%\n" are the CREATE TABLE file (written to a
// temporary file, so it is read as a real one) and the rest are the answers on standard input.
// The input is bounded, so every dialogue ends at the latest at the end of the answers. Every
// run must end with status 0, 1 or 2; a finished run must have said farewell.

#include "cli/dispatch.h"
#include "platform/console.h"
#include "version.h"

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// A directory of this process's own for the two files of a run.
const std::filesystem::path& work_directory() {
  static const std::filesystem::path directory = [] {
    std::filesystem::path made = std::filesystem::temp_directory_path() /
                                 ("tablewright-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    std::atexit([] { std::filesystem::remove_all(work_directory()); });
    return made;
  }();
  return directory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned settings = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  constexpr std::string_view separator = "\n%%\n";
  const std::size_t split = rest.find(separator);
  const std::string_view schema = rest.substr(0, split);
  std::string answers(split == std::string_view::npos ? std::string_view()
                                                      : rest.substr(split + separator.size()));

  const std::filesystem::path schema_path = work_directory() / "s.sql";
  const std::filesystem::path output_path = work_directory() / "o.sql";
  {
    std::ofstream file(schema_path, std::ios::binary | std::ios::trunc);
    file.write(schema.data(), static_cast<std::streamsize>(schema.size()));
  }
  std::filesystem::remove(output_path);

  // Bits 0-1: the mode; bit 2: append; bit 3: print; bit 4: with print, no output file.
  const std::string mode = std::string("-") + "iudi"[settings & 3U];
  const bool append = (settings & 4U) != 0;
  const bool print = (settings & 8U) != 0;
  std::vector<std::string> arguments = {"tablewright"};
  if (print && (settings & 16U) != 0) {
    // With the print option and three arguments at most, no output file is used.
    arguments.push_back(mode + (append ? "a" : "") + "p");
    arguments.push_back(schema_path.string());
  } else {
    arguments.push_back(mode);
    if (append) arguments.emplace_back("-a");
    if (print) arguments.emplace_back("-p");
    arguments.push_back(schema_path.string());
    arguments.push_back(output_path.string());
  }
  // Bits 5-6: the classic mode, or the dialect mode of one of the three servers.
  static constexpr std::array<const char*, 4> dialects = {
      nullptr, "--dialect=mariadb", "--dialect=postgresql", "--dialect=sqlite"};
  if (const char* dialect = dialects[(settings >> 5U) & 3U]) arguments.emplace_back(dialect);
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());

  char none = 0;
  std::FILE* in = fmemopen(answers.empty() ? &none : answers.data(), answers.size(), "r");
  char* screen = nullptr;
  std::size_t screen_size = 0;
  std::FILE* out = open_memstream(&screen, &screen_size);
  std::FILE* err = std::fopen("/dev/null", "w");
  require(in != nullptr && out != nullptr && err != nullptr);

  int status = 0;
  {
    tablewright::Console console(in, out, err);
    status = tablewright::run(static_cast<int>(argv.size()), argv.data(), console);
  }
  require(status == 0 || status == 1 || status == 2);
  std::fflush(out);
  if (status == 0) {
    const std::string farewell =
        std::string("\nThank you for using Tablewright ") + tablewright::version + ".\n";
    require(std::string_view(screen, screen_size).ends_with(farewell));
  }
  std::fclose(in);
  std::fclose(out);
  std::free(screen);
  std::fclose(err);
  return 0;
}
