#include "cli/dispatch.h"
#include "platform/console.h"
#include "platform/line_editor.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
  tablewright::Console console(stdin, stdout, stderr);
  const std::unique_ptr<tablewright::LineSource> editor =
      tablewright::open_line_editor(stdin, stdout, stderr);
  console.set_line_source(editor.get());
  return tablewright::run(argc, argv, console);
}
