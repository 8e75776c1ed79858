#include "cli/dispatch.h"
#include "platform/console.h"

#include <cstdio>

int main(int argc, char** argv) {
  tablewright::Console console(stdin, stdout, stderr);
  return tablewright::run(argc, argv, console);
}
