#include "cli/dispatch.h"
#include "platform/console.h"
#include "platform/fatal_error.h"
#include "platform/line_editor.h"
#include "platform/process_start.h"

#include <cstdio>
#include <memory>

namespace {

// Standard output's buffer, which the C library would otherwise size by the device (4 KiB).
// It lives as long as the program, since standard output is flushed once more at exit.
char standard_output_buffer[std::size_t{64} * 1024];

}  // namespace

int main(int argc, char** argv) {
  tablewright::Console console(stdin, stdout, stderr);
  try {
    tablewright::prepare_process();
  } catch (const tablewright::FatalError& error) {
    console.message(error.what());
    return error.status();
  }
  // Standard output is flushed before every read and every message, not at each line end:
  // the listing of a large schema goes out in large writes, on a terminal too.
  std::setvbuf(stdout, standard_output_buffer, _IOFBF, sizeof standard_output_buffer);
  const std::unique_ptr<tablewright::LineSource> editor =
      tablewright::open_line_editor(stdin, stdout, stderr);
  console.set_line_source(editor.get());
  return tablewright::run(argc, argv, console);
}
